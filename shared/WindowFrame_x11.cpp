// Frame extents asked of an X11 window manager before mapping, ICCCM's
// CenterGravity where it will not tell, and the watch over a window's first
// place, all over Qt's own xcb connection.
#include "WindowFrame.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace WindowFrame {

namespace {

// How long a window waits for a window manager that offered to tell its
// frame; one that answers at all does so within milliseconds, unless the
// machine is very busy.
constexpr int kAnswerTimeoutMs = 500;

// The dynamic property that marks a window whose frame was asked for: true
// when the window manager was asked, false when it would not tell. A window
// is asked once before it is shown.
constexpr char kAskedProperty[] = "_kostickovna_frame_asked";

// The dynamic property that marks a window mapped while the server is held.
constexpr char kHeldProperty[] = "_kostickovna_server_held";

// The name of the watch over a window's first place.
constexpr char kWatchName[] = "_kostickovna_placement_watch";

// ICCCM's WM_NORMAL_HINTS: 18 words, the flags first and win_gravity last.
constexpr uint32_t kWinGravityFlag = 1U << 9;
constexpr std::size_t kHintWords = 18;
constexpr std::size_t kGravityWord = 17;
constexpr uint32_t kCenterGravity = 5;

// Set once a window manager that offered to tell a frame let the time run
// out, or told none: later windows do not ask it again.
bool silentWindowManager = false;

struct X11 {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t request = XCB_NONE;
    xcb_atom_t extents = XCB_NONE;
    xcb_atom_t supported = XCB_NONE;
    xcb_atom_t check = XCB_NONE;
    xcb_atom_t name = XCB_NONE;
};

// The display's connection and the atoms used here, or nothing off X11.
const X11 *X11Display()
{
    // Only the xcb platform; the offscreen one may offer the interface too.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!native || !native->connection())
        return nullptr;
    static const X11 x11 = [native] {
        X11 x;
        x.connection = native->connection();
        x.root = xcb_setup_roots_iterator(xcb_get_setup(x.connection)).data->root;
        const std::array<const char *, 5> names = {
            "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "_NET_SUPPORTED",
            "_NET_SUPPORTING_WM_CHECK",   "_NET_WM_NAME",
        };
        std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
        for (std::size_t i = 0; i < names.size(); ++i)
            cookies[i] =
                xcb_intern_atom(x.connection, 0, static_cast<uint16_t>(strlen(names[i])), names[i]);
        std::array<xcb_atom_t *, names.size()> atoms = {&x.request, &x.extents, &x.supported,
                                                        &x.check, &x.name};
        for (std::size_t i = 0; i < names.size(); ++i) {
            xcb_intern_atom_reply_t *reply =
                xcb_intern_atom_reply(x.connection, cookies[i], nullptr);
            if (reply)
                *atoms[i] = reply->atom;
            free(reply);
        }
        return x;
    }();
    return &x11;
}

// The name the window manager gives itself (_NET_WM_NAME) on its
// _NET_SUPPORTING_WM_CHECK window `check`.
QByteArray WindowManagerName(const X11 &x11, xcb_window_t check)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        x11.connection,
        xcb_get_property(x11.connection, 0, check, x11.name, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr);
    QByteArray name;
    if (reply && reply->format == 8)
        name = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                          xcb_get_property_value_length(reply));
    free(reply);
    return name;
}

// True when the running window manager lists _NET_REQUEST_FRAME_EXTENTS
// among what it supports and its answer is the frame it draws.
bool WindowManagerTells(const X11 &x11)
{
    // Both asked before either answer is read: one round trip, and the only
    // one where no window manager tells.
    const xcb_get_property_cookie_t checkCookie =
        xcb_get_property(x11.connection, 0, x11.root, x11.check, XCB_ATOM_WINDOW, 0, 1);
    const xcb_get_property_cookie_t supportedCookie =
        xcb_get_property(x11.connection, 0, x11.root, x11.supported, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(x11.connection, checkCookie, nullptr);
    xcb_window_t check = XCB_NONE;
    if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) == 4)
        check = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    free(reply);
    reply = xcb_get_property_reply(x11.connection, supportedCookie, nullptr);
    bool tells = false;
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        tells = std::find(atoms, atoms + count, x11.request) != atoms + count;
    }
    free(reply);
    // fluxbox (from 1.3.7 on; 1.3.5 never answers) answers with the frame of
    // a resizable window, a 4-pixel handle along the bottom, whatever the
    // window: the game's fixed-size frame has a 1-pixel border there, and a
    // frame placed by the answer sits 1.5 pixels high. Nothing tells that
    // before the window is mapped, so fluxbox is not asked: it centres the
    // frame it draws by CenterGravity, as it did before it answered.
    return tells && (check == XCB_NONE || WindowManagerName(x11, check) != "Fluxbox");
}

// The _NET_FRAME_EXTENTS the window manager set on `window`, if any.
std::optional<QMargins> ReadExtents(const X11 &x11, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(x11.connection, 0, window, x11.extents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(x11.connection, cookie, nullptr);
    std::optional<QMargins> extents;
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32
        && xcb_get_property_value_length(reply) == 16) {
        // Left, right, top, bottom.
        const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        extents = QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                           static_cast<int>(value[1]), static_cast<int>(value[3]));
    }
    free(reply);
    return extents;
}

// Ends a wait once the window manager has set a window's frame extents.
class ExtentsWatch : public QAbstractNativeEventFilter {
public:
    ExtentsWatch(const X11 &x11, xcb_window_t window, QEventLoop &loop)
        : x11_(x11), window_(window), loop_(loop)
    {}
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
        if (property->window == window_ && property->atom == x11_.extents) {
            answered = true;
            loop_.quit();
        }
        return false;
    }
    bool answered = false;

private:
    const X11 &x11_;
    xcb_window_t window_;
    QEventLoop &loop_;
};

}  // namespace

void Request(QWidget *window)
{
    const X11 *x11 = X11Display();
    if (!x11 || !window->isWindow())
        return;
    const bool tells = !silentWindowManager && WindowManagerTells(*x11);
    window->setProperty(kAskedProperty, tells);
    if (!tells)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = x11->request;
    xcb_send_event(x11->connection, 0, x11->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(x11->connection);
}

std::optional<QMargins> Extents(QWidget *window)
{
    const X11 *x11 = X11Display();
    if (!x11)
        return std::nullopt;
    if (!window->property(kAskedProperty).isValid())
        Request(window);
    if (!window->property(kAskedProperty).toBool()) {
        // A window shown again asks again.
        window->setProperty(kAskedProperty, QVariant());
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The answer may be in already; otherwise it comes as a property change.
    // Input waits until the window is placed.
    std::optional<QMargins> extents = ReadExtents(*x11, id);
    if (!extents) {
        QEventLoop loop;
        ExtentsWatch watch(*x11, id, loop);
        QAbstractEventDispatcher::instance()->installNativeEventFilter(&watch);
        QTimer::singleShot(kAnswerTimeoutMs, &loop, &QEventLoop::quit);
        // The property may have changed between the read and the filter.
        extents = ReadExtents(*x11, id);
        if (!extents) {
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            if (watch.answered)
                extents = ReadExtents(*x11, id);
        }
        QAbstractEventDispatcher::instance()->removeNativeEventFilter(&watch);
    }
    // No frame at all is no answer for a window that gets one: mutter 48
    // draws its frames in a client of its own and answers with zeros before
    // that client has made the frame; the real extents follow the mapping.
    // Where a window manager truly draws no frame, placing without one
    // comes to the same.
    if (extents && extents->isNull())
        extents.reset();
    // Later windows do not wait for a window manager that has not told.
    silentWindowManager = !extents;
    return extents;
}

namespace {

// Where the window manager decorates a window only after placing it, it
// keeps the frame's corner where the client area was asked to be, and the
// borders push the client area down and right: KWin on Xwayland does so in
// about half of all starts, the title bar's height low. Once the window
// manager has taken the window, each change of its frame or place is
// checked, until the frame is seen where it belongs or the player first uses
// the window. A frame found at that corner is placed again by the borders it
// now has; one found anywhere else is left there: moved by the player or the
// window manager, or caught between the window manager's changes of its
// borders and of its place, which the next change completes.
class PlacementWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    PlacementWatch(QWidget *window, const QRect &area, const QRect &bounds)
        : QObject(window), window_(window), area_(area), bounds_(bounds),
          asked_(window->geometry().topLeft())
    {}
    ~PlacementWatch() override
    {
        if (auto *dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->removeNativeEventFilter(this);
    }
    PlacementWatch(const PlacementWatch &) = delete;
    PlacementWatch &operator=(const PlacementWatch &) = delete;

    // Once the window is mapped.
    void Start(const X11 &x11)
    {
        x11_ = &x11;
        id_ = static_cast<xcb_window_t>(window_->winId());
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            x11.connection, xcb_intern_atom(x11.connection, 0, 8, "WM_STATE"), nullptr);
        if (reply)
            state_ = reply->atom;
        free(reply);
        window_->installEventFilter(this);
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
        Schedule();
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY:
            if (static_cast<const xcb_configure_notify_event_t *>(message)->window == id_)
                Schedule();
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
            if (property->window == id_
                && (property->atom == x11_->extents || property->atom == state_))
                Schedule();
            break;
        }
        default: break;
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Hide:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress: deleteLater(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Checked once the toolkit has read the event too, so that the window's
    // own idea of its place is current when it is moved.
    void Schedule()
    {
        if (!scheduled_) {
            scheduled_ = true;
            QTimer::singleShot(0, this, &PlacementWatch::Check);
        }
    }

    void Check()
    {
        scheduled_ = false;
        // Not yet taken by the window manager (ICCCM's WM_STATE), or its
        // frame not yet told: the next change tells more.
        const std::optional<QMargins> extents = ReadExtents(*x11_, id_);
        if (!Managed() || !extents || extents->isNull())
            return;
        xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
            x11_->connection, xcb_translate_coordinates(x11_->connection, id_, x11_->root, 0, 0),
            nullptr);
        if (!reply)
            return;
        const qreal scale = window_->devicePixelRatio();
        const QPoint client(qRound(reply->dst_x / scale), qRound(reply->dst_y / scale));
        free(reply);
        const QMargins border = ScaledToWindow(window_, *extents);
        const QPoint corner = client - QPoint(border.left(), border.top());
        const QPoint wanted = CentredClientPosition(area_, window_->size(), border, bounds_)
            - QPoint(border.left(), border.top());
        const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 1; };
        if (!near(corner, wanted) && !near(corner, asked_))
            return;
        if (near(corner, wanted) || ++placings_ > kMostPlacings) {
            deleteLater();
            return;
        }
        Place(window_, *extents, area_, bounds_);
        asked_ = window_->geometry().topLeft();
    }

    bool Managed() const
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            x11_->connection, xcb_get_property(x11_->connection, 0, id_, state_, state_, 0, 1),
            nullptr);
        const bool managed = reply && reply->type == state_ && reply->value_len > 0;
        free(reply);
        return managed;
    }

    // A window manager that keeps undoing the place is left to it.
    static constexpr int kMostPlacings = 2;
    QWidget *window_;
    QRect area_;
    QRect bounds_;
    // Where the client area was last asked to be.
    QPoint asked_;
    const X11 *x11_ = nullptr;
    xcb_window_t id_ = XCB_NONE;
    xcb_atom_t state_ = XCB_NONE;
    bool scheduled_ = false;
    int placings_ = 0;
};

}  // namespace

void WatchPlacement(QWidget *window, const QRect &area, const QRect &bounds)
{
    if (!X11Display() || !window->isWindow())
        return;
    auto *watch = new PlacementWatch(window, area, bounds);
    watch->setObjectName(QLatin1String(kWatchName));
}

bool CentreByGravity(QWidget *window, const QRect &area)
{
    const X11 *x11 = X11Display();
    if (!x11 || !window->isWindow())
        return false;
    GiveNativeWindowItsSize(window);
    window->setGeometry(
        QRect(CentredClientPosition(area, window->size(), QMargins(), area), window->size()));
    // The toolkit writes its own gravity with the mapping; the window
    // manager must not see the window before it is corrected.
    xcb_grab_server(x11->connection);
    window->setProperty(kHeldProperty, true);
    return true;
}

void FinishCentring(QWidget *window)
{
    const X11 *x11 = X11Display();
    if (!x11)
        return;
    if (auto *watch =
            window->findChild<QObject *>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly);
        watch && !watch->property(kWatchName).isValid()) {
        watch->setProperty(kWatchName, true);
        static_cast<PlacementWatch *>(watch)->Start(*x11);
    }
    if (!window->property(kHeldProperty).toBool())
        return;
    window->setProperty(kHeldProperty, QVariant());
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        x11->connection, 0, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, kHintWords);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(x11->connection, cookie, nullptr);
    std::array<uint32_t, kHintWords> hints{};
    if (reply && reply->format == 32) {
        const auto count = std::min<std::size_t>(
            kHintWords, static_cast<std::size_t>(xcb_get_property_value_length(reply)) / 4);
        std::copy_n(static_cast<const uint32_t *>(xcb_get_property_value(reply)), count,
                    hints.begin());
    }
    free(reply);
    hints[0] |= kWinGravityFlag;
    hints[kGravityWord] = kCenterGravity;
    xcb_change_property(x11->connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, kHintWords, hints.data());
    xcb_ungrab_server(x11->connection);
    xcb_flush(x11->connection);
}

std::optional<QMargins> ShownExtents(const QWidget *window)
{
    const X11 *x11 = X11Display();
    if (!x11)
        return std::nullopt;
    return ReadExtents(*x11, static_cast<xcb_window_t>(window->winId()));
}

}  // namespace WindowFrame
