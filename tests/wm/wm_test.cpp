// The game under a real window manager (wm-session starts one on a
// private X server): where the frames the window manager draws stand, read
// back from the X server and the window manager's own properties, and the
// icon the window manager gets.
#include "AboutInfo.h"
#include "GameBoxes.h"
#include "GameWindow.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QMargins>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <xcb/xcb.h>

// After Qt's headers, like Xlib itself: its macros clash with them.
#include "XProperty.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

// Xlib's macros collide with names used below.
#undef None
#undef Bool
#undef Status

namespace kostickovna::testing {
namespace {

constexpr int kTimeoutMs = 5000;

// Everything the toolkit has asked of the X server so far has been done.
void ToolkitRoundTrip()
{
    xcb_connection_t *connection =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The X server seen from a connection of the test's own, apart from the
// toolkit's: properties, positions, and every move of a top-level frame.
class XServer {
public:
    XServer()
    {
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            return;
        root_ = DefaultRootWindow(display_);
        // Frames are the root's children: their creation, moves and mapping.
        XSelectInput(display_, root_, SubstructureNotifyMask | PropertyChangeMask);
        XSync(display_, 0);
    }
    ~XServer()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool Open() const { return display_ != nullptr; }

    // Follows a window of the game's own from before its first mapping: its
    // own mapping and unmapping, as no one but its parent hears of them
    // once the window manager has reparented it.
    void Watch(Window client)
    {
        XSelectInput(display_, client, StructureNotifyMask);
        XSync(display_, 0);
    }

    // Reads what the server has sent so far: the top-level frames' creation,
    // moves and mapping, and the watched windows' mapping, in the server's
    // order.
    void Drain()
    {
        XSync(display_, 0);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            switch (event.type) {
            case CreateNotify: {
                const XCreateWindowEvent &e = event.xcreatewindow;
                if (e.parent == root_)
                    events_.push_back({e.window, Change::Placed, {e.x, e.y, e.width, e.height}});
                break;
            }
            case ConfigureNotify: {
                const XConfigureEvent &e = event.xconfigure;
                if (e.event == root_)
                    events_.push_back({e.window, Change::Placed, {e.x, e.y, e.width, e.height}});
                break;
            }
            case MapNotify: events_.push_back({event.xmap.window, Change::Mapped, {}}); break;
            case UnmapNotify: events_.push_back({event.xunmap.window, Change::Unmapped, {}}); break;
            default: break;
            }
        }
    }

    std::vector<long> Cardinals(Window window, const char *name) const
    {
        return XProperty32(display_, window, name, XA_CARDINAL);
    }

    // _NET_WORKAREA of the first desktop, or the whole screen where the
    // window manager sets none (KWin without panels).
    QRect WorkArea() const
    {
        const std::vector<long> area = Cardinals(root_, "_NET_WORKAREA");
        if (area.size() < 4)
            return {0, 0, DisplayWidth(display_, DefaultScreen(display_)),
                    DisplayHeight(display_, DefaultScreen(display_))};
        return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                static_cast<int>(area[3])};
    }

    // _NET_FRAME_EXTENTS as margins, once the window manager has set them.
    std::optional<QMargins> Extents(Window client) const
    {
        const std::vector<long> e = Cardinals(client, "_NET_FRAME_EXTENTS");
        if (e.size() != 4)
            return std::nullopt;
        return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                        static_cast<int>(e[3]));
    }

    bool Viewable(Window window) const
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display_, window, &attributes) != 0
            && attributes.map_state == IsViewable;
    }

    // The client area on the root window.
    QRect Client(Window client) const
    {
        XWindowAttributes attributes;
        int x = 0;
        int y = 0;
        Window child = 0;
        if (XGetWindowAttributes(display_, client, &attributes) == 0
            || XTranslateCoordinates(display_, client, root_, 0, 0, &x, &y, &child) == 0)
            return {};
        return {x, y, attributes.width, attributes.height};
    }

    // The frame as the window manager describes it: the client area grown
    // by _NET_FRAME_EXTENTS.
    QRect FrameOf(Window client) const
    {
        const std::optional<QMargins> extents = Extents(client);
        return extents ? Client(client).marginsAdded(*extents) : QRect();
    }

    // The root's child that holds `client`: the window manager's frame.
    Window TopLevel(Window client) const
    {
        Window window = client;
        for (;;) {
            Window root = 0;
            Window parent = 0;
            Window *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0)
                return 0;
            if (children)
                XFree(children);
            if (parent == root)
                return window;
            window = parent;
        }
    }

    // True while a compositing manager decides what the screen shows.
    bool Compositing() const
    {
        const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display_));
        return XGetSelectionOwner(display_, XInternAtom(display_, selection.c_str(), 0)) != 0;
    }

    // Where the frame holding `client` stood when a player could first see
    // it, and every place it moved to after. A frame is seen once it is
    // mapped at the window's full size: KWin maps a 1x1 frame at the origin
    // and sizes and places it right after. Under a compositing window
    // manager the frame must also hold the mapped window: mutter maps an
    // empty frame where the window asked to be and places it before it maps
    // the window, and nothing of it is drawn until then.
    struct Frame {
        std::optional<QPoint> shownAt;
        std::vector<QPoint> movesAfterShown;
    };
    Frame History(Window client) const
    {
        const Window top = TopLevel(client);
        const QSize size = Client(client).size();
        const bool compositing = Compositing();
        Frame frame;
        QRect placed;
        QPoint last;
        bool frameMapped = false;
        bool clientMapped = false;
        for (const Event &event : events_) {
            if (event.window != top && event.window != client)
                continue;
            if (event.change == Change::Placed && event.window == top)
                placed = event.rect;
            else if (event.change != Change::Placed)
                (event.window == top ? frameMapped : clientMapped) = event.change == Change::Mapped;
            if (top == client)
                clientMapped = frameMapped;
            const bool seen = frameMapped && (clientMapped || !compositing)
                && placed.width() >= size.width() && placed.height() >= size.height();
            if (!frame.shownAt) {
                if (seen)
                    frame.shownAt = last = placed.topLeft();
            } else if (placed.topLeft() != last) {
                frame.movesAfterShown.push_back(last = placed.topLeft());
            }
        }
        return frame;
    }

    Display *display() const { return display_; }

private:
    enum class Change { Placed, Mapped, Unmapped };
    struct Event {
        Window window;
        Change change;
        QRect rect;
    };
    Display *display_ = nullptr;
    Window root_ = 0;
    std::vector<Event> events_;
};

// Every _NET_REQUEST_FRAME_EXTENTS sent to the root window since main()
// opened this watch, before the game's first window: the X server sends a
// copy to each client that selects SubstructureNotify on the root, in order
// with everything that follows, so a request made before a window was mapped
// is in by the time its frame is seen.
class FrameRequests {
public:
    FrameRequests() : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            return;
        request_ = XInternAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", 0);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, 0);
    }
    ~FrameRequests()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    FrameRequests(const FrameRequests &) = delete;
    FrameRequests &operator=(const FrameRequests &) = delete;

    // The windows asked about so far.
    const std::vector<Window> &Asked()
    {
        if (!display_)
            return asked_;
        XSync(display_, 0);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ClientMessage && event.xclient.message_type == request_)
                asked_.push_back(event.xclient.window);
        }
        return asked_;
    }

private:
    Display *display_;
    Atom request_ = 0;
    std::vector<Window> asked_;
};

FrameRequests *frameRequests = nullptr;

std::string Describe(const QRect &r)
{
    return ::testing::PrintToString(r);
}

// Twice the distance between two rectangles' centres, per axis, so that
// half pixels stay whole numbers.
QPoint DoubledOffset(const QRect &inner, const QRect &outer)
{
    return {2 * inner.x() + inner.width() - (2 * outer.x() + outer.width()),
            2 * inner.y() + inner.height() - (2 * outer.y() + outer.height())};
}

// Centred within a pixel: the centres differ by at most one pixel per axis.
::testing::AssertionResult CentredOn(const QRect &inner, const QRect &outer)
{
    const QPoint offset = DoubledOffset(inner, outer);
    if (inner.isValid() && outer.isValid() && std::abs(offset.x()) <= 2
        && std::abs(offset.y()) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "frame " << Describe(inner) << " is off the centre of " << Describe(outer) << " by "
        << offset.x() / 2.0 << ", " << offset.y() / 2.0 << " px";
}

// Has the test's connection follow every window the toolkit makes, as soon
// as its native window exists and before the toolkit maps it.
class WatchNewWindows : public QObject {
public:
    explicit WatchNewWindows(XServer &x) : x_(x) {}

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                == QPlatformSurfaceEvent::SurfaceCreated)
            if (const auto *window = qobject_cast<QWindow *>(object))
                x_.Watch(static_cast<Window>(window->winId()));
        return false;
    }

private:
    XServer &x_;
};

// The game window is shown once the test's own connection watches the
// screen and the window, so the frame's first placement is seen.
class WindowManagerTest : public GameWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.Open()) << "no X display";
        // The game's native window may be made with the window, boxes' as
        // they are shown.
        if (const WId made = window.internalWinId())
            x.Watch(static_cast<Window>(made));
        qApp->installEventFilter(&watch_);
        GameWindowTest::SetUp();
    }
    void TearDown() override
    {
        GameWindowTest::TearDown();
        qApp->removeEventFilter(&watch_);
    }

    // Waits until the client window is mapped in its frame and the window
    // manager has set the frame's extents.
    ::testing::AssertionResult Managed(Window client)
    {
        const bool managed = QTest::qWaitFor(
            [&] {
                x.Drain();
                return x.Viewable(client) && x.Extents(client).has_value()
                    && x.History(client).shownAt.has_value();
            },
            kTimeoutMs);
        if (managed)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "the window manager did not map the window in a frame within " << kTimeoutMs
            << " ms";
    }

    // The frame stands where a player first saw it. Where it ended up
    // against that is printed for every window, moved or not.
    ::testing::AssertionResult NoJump(Window client, const std::string &what)
    {
        x.Drain();
        const XServer::Frame frame = x.History(client);
        const QPoint jump = frame.movesAfterShown.empty() || !frame.shownAt
            ? QPoint()
            : frame.movesAfterShown.back() - *frame.shownAt;
        std::cout << what << " frame moved after shown by ";
        std::cout << jump.x() << ", " << jump.y() << "\n";
        if (frame.movesAfterShown.empty())
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure();
        failure << "the frame first appeared at "
                << ::testing::PrintToString(frame.shownAt.value_or(QPoint())) << " and moved to";
        for (const QPoint &p : frame.movesAfterShown)
            failure << " " << ::testing::PrintToString(p);
        return failure;
    }

    XServer x;

private:
    WatchNewWindows watch_{x};
};

TEST_F(WindowManagerTest, TheGamesFrameAppearsCentredOnTheWorkAreaAndStays)
{
    const auto client = static_cast<Window>(window.winId());
    ASSERT_TRUE(Managed(client));
    // Whatever the toolkit does once the window is up has reached the
    // window manager, and the window manager has answered.
    QCoreApplication::processEvents();
    ToolkitRoundTrip();

    const QRect frame = x.FrameOf(client);
    const QRect area = x.WorkArea();
    std::cout << "game frame " << Describe(frame) << " in work area " << Describe(area)
              << ", centre offset " << DoubledOffset(frame, area).x() / 2.0 << ", "
              << DoubledOffset(frame, area).y() / 2.0 << "\n";
    EXPECT_TRUE(CentredOn(frame, area));
    EXPECT_TRUE(NoJump(client, "game"));
    // The toolkit's idea of the frame, which boxes are centred over, is the
    // window manager's once the toolkit has heard of it.
    // A time-out shows in the check after it, which prints what differs.
    (void)QTest::qWaitFor([&] { return window.frameGeometry() == frame; }, kTimeoutMs);
    EXPECT_EQ(window.frameGeometry(), frame);
}

// A window manager is asked for a frame before mapping only where its answer
// is the frame it draws. fluxbox lists the request, but 1.3.5 never answers
// (the first window would wait for it) and 1.3.7 answers with a resizable
// window's frame, not the game's: the game must not ask it at all. openbox,
// metacity and xfwm4 answer truly and are asked.
TEST_F(WindowManagerTest, TheGameAsksForItsFrameOnlyWhereTheAnswerIsTheFrame)
{
    const auto client = static_cast<Window>(window.winId());
    ASSERT_TRUE(Managed(client));
    const std::vector<Window> &asked = frameRequests->Asked();
    const bool gameAsked = std::find(asked.begin(), asked.end(), client) != asked.end();
    const QString wm = qEnvironmentVariable("KOSTICKOVNA_WM");
    std::cout << "frame requests under " << wm.toStdString() << " so far: " << asked.size()
              << (gameAsked ? ", this game window's among them" : "") << "\n";
    if (wm == QLatin1String("fluxbox")) {
        EXPECT_TRUE(asked.empty()) << "fluxbox was asked for a frame " << asked.size()
                                   << " times; its answers are not the frames it draws";
    } else if (wm == QLatin1String("openbox") || wm == QLatin1String("metacity")
               || wm == QLatin1String("xfwm4")) {
        EXPECT_TRUE(gameAsked) << wm.toStdString() << " was not asked for the game's frame";
    }
}

class BoxTest : public WindowManagerTest, public ::testing::WithParamInterface<Box> {
protected:
    // Moves the game so that its frame's corner stands at `corner`, as a
    // player may drag it, and waits until the window manager has put it there
    // and the toolkit has heard of it, as it has long before a box opens.
    ::testing::AssertionResult DragGameTo(Window client, const QPoint &corner)
    {
        const QMargins extents = x.Extents(client).value_or(QMargins());
        window.setGeometry(QRect(corner + QPoint(extents.left(), extents.top()), window.size()));
        const bool there = QTest::qWaitFor(
            [&] {
                x.Drain();
                return x.FrameOf(client).topLeft() == corner
                    && window.frameGeometry() == x.FrameOf(client);
            },
            kTimeoutMs);
        if (there)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "the frame stands at " << Describe(x.FrameOf(client)) << ", not at "
            << ::testing::PrintToString(corner) << "; the toolkit has it at "
            << Describe(window.frameGeometry());
    }

    // The box of this test's parameter, opened over the game and closed once
    // its frame is read.
    struct OpenedBox {
        ::testing::AssertionResult managed = ::testing::AssertionFailure() << "no modal box opened";
        QRect frame;
        ::testing::AssertionResult stays = ::testing::AssertionSuccess();
    };
    OpenedBox OpenBox()
    {
        OpenedBox opened;
        WhenModalShown([&](QWidget *modal) {
            const auto box = static_cast<Window>(modal->winId());
            opened.managed = Managed(box);
            if (opened.managed && QTest::qWaitForWindowExposed(modal)) {
                QCoreApplication::processEvents();
                ToolkitRoundTrip();
                opened.frame = x.FrameOf(box);
                opened.stays = NoJump(box, GetParam().name);
            }
            modal->close();
        });
        GetParam().open(window);
        return opened;
    }
};

TEST_P(BoxTest, AppearsCentredOverTheGamesFrameWhereverThePlayerMovedIt)
{
    const auto client = static_cast<Window>(window.winId());
    ASSERT_TRUE(Managed(client));
    // Off the screen's centre.
    const QRect area = x.WorkArea();
    ASSERT_TRUE(DragGameTo(client, area.topLeft() + QPoint(area.width() / 8, area.height() / 6)));
    const QRect game = x.FrameOf(client);

    const OpenedBox box = OpenBox();
    ASSERT_TRUE(box.managed);
    std::cout << GetParam().name << " frame " << Describe(box.frame) << " over game frame "
              << Describe(game) << ", centre offset " << DoubledOffset(box.frame, game).x() / 2.0
              << ", " << DoubledOffset(box.frame, game).y() / 2.0 << "\n";
    EXPECT_TRUE(CentredOn(box.frame, game));
    EXPECT_TRUE(box.stays);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxTest, ::testing::ValuesIn(kGameBoxes), BoxName);

// Dragged into the work area's top-left corner, beside the panels: a box
// wider than the game, centred over it, would reach past the work area's
// edge; it is kept inside the work area, not merely on the screen.
TEST_P(BoxTest, StaysInsideTheWorkAreaOverAGameDraggedIntoItsCorner)
{
    const auto client = static_cast<Window>(window.winId());
    ASSERT_TRUE(Managed(client));
    const QRect area = x.WorkArea();
    ASSERT_TRUE(area.isValid()) << "the window manager sets no work area";
    ASSERT_TRUE(DragGameTo(client, area.topLeft()));

    const OpenedBox box = OpenBox();
    ASSERT_TRUE(box.managed);
    EXPECT_TRUE(area.contains(box.frame))
        << GetParam().name << " frame " << Describe(box.frame) << " reaches out of the work area "
        << Describe(area) << " over the game's frame " << Describe(x.FrameOf(client));
}

// _NET_WM_ICON: each image's width and height, then its pixels as ARGB.
struct IconImage {
    int width;
    int height;
    QImage image;
};

std::vector<IconImage> WindowManagerIcons(const XServer &x, Window window)
{
    const std::vector<long> data = x.Cardinals(window, "_NET_WM_ICON");
    std::vector<IconImage> icons;
    std::size_t at = 0;
    while (at + 2 <= data.size()) {
        const int width = static_cast<int>(data[at]);
        const int height = static_cast<int>(data[at + 1]);
        at += 2;
        const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (width <= 0 || height <= 0 || at + pixels > data.size())
            break;
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x0 = 0; x0 < width; ++x0)
                image.setPixel(x0, y, static_cast<QRgb>(data[at++]));
        icons.push_back({width, height, image});
    }
    return icons;
}

TEST_F(WindowManagerTest, TheWindowManagerGetsEveryDrawnIconSizeOnce)
{
    const auto client = static_cast<Window>(window.winId());
    ASSERT_TRUE(Managed(client));
    // Every size follows the first frame.
    // A time-out shows in the check after it, which prints what differs.
    (void)QTest::qWaitFor([&] { return WindowManagerIcons(x, client).size() >= 8; }, kTimeoutMs);
    const std::vector<IconImage> icons = WindowManagerIcons(x, client);
    std::vector<int> sides;
    for (const IconImage &icon : icons) {
        EXPECT_EQ(icon.width, icon.height);
        sides.push_back(icon.width);
    }
    std::sort(sides.begin(), sides.end());
    std::cout << "_NET_WM_ICON sizes:";
    for (int side : sides)
        std::cout << " " << side;
    std::cout << "\n";
    EXPECT_EQ(sides, (std::vector<int>{16, 22, 24, 32, 48, 64, 128, 256}));

    // The two sizes the game has always drawn are unchanged.
    for (const auto &[side, picture] :
         {std::pair{32, ":/icon.png"}, std::pair{64, ":/icon@2x.png"}}) {
        SCOPED_TRACE(side);
        const auto icon =
            std::find_if(icons.begin(), icons.end(),
                         [side = side](const IconImage &i) { return i.width == side; });
        ASSERT_NE(icon, icons.end());
        EXPECT_TRUE(PicturesMatch(icon->image, QImage(QString::fromLatin1(picture))));
    }
}

}  // namespace
}  // namespace kostickovna::testing

namespace {

// Whether a window manager has announced itself (_NET_SUPPORTING_WM_CHECK
// and _NET_SUPPORTED set), and whether it lists _NET_REQUEST_FRAME_EXTENTS.
struct Announced {
    bool announced = false;
    bool listsRequest = false;
};

Announced WindowManagerAnnounced(Display *display)
{
    const Window root = DefaultRootWindow(display);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    XGetWindowProperty(display, root, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", 0), 0, 1, 0,
                       XA_WINDOW, &type, &format, &count, &after, &data);
    const bool checked = data && count == 1;
    if (data)
        XFree(data);
    data = nullptr;
    if (!checked)
        return {};
    XGetWindowProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", 0), 0, 1 << 16, 0,
                       XA_ATOM, &type, &format, &count, &after, &data);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", 0);
    const auto *atoms = reinterpret_cast<const Atom *>(data);
    Announced result;
    result.announced = data && count > 0;
    result.listsRequest =
        result.announced && std::find(atoms, atoms + count, request) != atoms + count;
    if (data)
        XFree(data);
    return result;
}

// How long a window manager that has announced itself may take to answer
// the frame request before it counts as one that never answers (fluxbox
// lists the request and ignores it).
constexpr int kAnswerGraceMs = 2000;

// Waits, for at most `seconds`, until a window manager manages the display
// far enough to tell a new window its frame (_NET_REQUEST_FRAME_EXTENTS),
// which is what the game asks first, or has announced itself and does not
// answer that request.
bool WindowManagerRunning(int seconds)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", 0);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", 0);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(display, probe, PropertyChangeMask);
    // Asked again on every change on the root window while the window
    // manager sets itself up, and every fifth of a second.
    XSelectInput(display, root, PropertyChangeMask);
    const auto ask = [&] {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = probe;
        message.xclient.message_type = request;
        message.xclient.format = 32;
        XSendEvent(display, root, 0, SubstructureNotifyMask | SubstructureRedirectMask, &message);
        XFlush(display);
    };
    QDeadlineTimer deadline(seconds * 1000);
    bool answered = false;
    ask();
    // Once announced, a window manager that does not answer soon never will.
    std::optional<QDeadlineTimer> grace;
    while (!answered && !deadline.hasExpired()) {
        const Announced announced = WindowManagerAnnounced(display);
        if (announced.announced && !announced.listsRequest)
            break;
        if (announced.announced && !grace)
            grace = QDeadlineTimer(kAnswerGraceMs);
        if (grace && grace->hasExpired())
            break;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        if (XPending(display) == 0 && poll(&fd, 1, 200) == 0)
            ask();
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != PropertyNotify)
                continue;
            if (event.xproperty.window == probe && event.xproperty.atom == extents)
                answered = true;
            else if (event.xproperty.window == root)
                ask();
        }
    }
    const bool running = answered || WindowManagerAnnounced(display).announced;
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    return running;
}

// A panel along the top or the left edge of the screen, `thickness` pixels
// across, that the window manager keeps free (_NET_WM_STRUT_PARTIAL), so the
// work area is not the whole screen; waits until the window manager has
// moved the work area's edge. The panel lasts as long as `display` stays
// open.
enum class Edge { Top, Left };

bool Panel(Display *display, Edge edge, int thickness, int seconds)
{
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    XSelectInput(display, root, PropertyChangeMask);
    const bool top = edge == Edge::Top;
    const Window panel =
        XCreateSimpleWindow(display, root, 0, 0, static_cast<unsigned>(top ? width : thickness),
                            static_cast<unsigned>(top ? thickness : height), 0, 0, 0);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", 0);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_WINDOW_TYPE", 0), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(&dock), 1);
    // Left, right, top, bottom, then the start and end of each edge's strip.
    const std::array<long, 12> strut = top
        ? std::array<long, 12>{0, 0, thickness, 0, 0, 0, 0, 0, 0, width - 1, 0, 0}
        : std::array<long, 12>{thickness, 0, 0, 0, 0, height - 1, 0, 0, 0, 0, 0, 0};
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", 0), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char *>(strut.data()),
                    static_cast<int>(strut.size()));
    // The older _NET_WM_STRUT too, as panels set it: fluxbox reads only that.
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT", 0), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(strut.data()), 4);
    XMapWindow(display, panel);
    XFlush(display);
    const Atom workArea = XInternAtom(display, "_NET_WORKAREA", 0);
    const auto moved = [&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        XGetWindowProperty(display, root, workArea, 0, 4, 0, XA_CARDINAL, &type, &format, &count,
                           &after, &data);
        const bool done =
            data && count == 4 && reinterpret_cast<const long *>(data)[top ? 1 : 0] == thickness;
        if (data)
            XFree(data);
        return done;
    };
    QDeadlineTimer deadline(seconds * 1000);
    while (!moved()) {
        if (deadline.hasExpired())
            return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        if (XPending(display) == 0)
            poll(&fd, 1, static_cast<int>(deadline.remainingTime()));
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (!WindowManagerRunning(20)) {
        std::cerr << "no window manager announced itself on the display within 20 s\n";
        return 1;
    }
    // --top-panel=N, --left-panel=N: the work area starts N pixels down, or
    // N pixels right, past a panel.
    Display *panelDisplay = nullptr;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        const bool top = argument.startsWith("--top-panel=");
        if (!top && !argument.startsWith("--left-panel="))
            continue;
        if (!panelDisplay)
            panelDisplay = XOpenDisplay(nullptr);
        const int thickness = argument.mid(argument.indexOf('=') + 1).toInt();
        if (!panelDisplay || !Panel(panelDisplay, top ? Edge::Top : Edge::Left, thickness, 20)) {
            std::cerr << "the window manager did not make room for a panel within 20 s\n";
            return 1;
        }
    }
    // Open before the game makes its first window.
    kostickovna::testing::FrameRequests requests;
    kostickovna::testing::frameRequests = &requests;
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::cerr << "wm_tests runs on X11 only; start it through tests/wm/wm-session\n";
        return 1;
    }
    const int status = RUN_ALL_TESTS();
    if (panelDisplay)
        XCloseDisplay(panelDisplay);
    return status;
}
