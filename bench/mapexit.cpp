// Preloaded into a Qt program on X11 to end it the moment it first asks the
// X server to map a top-level window, so that an instruction count of the run
// (bench/run, under valgrind's callgrind) covers exactly the start-up: from
// exec to that request. Qt asks through xcb: the windows it creates on a
// root window are noted, and the first xcb_map_window of one of them ends the
// process with status 0 before the request is sent. Children of other
// windows, and top-levels that are only created (the clipboard's, the client
// leader), do not count.
#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// Qt makes a handful of top-levels before the first window is shown.
std::array<xcb_window_t, 64> topLevels{};
std::size_t topLevelCount = 0;

bool IsRoot(xcb_connection_t *connection, xcb_window_t window)
{
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
         screen.rem > 0; xcb_screen_next(&screen))
        if (screen.data->root == window)
            return true;
    return false;
}

void Note(xcb_connection_t *connection, xcb_window_t window, xcb_window_t parent)
{
    if (topLevelCount < topLevels.size() && IsRoot(connection, parent))
        topLevels[topLevelCount++] = window;
}

template <typename Function> Function Next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

xcb_void_cookie_t xcb_create_window(xcb_connection_t *connection, uint8_t depth,
                                    xcb_window_t window, xcb_window_t parent, int16_t x, int16_t y,
                                    uint16_t width, uint16_t height, uint16_t border,
                                    uint16_t windowClass, xcb_visualid_t visual, uint32_t valueMask,
                                    const void *values)
{
    static const auto next = Next<decltype(&xcb_create_window)>("xcb_create_window");
    Note(connection, window, parent);
    return next(connection, depth, window, parent, x, y, width, height, border, windowClass, visual,
                valueMask, values);
}

xcb_void_cookie_t xcb_map_window(xcb_connection_t *connection, xcb_window_t window)
{
    static const auto next = Next<decltype(&xcb_map_window)>("xcb_map_window");
    if (std::find(topLevels.begin(), topLevels.begin() + topLevelCount, window)
        != topLevels.begin() + topLevelCount)
        _exit(0);
    return next(connection, window);
}

}  // extern "C"
