/* Keeps a Wine session's desktop open for as long as the session lasts.
 * Wine closes the desktop a second after its last program leaves, and the
 * next program to need it starts it again as a child of its own, holding
 * that program's output open: ctest then waits for a test that has ended,
 * and times it out. Started by wine-session, ended by wineserver -k. */
#include <stdio.h>
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show)
{
    (void)instance;
    (void)previous;
    (void)command;
    (void)show;
    if (!GetDesktopWindow())
        return 1;
    printf("desktop-holder: ready\n");
    fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
