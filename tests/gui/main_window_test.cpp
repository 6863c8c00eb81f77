// The main window through its real widgets: frame and geometry, the board,
// the menu, help, quitting and the status text.
#include "GuiTestSupport.h"
#include "Hlavni_f.h"

#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
#include <QWindow>

namespace kostickovna::testing {
namespace {

const QString kHelp = QString::fromUtf8(
    "Cílem hry je vzestupné setřídění kostiček v řadách počínaje levým horním polem. "
    "Kostičky se přesouvají výběrem a kliknutím myši. Může se přesouvat pouze ta kostička, "
    "která bezprostředně sousedí s prázdným polem ve vodorovném nebo svislém směru, tzn. může "
    "se na ně přesunout.");

class MainWindowTest : public WidgetTest {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    template <typename T> T *Find(const char *name) const
    {
        T *found = window.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    TTileImage *Tile(int k) const
    {
        return Find<TTileImage>(QStringLiteral("Image%1").arg(k).toLatin1());
    }
    QMenuBar *Bar() const { return window.menuBar(); }
    QString Status() const { return window.statusBar()->currentMessage(); }
    // The tile a cell of the board holds.
    TTileImage *At(int row, int col) const { return Tile(window.Model().Board(row, col)->Tag()); }

    THlavni window;
};

TEST_F(MainWindowTest, FrameOffersMinimiseAndCloseButNeitherMaximiseNorResize)
{
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Kostičkovna"));
    EXPECT_FALSE(window.windowIcon().isNull());

    // Client area below the menu bar: 320×339, the last 23 rows the status bar.
    EXPECT_EQ(window.width(), 320);
    EXPECT_EQ(window.height(), Bar()->height() + 339);
    EXPECT_EQ(window.centralWidget()->geometry(), QRect(0, Bar()->height(), 320, 316));
    EXPECT_EQ(window.statusBar()->geometry(), QRect(0, Bar()->height() + 316, 320, 23));
    EXPECT_FALSE(window.statusBar()->isSizeGripEnabled());

    window.resize(640, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.height(), Bar()->height() + 339);
    EXPECT_EQ(window.width(), 320);
}

TEST_F(MainWindowTest, TheWindowFontIsASmallSansSerif)
{
    EXPECT_EQ(window.font().pixelSize(), 11);
    EXPECT_EQ(window.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(window.statusBar()->font().pixelSize(), 11);
}

TEST_F(MainWindowTest, PanelAndTilesSitOnTheEightyPixelGrid)
{
    QWidget *panel = Find<QWidget>("Panel1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 321, 321));
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(panel->autoFillBackground());

    for (int k = 1; k <= 16; ++k) {
        SCOPED_TRACE(k);
        TTileImage *tile = Tile(k);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->parentWidget(), panel);
        EXPECT_EQ(tile->Tag(), k);
        EXPECT_EQ(tile->size(), QSize(81, 81));
    }
    // The start-up shuffle has run: every tile stands at its cell's position.
    for (int row = 1; row <= 4; ++row)
        for (int col = 1; col <= 4; ++col)
            EXPECT_EQ(At(row, col)->pos(), QPoint(80 * (col - 1), 80 * (row - 1)));
    EXPECT_EQ(window.Model().MoveCount(), 0);
    EXPECT_EQ(Status(), QString::fromUtf8("Počet tahů : 0   "));
}

TEST_F(MainWindowTest, HomeOrderShowsOneSeamlessBoardUnderTheStatusBar)
{
    // Put every picture on its home cell and compare with the artwork laid
    // out at the 80-pixel pitch.
    for (int k = 1; k <= 16; ++k)
        Tile(k)->move(80 * ((k - 1) % 4), 80 * ((k - 1) / 4));
    QImage expected(320, 320, QImage::Format_RGB32);
    {
        QPainter painter(&expected);
        for (int k = 1; k <= 16; ++k) {
            const QString name =
                k < 16 ? QStringLiteral(":/tile%1.png").arg(k) : QStringLiteral(":/blank.png");
            painter.drawImage(80 * ((k - 1) % 4), 80 * ((k - 1) / 4), QImage(name));
        }
    }
    const int top = Bar()->height();
    const QImage shown =
        window.grab(QRect(0, top, 320, 339)).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(320, 339));
    EXPECT_EQ(shown.copy(0, 0, 320, 316), expected.copy(0, 0, 320, 316));
    // The lowest rows of the bottom tiles lie under the status bar.
    const QImage bar = window.statusBar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(0, 316, 320, 23), bar);
    EXPECT_NE(shown.copy(0, 316, 320, 4), expected.copy(0, 316, 320, 4));
}

struct MenuItem {
    const char *menu;
    const char *name;
    const char *caption;
    int shortcut;  // 0: none
    int icon;  // image-list entry
};

const MenuItem kMenuItems[] = {
    {"HMenu_Hra", "HMenu_NovaHra", "Nová", Qt::Key_F2, 0},
    {"HMenu_Hra", "HMenu_Konec", "Konec", 0, 1},
    {"HMenu_Napoveda", "HMenu_Nanvod", "Nápověda", Qt::Key_F1, 3},
    {"HMenu_Napoveda", "HMenu_Oprogramu", "O programu", 0, 4},
};

QImage IconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage ListEntry(int entry)
{
    return QImage(QStringLiteral(":/imagelist%1.png").arg(entry))
        .convertToFormat(QImage::Format_ARGB32);
}

TEST_F(MainWindowTest, MenuTreeHasItsItemsCaptionsShortcutsAndIcons)
{
    const QList<QAction *> titles = Bar()->actions();
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0]->text(), QStringLiteral("Hra"));
    EXPECT_EQ(titles[1]->text(), QString::fromUtf8("Nápověda"));
    EXPECT_EQ(titles[0]->menu()->objectName(), QStringLiteral("HMenu_Hra"));
    EXPECT_EQ(titles[1]->menu()->objectName(), QStringLiteral("HMenu_Napoveda"));

    for (const MenuItem &item : kMenuItems) {
        SCOPED_TRACE(item.name);
        auto *menu = Find<QMenu>(item.menu);
        auto *action = Find<QAction>(item.name);
        ASSERT_TRUE(menu && action);
        EXPECT_TRUE(menu->actions().contains(action));
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption));
        EXPECT_EQ(action->shortcut(), item.shortcut ? QKeySequence(item.shortcut) : QKeySequence());
        EXPECT_EQ(IconImage(action->icon()), ListEntry(item.icon));
    }
    // Separators between the items; entries 2, 5 and 6 are shown nowhere.
    for (const char *menu : {"HMenu_Hra", "HMenu_Napoveda"}) {
        const QList<QAction *> actions = Find<QMenu>(menu)->actions();
        ASSERT_EQ(actions.size(), 3);
        EXPECT_TRUE(actions[1]->isSeparator());
        EXPECT_EQ(actions[1]->objectName(),
                  QString::fromLatin1(menu == std::string("HMenu_Hra") ? "N1" : "N2"));
    }
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->icon().isNull())
            continue;
        for (int unused : {2, 5, 6}) {
            EXPECT_NE(IconImage(action->icon()), ListEntry(unused))
                << action->objectName().toStdString();
        }
    }
}

TEST_F(MainWindowTest, HelpFromTheMenuAndFromF1ShowsTheSameBox)
{
    QAction *help = Find<QAction>("HMenu_Nanvod");
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "F1" : "menu");
        QString text, title;
        int buttons = -1;
        QMessageBox::Icon icon = QMessageBox::Critical;
        WhenModalShown([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            buttons = static_cast<int>(box->buttons().size());
            QTest::keyClick(box, Qt::Key_Return);
        });
        if (byKey) {
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(&window, Qt::Key_F1);
        } else {
            ClickMenuItem(Bar(), Find<QMenu>("HMenu_Napoveda"), help);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 5000));
        EXPECT_EQ(text, kHelp);
        EXPECT_EQ(title, QCoreApplication::applicationName());
        EXPECT_EQ(icon, QMessageBox::NoIcon);
        EXPECT_EQ(buttons, 1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(MainWindowTest, KonecEndsTheEventLoopWithoutAQuestion)
{
    QTimer::singleShot(0, &window, [this] {
        ClickMenuItem(Bar(), Find<QMenu>("HMenu_Hra"), Find<QAction>("HMenu_Konec"));
    });
    QTimer::singleShot(5000, [] { QApplication::exit(1); });  // a hang fails, not blocks
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, TheCloseButtonEndsTheEventLoopToo)
{
    QTimer::singleShot(0, &window, [this] { window.windowHandle()->close(); });
    QTimer::singleShot(5000, [] { QApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, HoveringTheMenuLeavesTheMoveCountText)
{
    const QString before = Status();
    ASSERT_FALSE(before.isEmpty());
    QWindow *handle = window.windowHandle();
    const QPoint title = Bar()->mapTo(
        &window, Bar()->actionGeometry(Find<QMenu>("HMenu_Hra")->menuAction()).center());
    QTest::mouseMove(handle, title);
    QTest::mouseMove(handle, title + QPoint(1, 0));
    QTest::mouseMove(
        handle,
        Bar()->mapTo(&window,
                     Bar()->actionGeometry(Find<QMenu>("HMenu_Napoveda")->menuAction()).center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(Status(), before);

    // And with a menu open, hovering its items.
    QMenu *menu = Find<QMenu>("HMenu_Hra");
    QTest::mouseClick(Bar(), Qt::LeftButton, {},
                      Bar()->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    QTest::mouseMove(menu->windowHandle(),
                     menu->actionGeometry(Find<QAction>("HMenu_Konec")).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Status(), before);
    menu->close();
}

}  // namespace
}  // namespace kostickovna::testing
