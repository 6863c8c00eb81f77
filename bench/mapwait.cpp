// Starts a program on the current X display and reports how long it took,
// from the fork, for its first top-level window to be mapped, and optionally
// its resident memory a while after the start; then ends it. The root window
// tells us of every new top-level through SubstructureNotify, so nothing is
// polled and the figure is not rounded to a polling period.
//
//   kostickovna_mapwait [--rss-after MS] [--timeout MS] PROGRAM [ARG...]
//
// Prints "<milliseconds to map> <VmRSS in kB, or -1>" on one line. The
// program's own output goes to standard error, so standard output holds the
// figures only. Exits 1 if no window appeared in time, 2 on bad usage.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int waited = 0; waited < 200; ++waited) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int Usage(const char *self)
{
    std::fprintf(stderr, "usage: %s [--rss-after MS] [--timeout MS] PROGRAM [ARG...]\n", self);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    long rssAfterMs = -1;
    long timeoutMs = 30000;
    int first = 1;
    while (first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0) {
        char *end = nullptr;
        const long value = std::strtol(argv[first + 1], &end, 10);
        if (*end != '\0' || value < 0)
            return Usage(argv[0]);
        if (std::strcmp(argv[first], "--rss-after") == 0)
            rssAfterMs = value;
        else if (std::strcmp(argv[first], "--timeout") == 0)
            timeoutMs = value;
        else
            return Usage(argv[0]);
        first += 2;
    }
    if (first >= argc)
        return Usage(argv[0]);

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the X display\n", argv[0]);
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // The selection must be in force before the program can create anything.
    XSync(display, False);
    const int connection = ConnectionNumber(display);
    fcntl(connection, F_SETFD, FD_CLOEXEC);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 2;
    }
    if (pid == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[first], argv + first);
        std::perror(argv[first]);
        _exit(127);
    }

    // Only windows created after the start count, so a window left on the
    // display by someone else cannot be mistaken for the program's.
    std::set<Window> created;
    const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
    Clock::time_point mapped{};
    bool seen = false;
    while (!seen) {
        while (!seen && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root
                && !event.xcreatewindow.override_redirect) {
                created.insert(event.xcreatewindow.window);
            } else if (event.type == MapNotify && event.xmap.event == root
                       && !event.xmap.override_redirect && created.count(event.xmap.window)) {
                mapped = Clock::now();
                seen = true;
            }
        }
        if (seen)
            break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        const bool exited = waitpid(pid, nullptr, WNOHANG) == pid;
        if (exited || left.count() <= 0) {
            std::fprintf(stderr, "%s: %s showed no window\n", argv[0], argv[first]);
            if (!exited)
                Stop(pid);
            return 1;
        }
        pollfd ready{connection, POLLIN, 0};
        poll(&ready, 1, static_cast<int>(std::min<long>(left.count(), 100)));
    }

    long rss = -1;
    if (rssAfterMs >= 0) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(rssAfterMs));
        rss = ResidentKilobytes(pid);
    }
    Stop(pid);
    XCloseDisplay(display);

    const double elapsedMs = std::chrono::duration<double, std::milli>(mapped - start).count();
    std::printf("%.2f %ld\n", elapsedMs, rss);
    return 0;
}
