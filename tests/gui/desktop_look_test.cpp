// The palettes the game takes from the desktop's colour scheme and
// contrast, decided without a desktop, and the main window following a new
// palette of the platform's theme while it runs.
#include "DesktopLook.h"
#include "GameWindow.h"
#include "Legibility.h"

#include <QStatusBar>

#include <cstdlib>
#include <ostream>
#include <string>

namespace kostickovna::testing {
namespace {

using DesktopLook::Look;
using DesktopLook::Scheme;

// A theme's palette as Plasma's Breeze Dark hands it over.
QPalette BreezeDark()
{
    QPalette palette(QColor(0xfc, 0xfc, 0xfc), QColor(0x29, 0x2c, 0x30), QColor(0x40, 0x46, 0x4c),
                     QColor(0x14, 0x16, 0x18), QColor(0x1e, 0x21, 0x24), QColor(0xfc, 0xfc, 0xfc),
                     Qt::white, QColor(0x14, 0x16, 0x18), QColor(0x20, 0x23, 0x26));
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    palette.setColor(QPalette::HighlightedText, QColor(0xfc, 0xfc, 0xfc));
    return palette;
}

// Qt's own light palette, as GNOME's theme for Qt hands it over whatever
// the scheme.
QPalette FusionLight()
{
    return QPalette(QColor(0xef, 0xef, 0xef));
}

// Qt's GTK theme in GNOME's light style: an unfocused window's text greyed
// as GTK greys it.
QPalette GtkLight()
{
    QPalette palette(QColor(0xfa, 0xf9, 0xf8));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Inactive, role, QColor(0x92, 0x95, 0x95));
    return palette;
}

double RoleContrast(const QPalette &p, QPalette::ColorGroup group, QPalette::ColorRole text,
                    QPalette::ColorRole back)
{
    return Contrast(p.color(group, text).rgb(), p.color(group, back).rgb());
}

struct Case {
    const char *name;
    QPalette (*theme)();
    Look look;
    bool dark;
    // The theme's own palette stays.
    bool keepsTheme;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class PaletteForTest : public ::testing::TestWithParam<Case> {};

TEST_P(PaletteForTest, TakesTheSchemesLightnessWithEveryTextLegible)
{
    const Case &c = GetParam();
    const QPalette theme = c.theme();
    const QPalette chosen = DesktopLook::PaletteFor(theme, c.look);
    EXPECT_EQ(DesktopLook::IsDark(chosen), c.dark);
    if (c.keepsTheme && !c.look.highContrast) {
        EXPECT_EQ(chosen, theme);
    }
    const double needed = c.look.highContrast ? 7.0 : 4.5;
    struct Pair {
        QPalette::ColorRole text, back;
    };
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (Pair pair :
             {Pair{QPalette::WindowText, QPalette::Window},
              Pair{QPalette::WindowText, QPalette::Button},
              Pair{QPalette::ButtonText, QPalette::Button}, Pair{QPalette::Text, QPalette::Base}}) {
            SCOPED_TRACE(std::to_string(pair.text) + " on " + std::to_string(pair.back));
            EXPECT_GE(RoleContrast(chosen, group, pair.text, pair.back), needed);
        }
        // A theme's own selection is the theme's to draw (Breeze tints it).
        if (!c.keepsTheme || c.look.highContrast) {
            EXPECT_GE(RoleContrast(chosen, group, QPalette::HighlightedText, QPalette::Highlight),
                      needed);
        }
    }
    // As the window resolves it against the application's.
    const QPalette window = DesktopLook::WindowPaletteFor(chosen).resolve(chosen);
    EXPECT_EQ(window.color(QPalette::Window), chosen.color(QPalette::Button));
    EXPECT_GE(RoleContrast(window, QPalette::Active, QPalette::WindowText, QPalette::Window),
              needed);
    if (c.look.highContrast) {
        // Full-strength text and borders; what is disabled still reads.
        const QColor ink = c.dark ? Qt::white : Qt::black;
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                         QPalette::Mid, QPalette::Dark})
            EXPECT_EQ(chosen.color(QPalette::Active, role), ink) << role;
        EXPECT_GE(RoleContrast(chosen, QPalette::Disabled, QPalette::WindowText, QPalette::Window),
                  4.5);
        // The backgrounds stay the scheme's.
        EXPECT_EQ(chosen.color(QPalette::Window),
                  DesktopLook::PaletteFor(theme, {c.look.scheme, false}).color(QPalette::Window));
    }
}

const Case kCases[] = {
    {"GnomeLightTheme_NoPreference", FusionLight, {Scheme::NoPreference, false}, false, true},
    {"GnomeLightTheme_Light", FusionLight, {Scheme::Light, false}, false, true},
    {"GnomeLightTheme_Dark", FusionLight, {Scheme::Dark, false}, true, false},
    {"GnomeLightTheme_HighContrast", FusionLight, {Scheme::NoPreference, true}, false, true},
    {"GnomeLightTheme_DarkHighContrast", FusionLight, {Scheme::Dark, true}, true, false},
    {"GtkLight_NoPreference", GtkLight, {Scheme::NoPreference, false}, false, false},
    {"GtkLight_Dark", GtkLight, {Scheme::Dark, false}, true, false},
    {"BreezeDark_Dark", BreezeDark, {Scheme::Dark, false}, true, true},
    {"BreezeDark_NoPreference", BreezeDark, {Scheme::NoPreference, false}, true, true},
    {"BreezeDark_Light", BreezeDark, {Scheme::Light, false}, false, false},
    {"BreezeDark_HighContrast", BreezeDark, {Scheme::NoPreference, true}, true, true},
};

INSTANTIATE_TEST_SUITE_P(Looks, PaletteForTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.name);
                         });

TEST(GnomePalettes, MatchGnomesOwnPrograms)
{
    // libadwaita's window and header bar greys, white text.
    EXPECT_EQ(DesktopLook::GnomeDark().color(QPalette::Window), QColor(0x24, 0x24, 0x24));
    EXPECT_EQ(DesktopLook::GnomeDark().color(QPalette::Button), QColor(0x30, 0x30, 0x30));
    EXPECT_EQ(DesktopLook::GnomeDark().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(DesktopLook::IsDark(DesktopLook::GnomeLight()));
}

// The window made under one theme palette; the platform's theme then hands
// over another while the game runs, as KDE's does when the player picks a
// new colour scheme.
class LiveThemeTest : public GameWindowTest {
protected:
    ~LiveThemeTest() override { QApplication::setPalette(saved_); }

private:
    QPalette saved_ = QApplication::palette();
};

TEST_F(LiveThemeTest, BarsTakeTheNewButtonFaceWithLegibleText)
{
    auto *status = window.findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    ASSERT_NE(status, nullptr);
    for (QPalette (*theme)() : {BreezeDark, FusionLight}) {
        const QPalette palette = theme();
        QApplication::setPalette(palette);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return status->palette().color(QPalette::Window) == palette.color(QPalette::Button);
            },
            5000))
            << "the status bar stayed "
            << status->palette().color(QPalette::Window).name().toStdString()
            << ", the theme's button face is "
            << palette.color(QPalette::Button).name().toStdString();
        const QImage shown = window.grab().toImage();
        EXPECT_TRUE(Legible(shown, status->geometry()));
        EXPECT_TRUE(Legible(shown, window.menuBar()->geometry()));
    }
}

// Qt's windows11 style gives a light button face that is white at 70 %,
// meant to be drawn over the window's grey: the bars show it so, never the
// grey a window filled with a translucent colour shows.
TEST_F(LiveThemeTest, ATranslucentButtonFaceShowsAsDrawnOverTheWindow)
{
    auto *status = window.findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    ASSERT_NE(status, nullptr);
    QPalette palette(QColor(0xf3, 0xf3, 0xf3));
    palette.setColor(QPalette::Button, QColor(0xff, 0xff, 0xff, 0xb3));
    QApplication::setPalette(palette);
    // 0xff at 70 % over 0xf3: 0xfb.
    const auto blended = [](const QColor &c) {
        return c.alpha() == 255 && std::abs(c.red() - 0xfb) <= 1 && c.red() == c.green()
            && c.green() == c.blue();
    };
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return blended(status->palette().color(QPalette::Window)); }, 5000))
        << "the status bar is "
        << status->palette().color(QPalette::Window).name(QColor::HexArgb).toStdString();
    const QImage shown = window.grab().toImage();
    const QColor corner = shown.pixelColor(status->geometry().bottomRight() - QPoint(2, 2));
    EXPECT_TRUE(blended(corner)) << corner.name().toStdString();
    EXPECT_TRUE(Legible(shown, status->geometry()));
}

}  // namespace
}  // namespace kostickovna::testing
