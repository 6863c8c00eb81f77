// Preloaded into the real game on a Wayland compositor: once the game's
// window is exposed it clicks a tile beside the blank through the platform's
// input path, chooses "Nová" and then "Konec", checking after each step what
// a player would see. It links nothing of the game; any failure ends the
// game with status 97 and a message.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <cstdlib>

namespace {

constexpr int kPitch = 80;

[[noreturn]] void Fail(const char *what)
{
    qCritical("wayland driver: %s", what);
    std::_Exit(97);
}

QMainWindow *MainWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(window))
            return main;
    return nullptr;
}

QAction *FindAction(QWidget *window, const char *name)
{
    auto *action = window->findChild<QAction *>(QString::fromLatin1(name));
    if (!action)
        Fail("a menu item of the game was not found");
    return action;
}

QWidget *TileAt(QWidget *window, QPoint position)
{
    for (int tag = 1; tag <= 16; ++tag) {
        auto *tile = window->findChild<QWidget *>(QStringLiteral("Image%1").arg(tag));
        if (tile && tile->pos() == position)
            return tile;
    }
    return nullptr;
}

QString StatusText(QMainWindow *window)
{
    return window->statusBar()->currentMessage();
}

void Play(QMainWindow *window)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        Fail("the game is not on the Wayland platform");

    // A tile beside the blank, clicked where it is drawn.
    QWidget *blank = window->findChild<QWidget *>(QStringLiteral("Image16"));
    if (!blank)
        Fail("the blank was not found");
    const QPoint hole = blank->pos();
    QWidget *tile = TileAt(window, hole + QPoint(0, hole.y() > 0 ? -kPitch : kPitch));
    if (!tile)
        Fail("no tile beside the blank");
    const QPoint centre = tile->mapTo(window, tile->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
    if (tile->pos() != hole)
        Fail("the clicked tile did not slide into the blank");
    if (StatusText(window) != QString::fromUtf8("Počet tahů : 1   "))
        Fail("the move was not counted");

    FindAction(window, "HMenu_NovaHra")->trigger();
    if (StatusText(window) != QString::fromUtf8("Počet tahů : 0   "))
        Fail("a new game did not reset the count");

    FindAction(window, "HMenu_Konec")->trigger();
}

// Waits for the main window's first exposure, then plays once.
class ExposeWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !done_) {
            QMainWindow *main = MainWindow();
            if (main && watched == main->windowHandle() && main->windowHandle()->isExposed()) {
                done_ = true;
                // After the exposure is handled, from the event loop.
                QTimer::singleShot(0, main, [main] { Play(main); });
            }
        }
        return false;
    }

private:
    bool done_ = false;
};

void Install()
{
    qApp->installEventFilter(new ExposeWatch(qApp));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
