// Every text stays legible whatever the desktop's palette: the About dialog
// is white with dark text by design, the main window, its menus and the
// message boxes follow the desktop. Contrast is measured on the rendered
// picture, the way a reader's eye meets it.
#include "AboutInfo.h"
#include "GameWindow.h"
#include "Legibility.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <functional>
#include <ostream>
#include <string>

namespace kostickovna::testing {
namespace {

// A desktop palette a player may have.
struct Desktop {
    const char *name;
    QPalette (*make)();
};

void PrintTo(const Desktop &desktop, std::ostream *os)
{
    *os << desktop.name;
}

// Qt's own default, as the pinned test environment has it.
QPalette Light()
{
    return QApplication::style()->standardPalette();
}

// A dark desktop theme: light grey text on charcoal, as GNOME's dark style
// and KDE's dark themes have it.
QPalette Dark()
{
    QPalette palette(QColor(0x35, 0x35, 0x35));
    const QColor text(0xee, 0xee, 0xec);
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    palette.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x91, 0x91, 0x91));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x91, 0x91, 0x91));
    return palette;
}

// A high-contrast theme: white on black, yellow selection.
QPalette HighContrast()
{
    QPalette palette(Qt::black);
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        palette.setColor(role, Qt::white);
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Highlight, Qt::yellow);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

// The desktop's palette for the application while it lives, then the one
// it had before.
class DesktopPalette {
public:
    explicit DesktopPalette(const Desktop &desktop) : saved_(QApplication::palette())
    {
        QApplication::setPalette(desktop.make());
    }
    ~DesktopPalette() { QApplication::setPalette(saved_); }
    DesktopPalette(const DesktopPalette &) = delete;
    DesktopPalette &operator=(const DesktopPalette &) = delete;

private:
    QPalette saved_;
};

class PaletteTest : public WidgetTest, public ::testing::WithParamInterface<Desktop> {
private:
    DesktopPalette desktop_{GetParam()};
};

// The game window is made under the desktop's palette, as at a start on
// that desktop: the palette is a base set up before the window.
class WindowPaletteTest : private DesktopPalette,
                          public GameWindowTest,
                          public ::testing::WithParamInterface<Desktop> {
protected:
    WindowPaletteTest() : DesktopPalette(GetParam()) {}
};

// A push button's caption, inside its frame.
QRect CaptionArea(QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()
        ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
        .translated(button->mapTo(button->window(), QPoint(0, 0)));
}

TEST_P(PaletteTest, AboutIsWhiteWithItsOwnDarkTextsAndEveryTextIsLegible)
{
    auto dialog =
        AboutInfo::BuildAboutDialog(QString::fromUtf8("Kostičkovna"), QStringLiteral("2024.4.1.0"),
                                    QStringLiteral("freeware"), 2026);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));

    // Active, then behind the browser its link has opened, where the
    // palette's inactive colours draw it.
    QWidget browser;
    struct State {
        const char *name;
        std::function<void()> enter;
        bool active;
    };
    const State states[] = {
        {"active", [] {}, true},
        {"behind the browser",
         [&browser] {
             browser.show();
             browser.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&browser))
                 << "the browser stand-in did not become active";
         },
         false},
    };
    for (const State &state : states) {
        SCOPED_TRACE(state.name);
        state.enter();
        ASSERT_EQ(dialog->isActiveWindow(), state.active);
        const QImage shown = dialog->grab().toImage();

        // Whatever the desktop, the same colours: black on white, the title
        // navy and the link maroon.
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            SCOPED_TRACE(label->objectName().toStdString());
            const Text text = TextIn(shown, label->geometry());
            EXPECT_EQ(QColor(text.background), QColor(Qt::white));
            QColor ink(Qt::black);
            if (label->objectName() == QStringLiteral("La_Titul"))
                ink = QColor(0, 0, 128);
            else if (label->objectName() == QStringLiteral("La_URL"))
                ink = QColor(128, 0, 0);
            EXPECT_EQ(QColor(text.ink), ink);
            EXPECT_TRUE(Legible(shown, label->geometry()));
        }
        // The button keeps the desktop's face with its caption.
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("Tl_Ok"));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(Legible(shown, CaptionArea(ok)));
    }
}

TEST_P(WindowPaletteTest, MenuStatusBarAndMessageBoxesFollowTheDesktopLegibly)
{
    const QImage shown = window.grab().toImage();

    auto *bar = window.findChild<QMenuBar *>(QStringLiteral("MainMenu1"));
    ASSERT_NE(bar, nullptr);
    for (QAction *title : bar->actions()) {
        SCOPED_TRACE(title->text().toStdString());
        EXPECT_TRUE(Legible(shown, bar->actionGeometry(title).translated(bar->pos())));
    }
    auto *status = window.findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    ASSERT_NE(status, nullptr);
    ASSERT_FALSE(status->currentMessage().isEmpty());
    EXPECT_TRUE(Legible(shown, status->geometry()));

    // Each menu as it opens.
    for (QAction *title : bar->actions()) {
        QMenu *menu = title->menu();
        bar->setActiveAction(title);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QImage opened = menu->grab().toImage();
        for (QAction *item : menu->actions()) {
            if (item->isSeparator())
                continue;
            SCOPED_TRACE(item->text().toStdString());
            EXPECT_TRUE(Legible(opened, menu->actionGeometry(item)));
        }
        menu->close();
    }

    // A message box over the window: its text and its button.
    QImage box;
    QRect message;
    QRect caption;
    WhenModalShown([&](QWidget *modal) {
        if (QTest::qWaitForWindowExposed(modal)) {
            box = modal->grab().toImage();
            if (auto *label = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                message = label->geometry();
            if (auto *button = modal->findChild<QPushButton *>())
                caption = CaptionArea(button);
        }
        modal->close();
    });
    AboutInfo::ShowInfo(QStringLiteral("Hra je dokončená."));
    ASSERT_FALSE(box.isNull());
    ASSERT_TRUE(message.isValid());
    EXPECT_TRUE(Legible(box, message));
    EXPECT_TRUE(Legible(box, caption));
}

const Desktop kDesktops[] = {{"Light", Light}, {"Dark", Dark}, {"HighContrast", HighContrast}};

std::string DesktopName(const ::testing::TestParamInfo<Desktop> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Desktops, PaletteTest, ::testing::ValuesIn(kDesktops), DesktopName);
INSTANTIATE_TEST_SUITE_P(Desktops, WindowPaletteTest, ::testing::ValuesIn(kDesktops), DesktopName);

}  // namespace
}  // namespace kostickovna::testing
