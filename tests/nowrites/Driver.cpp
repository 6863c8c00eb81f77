// Preloaded into the real game to play it from outside: once the game's main
// window is shown and exposed it clicks the tile beside the blank, checks that
// the move was counted, chooses "Nová", opens "O programu" and closes it with
// Ok once it is shown, and chooses "Konec", as a player would. So one run
// covers a start, a move, a new game, the About dialog (which reads the
// version) and a close. It links nothing of the game and finds everything by
// object name. Two settings from the caller's environment ask for more:
//   KOSTICKOVNA_DRIVER_PLATFORM  the Qt platform the game must run on
//   KOSTICKOVNA_DRIVER_LINK=FILE About's home-page link is clicked, and Ok
//                                once FILE exists (the browser the link
//                                opened writes it)
//
// It never acts on a wall-clock delay: a command sent before the window is
// shown would hit a window nobody can see yet. A watchdog ends a run that never gets there,
// with a message that says so, instead of leaving it to hang.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

bool aboutClosed = false;

constexpr auto kWatchdog = std::chrono::seconds(30);
constexpr int kPitch = 80;

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "game driver: %s\n", what);
    std::fflush(stderr);
    std::_Exit(97);
}

QWidget *MainWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("Hlavni"))
            return window;
    return nullptr;
}

QAction *FindAction(QWidget *window, const char *name)
{
    return window->findChild<QAction *>(QString::fromLatin1(name));
}

// The tile that shares a row with the blank, next to it: a click on it is
// always a move.
QWidget *TileBesideBlank(QWidget *window)
{
    const QWidget *blank = window->findChild<QWidget *>(QStringLiteral("Image16"));
    if (!blank)
        return nullptr;
    const int column = blank->x() / kPitch;
    const int neighbourX = (column == 0 ? column + 1 : column - 1) * kPitch;
    for (int k = 1; k <= 15; ++k) {
        auto *tile = window->findChild<QWidget *>(QStringLiteral("Image%1").arg(k));
        if (tile && tile->x() == neighbourX && tile->y() == blank->y())
            return tile;
    }
    return nullptr;
}

void Click(QWidget *tile)
{
    const QPointF local(tile->width() / 2.0, tile->height() / 2.0);
    const QPointF global = tile->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(tile, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(tile, &release);
}

// What the status bar shows: its message, or the label that carries the text.
QString StatusText(const QStatusBar *status)
{
    if (!status->currentMessage().isEmpty())
        return status->currentMessage();
    const auto *label = status->findChild<QLabel *>();
    return label ? label->text() : QString();
}

void Play()
{
    const QString platform = qEnvironmentVariable("KOSTICKOVNA_DRIVER_PLATFORM");
    if (!platform.isEmpty() && QGuiApplication::platformName() != platform) {
        const QByteArray was = QGuiApplication::platformName().toUtf8();
        std::fprintf(stderr, "game driver: the game runs on Qt's %s platform\n", was.constData());
        Fail("the game chose another platform than expected");
    }
    QWidget *window = MainWindow();
    QAction *newGame = window ? FindAction(window, "HMenu_NovaHra") : nullptr;
    QAction *quit = window ? FindAction(window, "HMenu_Konec") : nullptr;
    QAction *about = window ? FindAction(window, "HMenu_Oprogramu") : nullptr;
    auto *status = window ? window->findChild<QStatusBar *>(QStringLiteral("StatusBar1")) : nullptr;
    if (!newGame || !quit || !about || !status)
        Fail("the game's menu or status bar was not found");

    QWidget *tile = TileBesideBlank(window);
    if (!tile)
        Fail("no tile lies beside the blank");
    Click(tile);
    if (StatusText(status) != QStringLiteral("Počet tahů : 1   "))
        Fail("a click beside the blank was not counted as a move");

    newGame->trigger();
    if (StatusText(status) != QStringLiteral("Počet tahů : 0   "))
        Fail("a new game did not reset the move counter");
    // Runs the dialog's modal loop; the watcher presses Ok once it is exposed.
    about->trigger();
    if (!aboutClosed)
        Fail("the About dialog did not show and close");
    quit->trigger();
}

// Clicks About's home-page link, then Ok once `record` exists: the browser
// the link opened has started and written it.
void ClickLinkThenOk(QWidget *about, QAbstractButton *ok, const QString &record)
{
    auto *link = about->findChild<QWidget *>(QStringLiteral("La_URL"));
    if (!link)
        Fail("About has no home-page link");
    auto *watcher = new QFileSystemWatcher({QFileInfo(record).absolutePath()}, ok);
    const auto okOnceWritten = [ok, record] {
        if (!aboutClosed && QFileInfo::exists(record)) {
            aboutClosed = true;
            QTimer::singleShot(0, ok, &QAbstractButton::click);
        }
    };
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, ok, okOnceWritten);
    QTimer::singleShot(0, link, [link, okOnceWritten] {
        Click(link);
        okOnceWritten();
    });
}

// Waits for the main window's first expose, then plays once from the event
// loop; presses Ok in the About dialog once that is exposed.
class ExposeWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (window && event->type() == QEvent::Expose && window->isExposed()) {
            const QWidget *main = MainWindow();
            if (!played_ && main && main->isVisible() && main->windowHandle() == window) {
                played_ = true;
                QTimer::singleShot(0, qApp, &Play);
            }
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->windowHandle() == window) {
                auto *ok = modal->findChild<QAbstractButton *>(QStringLiteral("Tl_Ok"));
                const QString record = qEnvironmentVariable("KOSTICKOVNA_DRIVER_LINK");
                if (ok && !record.isEmpty()) {
                    if (!linkClicked_)
                        ClickLinkThenOk(modal, ok, record);
                    linkClicked_ = true;
                } else if (ok) {
                    QTimer::singleShot(0, ok, [ok] {
                        ok->click();
                        aboutClosed = true;
                    });
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool played_ = false;
    bool linkClicked_ = false;
};

void Drive()
{
    qApp->installEventFilter(new ExposeWatcher(qApp));
    std::thread([] {
        std::this_thread::sleep_for(kWatchdog);
        Fail("the game did not show its window and end within 30 s");
    }).detach();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Drive)
