// The frame on Windows: the system draws it, and Qt knows its borders from
// the window's styles as soon as the native window exists, before it is
// first shown. Nothing needs asking, holding or watching.
#include "WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace WindowFrame {

namespace {

// The borders of `window`'s native window in screen pixels, where Windows
// draws them; the offscreen platform has none worth the name.
std::optional<QMargins> NativeBorders(const QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("windows") || !window->isWindow())
        return std::nullopt;
    const QWindow *handle = window->windowHandle();
    if (!handle)
        return std::nullopt;
    // Qt gives them in the window's own, scaled pixels.
    const QMargins scaled = handle->frameMargins();
    if (scaled.isNull())
        return std::nullopt;
    const qreal scale = window->devicePixelRatio();
    return QMargins(qRound(scaled.left() * scale), qRound(scaled.top() * scale),
                    qRound(scaled.right() * scale), qRound(scaled.bottom() * scale));
}

}  // namespace

void Request(QWidget *)
{
    // Windows tells the frame of every native window without being asked.
}

std::optional<QMargins> Extents(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("windows") || !window->isWindow())
        return std::nullopt;
    // Made now if need be: its styles, and so its borders, are set with it.
    window->winId();
    return NativeBorders(window);
}

std::optional<QMargins> ShownExtents(const QWidget *window)
{
    return NativeBorders(window);
}

bool CentreByGravity(QWidget *, const QRect &)
{
    return false;
}

void WatchPlacement(QWidget *, const QRect &, const QRect &) {}

void FinishCentring(QWidget *) {}

}  // namespace WindowFrame
