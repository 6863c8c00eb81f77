// The desktop's look for the game's menus, bars and boxes: its colour
// scheme and contrast, at start and whenever the player changes them.
#pragma once

#include <QFont>
#include <QPalette>

class QWidget;

namespace DesktopLook {

// The colour scheme the player chose on the desktop.
enum class Scheme { NoPreference, Light, Dark };

struct Look {
    Scheme scheme = Scheme::NoPreference;
    bool highContrast = false;
    bool operator==(const Look &) const = default;
};

// True when the palette draws light text on a dark window.
bool IsDark(const QPalette &palette);

// GNOME's own programs' colours, for a theme that hands over no palette of
// the scheme the player chose.
QPalette GnomeDark();
QPalette GnomeLight();

// The application's palette for `look`, from the one the platform's theme
// gives: the theme's own where it already is of the scheme's lightness, else
// GNOME's of that scheme, with every text legible; high contrast makes its
// text and borders full-strength black or white, and keeps its backgrounds.
QPalette PaletteFor(const QPalette &theme, const Look &look);

// The main window's palette under `application`'s: its background is the
// button face (as drawn over the window where the style's is translucent),
// with the window text kept legible on it.
QPalette WindowPaletteFor(const QPalette &application);

// The theme's font at the desktop's text scale.
QFont FontFor(const QFont &theme, double scale);

// Gives the application and `window` the desktop's look now and keeps them
// with it while `window` lives: on a change of the scheme or the contrast, and
// on a new palette from the platform's theme. The scheme comes from the
// desktop portal, else from Qt; the contrast and GNOME's text scale, which
// the application's font follows, from the portal.
void Follow(QWidget *window);

}  // namespace DesktopLook
