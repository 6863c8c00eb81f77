// The desktop's colour scheme and contrast, from Qt or the desktop portal,
// made into the palettes of the application and the main window.
#include "DesktopLook.h"

#include "DesktopPortal.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>

namespace DesktopLook {

namespace {

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive,
                                            QPalette::Disabled};
constexpr QPalette::ColorRole kTexts[] = {QPalette::WindowText, QPalette::Text,
                                          QPalette::ButtonText, QPalette::ToolTipText};

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor &color)
{
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
        + 0.0722 * channel(color.blueF());
}

double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `color` moved toward `ink` until it reaches `ratio` against `background`.
QColor AtLeast(const QColor &color, const QColor &ink, const QColor &background, double ratio)
{
    const auto mix = [](float from, float to, float t) { return from + (to - from) * t; };
    QColor shown = color;
    for (int step = 1; step <= 20 && Contrast(shown, background) < ratio; ++step) {
        const float t = static_cast<float>(step) / 20.0F;
        shown =
            QColor::fromRgbF(mix(color.redF(), ink.redF(), t), mix(color.greenF(), ink.greenF(), t),
                             mix(color.blueF(), ink.blueF(), t));
    }
    return shown;
}

// `color` as drawn over `background`: a style may give a translucent button
// face (Qt's windows11 style), which filling a window with would blend with
// whatever the window held before.
QColor Opaque(const QColor &color, const QColor &background)
{
    if (color.alpha() == 255)
        return color;
    const float a = color.alphaF();
    const auto over = [a](float c, float b) { return c * a + b * (1.0F - a); };
    return QColor::fromRgbF(over(color.redF(), background.redF()),
                            over(color.greenF(), background.greenF()),
                            over(color.blueF(), background.blueF()));
}

struct Colours {
    QColor window, windowText, base, alternateBase, text, button, light, midlight, mid, dark,
        shadow, highlight, highlightedText, toolTipBase, link, linkVisited, placeholder, disabled;
};

QPalette Made(const Colours &c)
{
    QPalette palette(c.windowText, c.button, c.light, c.dark, c.mid, c.text, c.windowText, c.base,
                     c.window);
    palette.setColor(QPalette::ButtonText, c.windowText);
    palette.setColor(QPalette::Midlight, c.midlight);
    palette.setColor(QPalette::Shadow, c.shadow);
    palette.setColor(QPalette::AlternateBase, c.alternateBase);
    palette.setColor(QPalette::Highlight, c.highlight);
    palette.setColor(QPalette::HighlightedText, c.highlightedText);
    palette.setColor(QPalette::ToolTipBase, c.toolTipBase);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Link, c.link);
    palette.setColor(QPalette::LinkVisited, c.linkVisited);
    palette.setColor(QPalette::PlaceholderText, c.placeholder);
    for (QPalette::ColorRole role : kTexts)
        palette.setColor(QPalette::Disabled, role, c.disabled);
    palette.setColor(QPalette::Disabled, QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, c.mid);
    return palette;
}

QPalette HighContrast(QPalette palette)
{
    const QColor ink = IsDark(palette) ? Qt::white : Qt::black;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, ink);
        // Full-strength borders.
        for (QPalette::ColorRole role : {QPalette::Mid, QPalette::Dark, QPalette::Shadow})
            palette.setColor(group, role, ink);
        const QColor back = palette.color(group, QPalette::Window);
        const QColor base = palette.color(group, QPalette::Base);
        if (Contrast(palette.color(group, QPalette::HighlightedText),
                     palette.color(group, QPalette::Highlight))
            < 7.0) {
            palette.setColor(group, QPalette::Highlight, ink);
            palette.setColor(group, QPalette::HighlightedText, back);
        }
        for (QPalette::ColorRole role :
             {QPalette::Link, QPalette::LinkVisited, QPalette::PlaceholderText})
            palette.setColor(group, role, AtLeast(palette.color(group, role), ink, base, 7.0));
    }
    const QColor back = palette.color(QPalette::Disabled, QPalette::Window);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role,
                         AtLeast(palette.color(QPalette::Disabled, role), ink, back, 4.5));
    return palette;
}

// Every text of an active or inactive window legible on its background: a
// theme may grey an inactive window's text (Qt's GTK theme takes GTK's
// unfocused state) to where its small letters read below 4.5:1. Such a
// text takes the active window's colour, a text below that in both a
// colour well past it, for the lighter rims of drawn letters.
QPalette Legible(QPalette palette)
{
    const QColor ink = IsDark(palette) ? Qt::white : Qt::black;
    struct Pair {
        QPalette::ColorRole text, back;
    };
    for (Pair pair :
         {Pair{QPalette::WindowText, QPalette::Window},
          Pair{QPalette::ButtonText, QPalette::Button}, Pair{QPalette::Text, QPalette::Base}}) {
        const auto legible = [&](QPalette::ColorGroup group) {
            return Contrast(palette.color(group, pair.text), palette.color(group, pair.back))
                >= 4.5;
        };
        if (!legible(QPalette::Active))
            palette.setColor(QPalette::Active, pair.text,
                             AtLeast(palette.color(QPalette::Active, pair.text), ink,
                                     palette.color(QPalette::Active, pair.back), 7.0));
        if (!legible(QPalette::Inactive))
            palette.setColor(QPalette::Inactive, pair.text,
                             palette.color(QPalette::Active, pair.text));
    }
    return palette;
}

// The scheme as Qt knows it from the platform's theme, and its changes.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
Scheme QtScheme()
{
    switch (QGuiApplication::styleHints()->colorScheme()) {
    case Qt::ColorScheme::Dark: return Scheme::Dark;
    case Qt::ColorScheme::Light: return Scheme::Light;
    default: return Scheme::NoPreference;
    }
}

void WatchQtScheme(QObject *context, const std::function<void()> &changed)
{
    QObject::connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, context,
                     changed);
}
#else
// Qt before 6.5 knows no colour scheme: the portal alone tells it.
Scheme QtScheme()
{
    return Scheme::NoPreference;
}

void WatchQtScheme(QObject *, const std::function<void()> &) {}
#endif

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kContrast = QStringLiteral("contrast");
// GNOME's switch, which portals before the contrast setting hand over as is.
const QString kGnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kHighContrast = QStringLiteral("high-contrast");
// GNOME's large text, which its own programs apply to every text they draw.
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kTextScale = QStringLiteral("text-scaling-factor");

// The portal's settings the look depends on, as last read or told.
struct PortalLook {
    QVariant colorScheme;
    QVariant contrast;
    QVariant highContrast;
    QVariant textScale;

    static PortalLook Read()
    {
        PortalLook read;
        read.colorScheme = DesktopPortal::Read(kAppearance, kColorScheme);
        read.contrast = DesktopPortal::Read(kAppearance, kContrast);
        if (!read.contrast.isValid())
            read.highContrast = DesktopPortal::Read(kGnomeA11y, kHighContrast);
        read.textScale = DesktopPortal::Read(kGnomeInterface, kTextScale);
        return read;
    }

    // True when the change was one of these settings.
    bool Take(const QString &group, const QString &key, const QVariant &value)
    {
        if (group == kAppearance && key == kColorScheme)
            colorScheme = value;
        else if (group == kAppearance && key == kContrast)
            contrast = value;
        else if (group == kGnomeA11y && key == kHighContrast)
            highContrast = value;
        else if (group == kGnomeInterface && key == kTextScale)
            textScale = value;
        else
            return false;
        return true;
    }

    Look Now() const
    {
        Look look;
        // The portal's is the desktop's own choice: 0 no preference, 1 dark,
        // 2 light. Qt's GTK theme reports the lightness of the palette it
        // builds from GTK 3 where it knows no better, which may be light in
        // a dark mode.
        const uint value = colorScheme.isValid() ? colorScheme.toUInt() : 0;
        const Scheme otherwise = DesktopPortal::TakesQtScheme() ? QtScheme() : Scheme::NoPreference;
        look.scheme = value == 1 ? Scheme::Dark : value == 2 ? Scheme::Light : otherwise;
        look.highContrast = contrast.isValid() ? contrast.toUInt() == 1 : highContrast.toBool();
        return look;
    }

    double TextScale() const
    {
        bool read = false;
        const double scale = textScale.toDouble(&read);
        return read && scale >= 0.5 && scale <= 4.0 ? scale : 1.0;
    }
};

// Applies the look now and again after every change, for one window.
class Follower : public QObject {
public:
    explicit Follower(QWidget *window)
        : QObject(window), window_(window), portal_(new DesktopPortal(this)),
          settings_(PortalLook::Read()), themeFont_(QApplication::font())
    {
        // On X11 the desktop hands its text scale to Qt in the X
        // resources' font resolution, and Qt scales the windows by it, also
        // when it changes; on Wayland nothing hands it over.
        scalesText_ = QGuiApplication::platformName() != QLatin1String("xcb");
        connect(portal_, &DesktopPortal::SettingChanged, this,
                [this](const QString &group, const QString &key, const QVariant &value) {
                    if (settings_.Take(group, key, value))
                        Later();
                });
        WatchQtScheme(this, [this] { Later(); });
        // The platform's theme tells a new palette of its own to the
        // application, a new theme to each window.
        qApp->installEventFilter(this);
        Apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool paletteChange =
            event->type() == QEvent::ApplicationPaletteChange && watched == qApp;
        // Qt tells a new theme to each window, after giving its widget
        // classes the theme's own palettes again.
        const bool themeChange = event->type() == QEvent::ThemeChange;
        if ((paletteChange || themeChange) && !applying_)
            Later();
        return false;
    }

private:
    // Once the change has settled: a theme tells a new scheme and a new
    // palette one after the other.
    void Later()
    {
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                Apply();
            },
            Qt::QueuedConnection);
    }

    void Apply()
    {
        applying_ = true;
        // The theme's palette without the game's over it.
        if (own_)
            QApplication::setPalette(QPalette());
        const QPalette theme = QApplication::palette();
        const QPalette chosen = PaletteFor(theme, settings_.Now());
        own_ = chosen != theme;
        if (own_)
            QApplication::setPalette(chosen);
        // Every widget now, the hidden menus and boxes too: Qt tells them
        // later, and a menu last shown under the old palette kept it.
        QEvent changed(QEvent::ApplicationPaletteChange);
        for (QWidget *widget : QApplication::allWidgets())
            QCoreApplication::sendEvent(widget, &changed);
        if (window_)
            window_->setPalette(WindowPaletteFor(QApplication::palette()));
        // The boxes' and About's text at the desktop's text scale; the
        // window keeps its own font.
        const QFont font = FontFor(themeFont_, scalesText_ ? settings_.TextScale() : 1.0);
        if (font != QApplication::font())
            QApplication::setFont(font);
        applying_ = false;
    }

    QPointer<QWidget> window_;
    DesktopPortal *portal_;
    PortalLook settings_;
    QFont themeFont_;
    bool scalesText_ = true;
    bool own_ = false;
    bool applying_ = false;
    bool pending_ = false;
};

}  // namespace

bool IsDark(const QPalette &palette)
{
    return Luminance(palette.color(QPalette::Window))
        < Luminance(palette.color(QPalette::WindowText));
}

QPalette GnomeDark()
{
    // libadwaita's dark style: the header bar's grey for the bars and
    // buttons, white text, a blue that keeps white text legible.
    return Made({.window = QColor(0x24, 0x24, 0x24),
                 .windowText = Qt::white,
                 .base = QColor(0x1e, 0x1e, 0x1e),
                 .alternateBase = QColor(0x2a, 0x2a, 0x2a),
                 .text = Qt::white,
                 .button = QColor(0x30, 0x30, 0x30),
                 .light = QColor(0x4a, 0x4a, 0x4a),
                 .midlight = QColor(0x3a, 0x3a, 0x3a),
                 .mid = QColor(0x45, 0x45, 0x45),
                 .dark = QColor(0x1a, 0x1a, 0x1a),
                 .shadow = Qt::black,
                 .highlight = QColor(0x1c, 0x71, 0xd8),
                 .highlightedText = Qt::white,
                 .toolTipBase = QColor(0x38, 0x38, 0x38),
                 .link = QColor(0x78, 0xae, 0xed),
                 .linkVisited = QColor(0xdc, 0x8a, 0xdd),
                 .placeholder = QColor(0x91, 0x91, 0x91),
                 .disabled = QColor(0x91, 0x91, 0x91)});
}

QPalette GnomeLight()
{
    return Made({.window = QColor(0xfa, 0xfa, 0xfa),
                 .windowText = QColor(0x2e, 0x34, 0x36),
                 .base = Qt::white,
                 .alternateBase = QColor(0xf6, 0xf5, 0xf4),
                 .text = QColor(0x2e, 0x34, 0x36),
                 .button = QColor(0xeb, 0xeb, 0xeb),
                 .light = Qt::white,
                 .midlight = QColor(0xf6, 0xf5, 0xf4),
                 .mid = QColor(0xcd, 0xc7, 0xc2),
                 .dark = QColor(0x9a, 0x99, 0x96),
                 .shadow = QColor(0x77, 0x76, 0x7b),
                 .highlight = QColor(0x1c, 0x71, 0xd8),
                 .highlightedText = Qt::white,
                 .toolTipBase = QColor(0x33, 0x33, 0x33),
                 .link = QColor(0x1a, 0x5f, 0xb4),
                 .linkVisited = QColor(0x81, 0x3d, 0x9c),
                 .placeholder = QColor(0x6f, 0x6e, 0x73),
                 .disabled = QColor(0x92, 0x95, 0x95)});
}

QPalette PaletteFor(const QPalette &theme, const Look &look)
{
    QPalette palette = theme;
    if (look.scheme != Scheme::NoPreference && (look.scheme == Scheme::Dark) != IsDark(theme))
        palette = look.scheme == Scheme::Dark ? GnomeDark() : GnomeLight();
    return look.highContrast ? HighContrast(palette) : Legible(palette);
}

QPalette WindowPaletteFor(const QPalette &application)
{
    QPalette palette;
    palette.setResolveMask(0);
    for (QPalette::ColorGroup group : kGroups) {
        const QColor face = Opaque(application.color(group, QPalette::Button),
                                   application.color(group, QPalette::Window));
        palette.setColor(group, QPalette::Window, face);
        const QColor text = application.color(group, QPalette::WindowText);
        if (group != QPalette::Disabled && Contrast(text, face) < 4.5)
            palette.setColor(group, QPalette::WindowText,
                             application.color(group, QPalette::ButtonText));
    }
    return palette;
}

QFont FontFor(const QFont &theme, double scale)
{
    QFont font = theme;
    if (theme.pointSizeF() > 0)
        font.setPointSizeF(theme.pointSizeF() * scale);
    else if (theme.pixelSize() > 0)
        font.setPixelSize(qRound(theme.pixelSize() * scale));
    return font;
}

void Follow(QWidget *window)
{
    new Follower(window);
}

}  // namespace DesktopLook
