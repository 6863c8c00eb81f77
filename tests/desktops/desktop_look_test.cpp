// The game inside a real desktop session (desktop-session): at start in the
// look the session was started with, then through every other look the
// player can switch to while the game runs and back. What the player sees
// is read from the game's own pixels: the contrast of the status text and
// of the menu titles, how light the menu bar, an open menu and the help box
// are, and the palette the game took.
#include "GameWindow.h"
#include "Legibility.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFontInfo>
#include <QLabel>
#include <QProcess>
#include <QStatusBar>

#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kostickovna::testing {
namespace {

constexpr int kTimeoutMs = 15000;

enum class State { Light, Dark, HighContrast };

const char *Name(State state)
{
    switch (state) {
    case State::Light: return "light";
    case State::Dark: return "dark";
    case State::HighContrast: return "high-contrast";
    }
    return "?";
}

QString Desktop()
{
    return qEnvironmentVariable("KOSTICKOVNA_DESKTOP");
}

// The looks this desktop offers, the one the session started in first.
std::vector<State> Looks()
{
    std::vector<State> looks{State::Light, State::Dark};
    if (Desktop() == QLatin1String("gnome"))
        looks.push_back(State::HighContrast);
    return looks;
}

std::optional<State> StartLook()
{
    const QString name = qEnvironmentVariable("KOSTICKOVNA_LOOK");
    for (State state : Looks())
        if (name == QLatin1String(Name(state)))
            return state;
    return std::nullopt;
}

// What the player sees of the game in one look.
struct Seen {
    Text status;
    Text menuBar;
    Text menu;
    Text help;
    bool helpSeen = false;
};

// The desktop portal's value of a setting, as any program of the session
// reads it.
QVariant PortalSetting(const QString &group, const QString &key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << group << key;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    QVariant value = reply.arguments().constFirst();
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

bool IsDark(const QPalette &palette)
{
    return Luminance(palette.color(QPalette::Window).rgb())
        < Luminance(palette.color(QPalette::WindowText).rgb());
}

double BackLuminance(const Text &text)
{
    return Luminance(text.background);
}

std::string Describe(const Text &text)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << text.contrast << ":1 (" << Hex(text.ink) << " on "
        << Hex(text.background) << ", luminance " << BackLuminance(text) << ")";
    return out.str();
}

// Holds in `state`: the bars and boxes as light or dark as the look, every
// text at 4.5:1 or more, and in high contrast full-strength text at 7:1 or
// more, drawn black.
::testing::AssertionResult Shows(State state, const Text &text, const char *what)
{
    const bool dark = state == State::Dark;
    const double luminance = BackLuminance(text);
    const double needed = state == State::HighContrast ? 7.0 : 4.5;
    if (dark ? luminance > 0.1 : luminance < 0.5)
        return ::testing::AssertionFailure()
            << what << " is " << Hex(text.background) << " (luminance " << luminance << ") in the "
            << Name(state) << " look";
    if (text.contrast < needed)
        return ::testing::AssertionFailure()
            << what << "'s text reaches " << Describe(text) << ", below " << needed << ":1";
    // Black as small text is drawn: its darkest pixels.
    if (state == State::HighContrast && Luminance(text.ink) > 0.005)
        return ::testing::AssertionFailure()
            << what << "'s text is " << Hex(text.ink) << ", not full-strength black";
    return ::testing::AssertionSuccess();
}

// Whether `palette` is the one `state` asks for: dark or light, and in high
// contrast with full-strength text and borders.
bool PaletteIs(State state, const QPalette &palette)
{
    if (IsDark(palette) != (state == State::Dark))
        return false;
    if (state != State::HighContrast)
        return true;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text,
                                     QPalette::Mid, QPalette::Dark})
        if (palette.color(role) != QColor(Qt::black))
            return false;
    return true;
}

class DesktopLookTest : public GameWindowTest {
protected:
    DesktopLookTest() : GameWindowTest(Start::Hidden) {}

    static void SetLook(State state)
    {
        const QString script = qEnvironmentVariable("KOSTICKOVNA_SOURCE_DIR")
            + QStringLiteral("/tests/desktops/set-look");
        QProcess set;
        set.setProcessChannelMode(QProcess::ForwardedChannels);
        set.start(script, {QLatin1String(Name(state))});
        ASSERT_TRUE(set.waitForFinished(kTimeoutMs)) << "set-look did not end";
        ASSERT_EQ(set.exitCode(), 0) << "set-look " << Name(state) << " failed";
    }

    // On GNOME, once the desktop portal tells the new look: the session has
    // taken the change and tells its programs.
    static bool PortalTells(State state)
    {
        if (Desktop() != QLatin1String("gnome"))
            return true;
        return QTest::qWaitFor(
            [state] {
                const uint scheme = PortalSetting(QStringLiteral("org.freedesktop.appearance"),
                                                  QStringLiteral("color-scheme"))
                                        .toUInt();
                const bool high = PortalSetting(QStringLiteral("org.gnome.desktop.a11y.interface"),
                                                QStringLiteral("high-contrast"))
                                      .toBool();
                return (scheme == 1) == (state == State::Dark)
                    && high == (state == State::HighContrast);
            },
            kTimeoutMs);
    }

    Text StatusNow() { return TextIn(window.grab().toImage(), window.statusBar()->geometry()); }

    Seen Measure()
    {
        Seen seen;
        const QImage shown = window.grab().toImage();
        seen.status = TextIn(shown, window.statusBar()->geometry());
        seen.menuBar = TextIn(shown, Bar()->geometry());
        // The first menu as it opens.
        QAction *title = Bar()->actions().constFirst();
        Bar()->setActiveAction(title);
        QMenu *menu = title->menu();
        if (QTest::qWaitForWindowExposed(menu)) {
            const QImage opened = menu->grab().toImage();
            seen.menu = TextIn(opened, menu->actionGeometry(menu->actions().constFirst()));
        }
        menu->close();
        // The help box over the window.
        WhenModalShown([&](QWidget *modal) {
            if (QTest::qWaitForWindowExposed(modal)) {
                if (auto *label = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                    seen.help = TextIn(modal->grab().toImage(), label->geometry());
                    seen.helpSeen = true;
                }
            }
            modal->close();
        });
        window.HMenu_NanvodClick();
        return seen;
    }

    void Check(State state, const char *when)
    {
        const Seen seen = Measure();
        const QPalette palette = QApplication::palette();
        std::cout << "figure: " << Desktop().toStdString() << " " << Name(state) << " " << when
                  << ": status text " << Describe(seen.status) << "; menu bar "
                  << Describe(seen.menuBar) << "; menu " << Describe(seen.menu) << "; help box "
                  << Describe(seen.help) << "; palette window "
                  << palette.color(QPalette::Window).name().toStdString() << " button "
                  << palette.color(QPalette::Button).name().toStdString() << " text "
                  << palette.color(QPalette::WindowText).name().toStdString() << "\n";
        SCOPED_TRACE(std::string(Name(state)) + ", " + when);
        EXPECT_TRUE(Shows(state, seen.status, "the status bar"));
        EXPECT_TRUE(Shows(state, seen.menuBar, "the menu bar"));
        EXPECT_TRUE(Shows(state, seen.menu, "the menu"));
        ASSERT_TRUE(seen.helpSeen) << "the help box was not seen";
        EXPECT_TRUE(Shows(state, seen.help, "the help box"));
        EXPECT_EQ(IsDark(palette), state == State::Dark);
        if (state == State::HighContrast) {
            // Full-strength text and borders.
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText,
                                             QPalette::Text, QPalette::Mid, QPalette::Dark})
                EXPECT_EQ(palette.color(role), QColor(Qt::black)) << role;
        }
    }
};

TEST_F(DesktopLookTest, FollowsTheDesktopAtStartAndThroughEveryChange)
{
    const std::optional<State> start = StartLook();
    ASSERT_TRUE(start) << "KOSTICKOVNA_LOOK names no look of this desktop";
    ASSERT_TRUE(Show());
    Check(*start, "at start");

    std::vector<State> changes;
    for (State state : Looks())
        if (state != *start)
            changes.push_back(state);
    changes.push_back(*start);
    for (State state : changes) {
        SetLook(state);
        ASSERT_TRUE(PortalTells(state)) << "the portal did not tell " << Name(state);
        // The status bar and the palette as the look has them, once the game
        // has taken it: a session may tell one change in more than one step.
        const bool taken = QTest::qWaitFor(
            [&] {
                return static_cast<bool>(Shows(state, StatusNow(), "the status bar"))
                    && PaletteIs(state, QApplication::palette());
            },
            kTimeoutMs);
        EXPECT_TRUE(taken) << "the status bar did not take the " << Name(state) << " look";
        Check(state, "after a live change");
    }
}

// The text scale the session started with (desktop-session --text-scale).
double StartTextScale()
{
    bool read = false;
    const double scale = qEnvironmentVariable("KOSTICKOVNA_TEXT_SCALE").toDouble(&read);
    return read ? scale : 1.0;
}

// What the player sees of one text, in the screen's pixels.
double DrawnPixels(const QWidget *widget)
{
    return QFontInfo(widget->font()).pixelSize() * widget->devicePixelRatioF();
}

struct TextSizes {
    double help = 0;
    double about = 0;
    int window = 0;
};

class TextScaleTest : public DesktopLookTest {
protected:
    TextSizes Sizes()
    {
        TextSizes sizes;
        WhenModalShown([&](QWidget *modal) {
            if (auto *label = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                sizes.help = DrawnPixels(label);
            modal->close();
        });
        window.HMenu_NanvodClick();
        WhenModalShown([&](QWidget *modal) {
            if (auto *label = modal->findChild<QLabel *>(QStringLiteral("La_VerzeProgramu")))
                sizes.about = DrawnPixels(label);
            modal->close();
        });
        window.HMenu_OprogramuClick();
        sizes.window = QFontInfo(window.statusBar()->font()).pixelSize();
        return sizes;
    }

    static void SetTextScale(double scale)
    {
        QProcess set;
        set.setProcessChannelMode(QProcess::ForwardedChannels);
        set.start(QStringLiteral("gsettings"),
                  {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.interface"),
                   QStringLiteral("text-scaling-factor"), QString::number(scale)});
        ASSERT_TRUE(set.waitForFinished(kTimeoutMs));
        ASSERT_EQ(set.exitCode(), 0);
        ASSERT_TRUE(QTest::qWaitFor(
            [scale] {
                return qAbs(PortalSetting(QStringLiteral("org.gnome.desktop.interface"),
                                          QStringLiteral("text-scaling-factor"))
                                .toDouble()
                            - scale)
                    < 0.01;
            },
            kTimeoutMs))
            << "the portal did not tell the text scale " << scale;
    }
};

TEST_F(TextScaleTest, HelpAndAboutFollowGnomesLargeTextWhileTheWindowKeepsItsFont)
{
    if (Desktop() != QLatin1String("gnome"))
        GTEST_SKIP() << "large text is GNOME's setting";
    ASSERT_TRUE(Show());
    const double start = StartTextScale();
    const TextSizes before = Sizes();
    for (double scale : {start == 1.0 ? 1.5 : 1.0, start}) {
        const int was = QFontInfo(QApplication::font()).pixelSize();
        SetTextScale(scale);
        // Once the game has taken it: its boxes' text is of another size.
        (void)QTest::qWaitFor([was] { return QFontInfo(QApplication::font()).pixelSize() != was; },
                              kTimeoutMs);
        const TextSizes after = Sizes();
        const double expected = scale / start;
        std::cout << "figure: gnome text scale " << start << " to " << scale << ": help box "
                  << before.help << " to " << after.help << " px, About " << before.about << " to "
                  << after.about << " px, window " << before.window << " to " << after.window
                  << " px\n";
        SCOPED_TRACE("text scale " + std::to_string(scale));
        EXPECT_NEAR(after.help / before.help, expected, 0.1);
        EXPECT_NEAR(after.about / before.about, expected, 0.1);
        EXPECT_EQ(after.window, 11);
    }
}

}  // namespace
}  // namespace kostickovna::testing
