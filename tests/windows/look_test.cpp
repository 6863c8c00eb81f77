// The game's look on Qt's windows platform under Wine, in a session of its
// own whose reported Windows version and app mode were set before the
// program started (tests/windows/look-session): the style Qt picks for the
// version, the window, its menus and About in the mode that style draws,
// a live change of the mode; and the window font.
#include "AboutInfo.h"
#include "GameWindow.h"
#include "Legibility.h"

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QOperatingSystemVersion>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTest>

#include <windows.h>

#include <memory>
#include <string>

namespace kostickovna::testing {
namespace {

// What the session was set up for: the style expected for its Windows
// version, and whether the game should be dark.
std::string Expected(const char *name)
{
    const QByteArray value = qgetenv(name);
    return value.toStdString();
}

bool ExpectDark()
{
    return Expected("KOSTICKOVNA_EXPECTED_LOOK") == "dark";
}

// A background reads as dark below a fifth of white's luminance, as light
// above half of it; Windows' and Qt's greys lie well on either side.
::testing::AssertionResult InTheMode(QRgb background, bool dark)
{
    const double luminance = Luminance(background);
    if (dark ? luminance < 0.2 : luminance > 0.5)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Hex(background) << " (luminance " << luminance
                                         << ") is not " << (dark ? "dark" : "light");
}

// The bars and every menu as they are drawn: their background in the mode
// expected, their text legible on it.
void ExpectTheBarsAndMenusIn(THlavni &window, bool dark)
{
    const QImage shown = window.grab().toImage();
    for (QWidget *bar :
         {static_cast<QWidget *>(window.menuBar()), static_cast<QWidget *>(window.statusBar())}) {
        SCOPED_TRACE(bar->metaObject()->className());
        const Text text = TextIn(shown, bar->geometry());
        EXPECT_TRUE(InTheMode(text.background, dark));
        EXPECT_TRUE(Legible(shown, bar->geometry()));
    }
    for (QMenu *menu : window.menuBar()->findChildren<QMenu *>()) {
        SCOPED_TRACE(menu->title().toStdString());
        const QImage drawn = menu->grab().toImage();
        // The items' rows, clear of a frame or shadow at the edges.
        const QRect items = menu->rect().adjusted(6, 6, -6, -6);
        EXPECT_TRUE(InTheMode(TextIn(drawn, items).background, dark));
        EXPECT_TRUE(Legible(drawn, items));
    }
}

using WindowsLookTest = GameWindowTest;

TEST(WindowsLook, TheStyleIsQtsOwnForTheWindowsVersion)
{
    const auto version = QOperatingSystemVersion::current();
    EXPECT_EQ(QApplication::style()->name().toStdString(), Expected("KOSTICKOVNA_EXPECTED_STYLE"))
        << "on Windows " << version.majorVersion() << "." << version.minorVersion() << " build "
        << version.microVersion();
}

TEST_F(WindowsLookTest, TheWindowAndItsMenusAreInTheModeTheStyleDraws)
{
    ExpectTheBarsAndMenusIn(window, ExpectDark());
}

TEST_F(WindowsLookTest, AboutStaysWhiteWithItsButtonLegible)
{
    std::unique_ptr<QDialog> about =
        AboutInfo::BuildAboutDialog(QStringLiteral("Kostičkovna"), QStringLiteral("2024.4.1.0"),
                                    QStringLiteral("freeware"), 2025);
    about->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));
    const QImage shown = about->grab().toImage();
    EXPECT_EQ(Hex(TextIn(shown, about->rect()).background), "#ffffff");
    auto *ok = about->findChild<QPushButton *>();
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(Legible(shown, ok->geometry().adjusted(3, 3, -3, -3)));
    about->close();
}

// Windows' own way of telling programs the mode changed: the setting
// written, then its name broadcast to every top-level window.
void SetAppsMode(bool dark)
{
    const DWORD light = dark ? 0 : 1;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER,
                              L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                              0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const LSTATUS written = RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD,
                                           reinterpret_cast<const BYTE *>(&light), sizeof light);
    RegCloseKey(key);
    ASSERT_EQ(written, ERROR_SUCCESS);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG, 5000,
                        &result);
}

TEST_F(WindowsLookTest, FollowsTheModeWhenThePlayerChangesIt)
{
    // The other mode, then the session's again; the window follows where
    // the style does (windows11), and windowsvista stays light.
    const bool sessionDark = Expected("KOSTICKOVNA_SESSION_MODE") == "dark";
    const bool follows = Expected("KOSTICKOVNA_EXPECTED_STYLE") == "windows11";
    for (bool dark : {!sessionDark, sessionDark}) {
        SCOPED_TRACE(dark ? "changed to dark" : "changed to light");
        SetAppsMode(dark);
        const bool expected = follows ? dark : false;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QImage shown = window.grab().toImage();
                return bool(
                    InTheMode(TextIn(shown, window.statusBar()->geometry()).background, expected));
            },
            10000))
            << "the status bar did not turn " << (expected ? "dark" : "light");
        ExpectTheBarsAndMenusIn(window, expected);
    }
}

// The window font, "MS Sans Serif" with characters 11 pixels high, as its
// text is drawn: the face Windows itself gives for that height (Wine has it,
// as Windows does; a face of bitmaps, whose 8-point size it is), measured by
// its cell's height and ascent. The menus are in the system's menu font.
class WindowsFontTest : public GameWindowTest {};

TEST_F(WindowsFontTest, TheWindowAndItsBarsDrawMSSansSerifElevenPixelsHigh)
{
    LOGFONTW asked = {};
    asked.lfHeight = -11;
    wcscpy_s(asked.lfFaceName, L"MS Sans Serif");
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontIndirectW(&asked);
    HGDIOBJ before = SelectObject(dc, font);
    TEXTMETRICW windows = {};
    wchar_t face[LF_FACESIZE] = {};
    const bool measured = GetTextMetricsW(dc, &windows) && GetTextFaceW(dc, LF_FACESIZE, face) > 0;
    SelectObject(dc, before);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    ASSERT_TRUE(measured);
    ASSERT_EQ(QString::fromWCharArray(face).toStdString(), "MS Sans Serif")
        << "Windows has no MS Sans Serif here";
    for (QWidget *widget :
         {static_cast<QWidget *>(&window), static_cast<QWidget *>(window.menuBar()),
          static_cast<QWidget *>(window.statusBar())}) {
        SCOPED_TRACE(widget->metaObject()->className());
        EXPECT_EQ(widget->fontInfo().family().toStdString(), "MS Sans Serif");
        EXPECT_EQ(widget->fontInfo().pixelSize(), 11);
        const QFontMetrics drawn = widget->fontMetrics();
        EXPECT_EQ(drawn.height(), windows.tmHeight)
            << "Windows' MS Sans Serif with characters 11 pixels high has cells "
            << windows.tmHeight << " high, ascent " << windows.tmAscent
            << "; the window's ascent is " << drawn.ascent();
        EXPECT_EQ(drawn.ascent(), windows.tmAscent);
    }
}

}  // namespace
}  // namespace kostickovna::testing
