// Placing a window by the frame the window manager draws around it, and
// boxes and dialogs over the game's main window. On X11 a window manager may
// tell a window its frame before the window is first shown (EWMH's
// _NET_REQUEST_FRAME_EXTENTS); Windows knows it once the native window
// exists. So the window can appear where it belongs, frame and all, and
// never move after. Where nothing tells the frame (no such window manager,
// Wayland, the offscreen platform) these routines change nothing.
//
// WindowFrame.cpp holds what every platform shares; asking for the frame is
// WindowFrame_x11.cpp's or WindowFrame_win.cpp's, whichever the build picks.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QShowEvent>
#include <QSize>

#include <optional>

class QWidget;

namespace WindowFrame {

// Where the client area of a `client`-sized window goes so that its frame,
// `extents` wide on each side, is centred on `area`; the frame is kept
// inside `bounds` where it fits.
QPoint CentredClientPosition(const QRect &area, const QSize &client, const QMargins &extents,
                             const QRect &bounds);

// Moves the client area of `window` so that its frame, `extents` wide in
// screen pixels, is centred on `area` and inside `bounds`.
void Place(QWidget *window, const QMargins &extents, const QRect &area, const QRect &bounds);

// `extents` in screen pixels as `window`'s own, scaled ones.
QMargins ScaledToWindow(const QWidget *window, const QMargins &extents);

// A window that took its size after its native window was made (a short
// message box) is still natively the toolkit's first size. metacity, mutter
// and icewm may place it by that size, half the difference off centre, so
// the native window takes the final size before it is asked about or moved.
void GiveNativeWindowItsSize(QWidget *window);

// Asks the window manager for the frame it will draw around the top-level
// `window`, creating its native window if need be. Nothing happens, and the
// window is not created, unless the window manager offers to tell.
void Request(QWidget *window);

// The frame `window` has or will have, in screen pixels: asked for now
// unless Request() was called already, and waited for at most a fraction of
// a second. Unknown when the window manager does not tell.
std::optional<QMargins> Extents(QWidget *window);

// The frame the shown `window` has now, in screen pixels, as the window
// manager last told it; unknown where nothing tells.
std::optional<QMargins> ShownExtents(const QWidget *window);

// Before `window` is first shown: moves it so that its frame is centred on
// `area` and inside `bounds`. False, and nothing moved, when the frame is
// unknown.
bool CentreOn(QWidget *window, const QRect &area, const QRect &bounds);

// Before `window` is first shown, where the window manager did not tell its
// frame: moves the client area's centre to `area`'s and holds the X server
// until FinishCentring(), so that the window manager, reading ICCCM's
// CenterGravity with the mapping, puts the frame's centre there whatever its
// decoration. False, and nothing done, off X11.
bool CentreByGravity(QWidget *window, const QRect &area);

// Before `window` is first shown, once CentreOn() or CentreByGravity() has
// centred it on `area`: after the mapping, a window manager that gives the
// frame its borders only after placing the window (its corner left where the
// client area was asked to be) has the window placed again by them, until
// the frame is seen where it belongs or the player first uses the window; a
// frame seen anywhere else is left where it is. Nothing off X11.
void WatchPlacement(QWidget *window, const QRect &area, const QRect &bounds);

// Once the toolkit has mapped `window`: CenterGravity written over the
// toolkit's own size hints and the X server let go, where CentreByGravity()
// held it, and the watch of WatchPlacement() begun; else nothing.
void FinishCentring(QWidget *window);

// The game's main window once shown, else null. Boxes and the About dialog
// sit over it whichever window has the focus (a tile pressed by a screen
// reader leaves the window inactive).
QWidget *MainWindow();

// Once its size is final and before it is mapped: `window`'s frame centred
// over the main window's frame, where the window manager tells frames. Else
// the toolkit's own placement stands.
void CentreOverMainWindow(QWidget *window);

// A box or dialog whose frame is centred over the main window's once it
// has taken its final size, as it is first shown.
template <typename Window> class CentredOverMainWindow final : public Window {
public:
    using Window::Window;

protected:
    void showEvent(QShowEvent *event) override
    {
        Window::showEvent(event);
        if (!event->spontaneous())
            CentreOverMainWindow(this);
    }
};

}  // namespace WindowFrame
