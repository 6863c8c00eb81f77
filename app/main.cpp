// Starts the game: one main window, then the event loop until it closes.
#include "Hlavni_f.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // On a Wayland session with Xwayland, Qt before 6.5 runs through
    // Xwayland unless told otherwise: natively it has no fractional scales,
    // and on GNOME the window is neither centred nor given the desktop's
    // frame (README: Wayland). Only Qt's own start reads the setting;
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
    int status = 0;
    {
        THlavni Hlavni;
        Hlavni.show();
        status = QApplication::exec();
    }
    // Qt's Wayland platform may never finish closing its connection: its
    // reading thread can wait for good on a read the closing left prepared,
    // and the game's process would stay on after its window has gone.
    // Nothing is left to save once the window is closed, so the process
    // ends here.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
