// Reads a window's format-32 property (CARDINAL, ATOM, …) through Xlib, for
// the tests that look at frames and window icons from outside the game.
#pragma once

#include <X11/Xlib.h>

#include <vector>

// The property's values, or none when it is missing or of another type.
// Xlib hands format-32 data over as longs.
inline std::vector<long> XProperty32(Display *display, Window window, const char *name, Atom type)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, 0), 0, 1 << 20, 0, type,
                           &actual, &format, &count, &after, &data)
            == Success
        && actual == type && format == 32) {
        const auto *longs = reinterpret_cast<const long *>(data);
        values.assign(longs, longs + count);
    }
    if (data)
        XFree(data);
    return values;
}
