// Placing a window by its frame, over the screen or over the main window:
// what every platform shares. Asking for the frame is the platform's
// (WindowFrame_x11.cpp, WindowFrame_win.cpp).
#include "WindowFrame.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace WindowFrame {

QPoint CentredClientPosition(const QRect &area, const QSize &client, const QMargins &extents,
                             const QRect &bounds)
{
    const QSize frame = client.grownBy(extents);
    int left = area.x() + (area.width() - frame.width()) / 2;
    int top = area.y() + (area.height() - frame.height()) / 2;
    // Into the bounds where it fits; a frame larger than them keeps its
    // title bar on screen.
    left = std::max(std::min(left, bounds.x() + bounds.width() - frame.width()), bounds.x());
    top = std::max(std::min(top, bounds.y() + bounds.height() - frame.height()), bounds.y());
    return {left + extents.left(), top + extents.top()};
}

QMargins ScaledToWindow(const QWidget *window, const QMargins &extents)
{
    const qreal scale = window->devicePixelRatio();
    return {qRound(extents.left() / scale), qRound(extents.top() / scale),
            qRound(extents.right() / scale), qRound(extents.bottom() / scale)};
}

void Place(QWidget *window, const QMargins &extents, const QRect &area, const QRect &bounds)
{
    // The client area's own geometry: a window's move() counts the frame
    // only once the toolkit has read it.
    window->setGeometry(
        QRect(CentredClientPosition(area, window->size(), ScaledToWindow(window, extents), bounds),
              window->size()));
}

void GiveNativeWindowItsSize(QWidget *window)
{
    if (QWindow *handle = window->windowHandle(); handle && handle->size() != window->size())
        handle->resize(window->size());
}

bool CentreOn(QWidget *window, const QRect &area, const QRect &bounds)
{
    GiveNativeWindowItsSize(window);
    const std::optional<QMargins> extents = Extents(window);
    if (!extents)
        return false;
    Place(window, *extents, area, bounds);
    return true;
}

QWidget *MainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(widget) && widget->isVisible())
            return widget;
    return nullptr;
}

void CentreOverMainWindow(QWidget *window)
{
    QWidget *main = MainWindow();
    if (!main || !main->screen())
        return;
    const QRect area = main->frameGeometry();
    const QRect bounds = main->screen()->availableGeometry();
    if (CentreOn(window, area, bounds))
        return;
    // A window manager that does not tell a frame beforehand has given the
    // main window one; a box gets the same decoration.
    if (const std::optional<QMargins> extents = ShownExtents(main))
        Place(window, *extents, area, bounds);
}

}  // namespace WindowFrame
