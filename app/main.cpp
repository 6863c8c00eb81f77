// Starts the game: one main window, then the event loop until it closes.
#include "Hlavni_f.h"

#include <QApplication>

int main(int argc, char *argv[])
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // On a Wayland session with Xwayland, Qt before 6.5 runs through
    // Xwayland unless told otherwise: natively it has no fractional scales,
    // and on GNOME the window is neither centred nor given the desktop's
    // frame (docs/window-managers.md). Only Qt's own start reads the setting;
    // programs the game opens get the caller's.
    const bool onWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool withXwayland = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool throughXwayland =
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && onWayland && withXwayland;
    if (throughXwayland)
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
    QApplication app(argc, argv);
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (throughXwayland)
        qunsetenv("QT_QPA_PLATFORM");
#endif
    THlavni Hlavni;
    Hlavni.show();
    return app.exec();
}
