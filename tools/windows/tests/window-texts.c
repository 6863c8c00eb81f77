/* Prints the texts of a top-level window's visible controls, one a line, in
 * UTF-8: what a player reads on it. Compiled by the test that uses it.
 *   window-texts.exe TITLE         exit 1 when no window has that title */
#include <windows.h>
#include <stdio.h>

static BOOL CALLBACK PrintText(HWND control, LPARAM unused)
{
    wchar_t text[1024];
    char line[4096];
    (void)unused;
    if (IsWindowVisible(control) && GetWindowTextW(control, text, 1024) > 0
        && WideCharToMultiByte(CP_UTF8, 0, text, -1, line, sizeof line, NULL, NULL) > 0)
        printf("%s\n", line);
    return TRUE;
}

int wmain(int argc, wchar_t **argv)
{
    HWND window = argc == 2 ? FindWindowW(NULL, argv[1]) : NULL;
    if (!window)
        return 1;
    EnumChildWindows(window, PrintText, 0);
    return 0;
}
