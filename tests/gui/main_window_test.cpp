// The main window through its real widgets: frame and geometry, the board,
// the menu, help, quitting and the status text.
#include "GameWindow.h"

#include <QFile>
#include <QFontInfo>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>

namespace kostickovna::testing {
namespace {

const QString kHelp = QString::fromUtf8(
    "Cílem hry je vzestupné setřídění kostiček v řadách počínaje levým horním polem. "
    "Kostičky se přesouvají výběrem a kliknutím myši. Může se přesouvat pouze ta kostička, "
    "která bezprostředně sousedí s prázdným polem ve vodorovném nebo svislém směru, tzn. může "
    "se na ně přesunout.");

using MainWindowTest = GameWindowTest;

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

struct LargerState {
    Qt::WindowState state;
    const char *name;
};

void PrintTo(const LargerState &larger, std::ostream *os)
{
    *os << larger.name;
}

class LargerStateTest : public GameWindowTest, public ::testing::WithParamInterface<LargerState> {};

// A title bar the toolkit draws itself (Qt's own on GNOME's Wayland session)
// asks the window for the larger state on its maximise button or a double
// click, whatever the window's size limits; the game stays as it is.
TEST_P(LargerStateTest, IsTurnedDownAndTheWindowKeepsItsSize)
{
    constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;
    const QSize size = window.size();
    window.windowHandle()->setWindowStates(GetParam().state);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.windowState() & kLarger) << "the game stayed " << GetParam().name;
    EXPECT_FALSE(window.windowHandle()->windowStates() & kLarger)
        << "its native window stayed " << GetParam().name;
    EXPECT_EQ(window.size(), size);
}

INSTANTIATE_TEST_SUITE_P(States, LargerStateTest,
                         ::testing::Values(LargerState{Qt::WindowMaximized, "Maximised"},
                                           LargerState{Qt::WindowFullScreen, "FullScreen"}),
                         [](const ::testing::TestParamInfo<LargerState> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(MainWindowTest, TheFontInUseIsAnElevenPixelSansSerif)
{
    // What the window's text is drawn with, not only what was asked for:
    // "MS Sans Serif" where it exists, else the sans-serif face the system
    // gives for it, never a serif one.
    const QString sans = QFontInfo(QFont(QStringLiteral("sans-serif"))).family();
    const QString serif = QFontInfo(QFont(QStringLiteral("serif"))).family();
    ASSERT_NE(sans, serif) << "the fonts at hand cannot tell sans-serif from serif";
    for (QWidget *widget :
         {static_cast<QWidget *>(&window), static_cast<QWidget *>(window.statusBar())}) {
        SCOPED_TRACE(widget->metaObject()->className());
        const QFontInfo used = widget->fontInfo();
        EXPECT_EQ(used.pixelSize(), 11);
        EXPECT_TRUE(used.family() == QStringLiteral("MS Sans Serif") || used.family() == sans)
            << used.family().toStdString() << " is neither MS Sans Serif nor "
            << sans.toStdString();
        EXPECT_NE(used.family(), serif);
    }
}

// The same check in a child whose fonts are the DejaVu faces with nothing
// set up to stand in for "MS Sans Serif", as on most desktops: the window
// must then ask for a sans-serif face itself.
TEST(WindowFont, IsSansSerifAlsoWhereNothingStandsInForMSSansSerif)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(
        QStringLiteral(
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
            "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>%1</cachedir>"
            "<alias binding=\"same\"><family>sans-serif</family>"
            "<prefer><family>DejaVu Sans</family></prefer></alias>"
            "<alias binding=\"same\"><family>serif</family>"
            "<prefer><family>DejaVu Serif</family></prefer></alias></fontconfig>\n")
            .arg(dir.filePath(QStringLiteral("cache")))
            .toUtf8());
    conf.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=MainWindowTest.TheFontInUseIsAnElevenPixelSansSerif")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST_F(MainWindowTest, TheWindowOpensCentredOnItsScreen)
{
    // The window is placed before it has a frame, so its centre may lie off
    // by half the frame's thickness, plus a pixel of rounding; no more.
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    const QPoint offset = frame.center() - screen.center();
    const QString where = QString::fromLatin1("window %1,%2 %3×%4 on screen %5×%6")
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(frame.width())
                              .arg(frame.height())
                              .arg(screen.width())
                              .arg(screen.height());
    EXPECT_LE(std::abs(offset.x()), (frame.width() - window.width()) / 2 + 1)
        << where.toStdString();
    EXPECT_LE(std::abs(offset.y()), (frame.height() - window.height()) / 2 + 1)
        << where.toStdString();
}

TEST_F(MainWindowTest, TheWindowIconIsTheMiniatureBoard)
{
    // Same path on both sides: the icon drawn at 32×32 from its 1× picture.
    const auto drawn = [](const QIcon &icon) { return icon.pixmap(QSize(32, 32), 1.0).toImage(); };
    const QImage shown = drawn(window.windowIcon());
    EXPECT_TRUE(PicturesMatch(shown, drawn(QIcon(QStringLiteral(":/icon.png")))));
    EXPECT_FALSE(PicturesMatch(shown, drawn(QIcon(QStringLiteral(":/blank.png")))));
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
    EXPECT_EQ(Status(), CountText(0));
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
    // Opaque pictures drawn unscaled: no step that could round a pixel.
    EXPECT_TRUE(PicturesMatch(shown.copy(0, 0, 320, 316), expected.copy(0, 0, 320, 316)));
    // The lowest rows of the bottom tiles lie under the status bar.
    const QImage bar = window.statusBar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(PicturesMatch(shown.copy(0, 316, 320, 23), bar));
    EXPECT_FALSE(PicturesMatch(shown.copy(0, 316, 320, 4), expected.copy(0, 316, 320, 4)));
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

// A menu icon as the menu draws it at scale 1. QIcon keeps its pixmaps with
// premultiplied alpha, so the picture is compared in that form.
QImage IconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16), 1.0).toImage();
}
QImage ListEntry(int entry)
{
    return QImage(QStringLiteral(":/imagelist%1.png").arg(entry));
}
// Premultiplying rounds each channel of a soft edge once; Qt's vector and
// plain conversion paths may round the same pixel one step apart, so a
// channel may differ by 1. Two different entries differ far more than that.
constexpr int kPremultiplyRounding = 1;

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
        // Its own entry, and none of the other six.
        for (int entry = 0; entry < 7; ++entry) {
            SCOPED_TRACE(::testing::Message() << "image-list entry " << entry);
            const ::testing::AssertionResult same =
                PicturesMatch(IconImage(action->icon()), ListEntry(entry), kPremultiplyRounding);
            if (entry == item.icon) {
                EXPECT_TRUE(same);
            } else {
                EXPECT_FALSE(same);
            }
        }
    }
    // Separators between the items; entries 2, 5 and 6 are shown nowhere.
    for (const char *menu : {"HMenu_Hra", "HMenu_Napoveda"}) {
        const QList<QAction *> actions = Find<QMenu>(menu)->actions();
        ASSERT_EQ(actions.size(), 3);
        EXPECT_TRUE(actions[1]->isSeparator());
        EXPECT_EQ(actions[1]->objectName(),
                  QString::fromLatin1(menu == std::string("HMenu_Hra") ? "N1" : "N2"));
    }
    // Nothing else in the window shows an icon: the titles and separators
    // have none, so entries 2, 5 and 6 appear nowhere.
    for (QAction *action : window.findChildren<QAction *>()) {
        SCOPED_TRACE(action->objectName().toStdString());
        if (action->icon().isNull())
            continue;
        EXPECT_TRUE(
            std::any_of(std::begin(kMenuItems), std::end(kMenuItems), [&](const MenuItem &item) {
                return action->objectName() == QString::fromLatin1(item.name);
            }));
        for (int unused : {2, 5, 6}) {
            EXPECT_FALSE(
                PicturesMatch(IconImage(action->icon()), ListEntry(unused), kPremultiplyRounding));
        }
    }
}

TEST_F(MainWindowTest, HelpFromTheMenuAndFromF1ShowsTheSameBox)
{
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "F1" : "menu");
        QString text, title;
        QWidget *parent = nullptr;
        int buttons = -1;
        QMessageBox::Icon icon = QMessageBox::Critical;
        WhenModalShown([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            text = box->text();
            title = box->windowTitle();
            parent = box->parentWidget();
            icon = box->icon();
            buttons = static_cast<int>(box->buttons().size());
            QTest::keyClick(box, Qt::Key_Return);
        });
        if (byKey) {
            ASSERT_TRUE(Activate());
            QTest::keyClick(&window, Qt::Key_F1);
        } else {
            Choose("HMenu_Napoveda", "HMenu_Nanvod");
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 5000));
        EXPECT_EQ(text, kHelp);
        EXPECT_EQ(title, QCoreApplication::applicationName());
        EXPECT_EQ(icon, QMessageBox::NoIcon);
        EXPECT_EQ(buttons, 1);
        // Over the game window, not a free-standing window of its own.
        EXPECT_EQ(parent, &window);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A screen reader can press a tile, or reach the menu, while another window
// has the focus; the box still sits over the game window.
TEST_F(MainWindowTest, HelpBoxSitsOverTheGameWindowWhileAnotherWindowIsActive)
{
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QWidget *parent = nullptr;
    bool shown = false;
    WhenModalShown([&](QWidget *modal) {
        parent = modal->parentWidget();
        shown = true;
        QTest::keyClick(modal, Qt::Key_Return);
    });
    Find<QAction>("HMenu_Nanvod")->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(parent, &window);
}

// "Konec" and the close button end the event loop alike, without a question.
class QuitTest : public GameWindowTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(QuitTest, EndsTheEventLoopWithoutAQuestion)
{
    const bool byMenu = GetParam() == std::string("Konec");
    QTimer::singleShot(0, &window, [this, byMenu] {
        if (byMenu)
            Choose("HMenu_Hra", "HMenu_Konec");
        else
            window.windowHandle()->close();
    });
    QTimer::singleShot(5000, [] { QApplication::exit(1); });  // a hang fails, not blocks
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(KonecAndCloseButton, QuitTest, ::testing::Values("Konec", "CloseButton"),
                         [](const auto &info) { return std::string(info.param); });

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

TEST_F(MainWindowTest, TheCountStaysInTheStatusBarWhenItsTimersRunOut)
{
    ASSERT_EQ(Status(), CountText(0));
    ExpireTimersNow(&window);
    EXPECT_EQ(Status(), CountText(0));
}

}  // namespace
}  // namespace kostickovna::testing
