// The game on a Wayland compositor's own session (compositor-session starts
// mutter or KWin with Xwayland), natively or through Xwayland as
// QT_QPA_PLATFORM says: where the frames the player sees stand, their
// buttons, and the scale the game draws at. Every position comes from
// outside the game: KWin's scripting interface, Xwayland's windows and
// mutter's properties on them, or mutter's output on the screen of the
// X server it is nested in.
#include "AboutInfo.h"
#include "GameBoxes.h"
#include "GameWindow.h"
#include "WindowFrame.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryFile>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

// After Qt's headers, like Xlib itself: its macros clash with them.
#include "XProperty.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#undef None
#undef Bool
#undef Status

namespace kostickovna::testing {
namespace {

constexpr int kTimeoutMs = 10000;

// How far a frame may differ from its former size once a maximised state is
// refused, in logical pixels.
constexpr double kFrameSlack = 8;

QString Compositor()
{
    return qEnvironmentVariable("KOSTICKOVNA_COMPOSITOR");
}

double OutputScale()
{
    return qEnvironmentVariable("KOSTICKOVNA_SCALE", QStringLiteral("1")).toDouble();
}

bool Native()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

// What `read` gives once two reads in a row are `same` (a frame or a screen
// that has settled), or an empty value when it never settles.
template <typename Read, typename Same> auto Settled(Read read, Same same) -> decltype(read())
{
    decltype(read()) last{};
    decltype(read()) found{};
    (void)QTest::qWaitFor(
        [&] {
            auto now = read();
            if (same(now, last)) {
                found = std::move(now);
                return true;
            }
            last = std::move(now);
            return false;
        },
        kTimeoutMs);
    return found;
}

// What the compositor shows of one window, in the output's logical pixels.
struct Shown {
    QRectF frame;
    // The work area of the output the window is on.
    QRectF area;
    // What the frame offers, where the compositor says.
    std::optional<bool> maximizable;
    std::optional<bool> resizable;
    // False where the frame's place on the output is not known.
    bool placed = true;
};

std::string Describe(const QRectF &r)
{
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

QPointF CentreOffset(const QRectF &inner, const QRectF &outer)
{
    return inner.center() - outer.center();
}

::testing::AssertionResult CentredOn(const QRectF &inner, const QRectF &outer)
{
    const QPointF offset = CentreOffset(inner, outer);
    if (!inner.isEmpty() && !outer.isEmpty() && std::abs(offset.x()) <= 1.0
        && std::abs(offset.y()) <= 1.0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "frame " << Describe(inner) << " is off the centre of " << Describe(outer) << " by "
        << offset.x() << ", " << offset.y() << " px";
}

// Where a window stands, read from one source. Each reads it once the
// compositor shows the window at its size: Frame() returns nothing until
// then.
class Source {
public:
    virtual ~Source() = default;
    // Called before `window` is first shown.
    virtual void Before(QWidget *window) { (void)window; }
    virtual std::optional<Shown> Frame(QWidget *window) = 0;
    // Called once the window is hidden: returns once the screen no longer
    // shows it, so the next window is seen alone.
    virtual bool Gone() { return true; }
    // Where the source reads from, for the printed table.
    virtual const char *Name() const = 0;
};

// KWin: its scripting interface lists every window with its frame, and
// whether the frame offers maximising and resizing. A script loaded over
// D-Bus calls back with the list as JSON.
class KWinScripting : public Source, private QDBusVirtualObject {
public:
    KWinScripting()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        ready_ = bus.registerService(QString::fromLatin1(kService))
            && bus.registerVirtualObject(QStringLiteral("/"), this);
        script_.setFileTemplate(QDir::tempPath() + QStringLiteral("/kwin-script-XXXXXX.js"));
        if (ready_ && script_.open()) {
            script_.write(R"(
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
var out = [];
for (var i = 0; i < windows.length; ++i) {
    var w = windows[i];
    var f = w.frameGeometry;
    var a = workspace.clientArea(KWin.MaximizeArea, w);
    out.push({caption: w.caption, x: f.x, y: f.y, width: f.width, height: f.height,
              areaX: a.x, areaY: a.y, areaWidth: a.width, areaHeight: a.height,
              maximizable: w.maximizable, resizeable: w.resizeable});
}
callDBus("org.kostickovna.CompositorTest", "/", "org.kostickovna.CompositorTest", "Report",
         JSON.stringify(out));
)");
            script_.flush();
        }
    }
    ~KWinScripting() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QStringLiteral("/"));
        bus.unregisterService(QString::fromLatin1(kService));
    }

    const char *Name() const override { return "KWin's scripting"; }

    std::optional<Shown> Frame(QWidget *window) override
    {
        const QString caption = window->windowTitle();
        const QSize client = window->size();
        // The frame stands once two reports in a row agree.
        std::optional<Shown> last;
        std::optional<Shown> found;
        (void)QTest::qWaitFor(
            [&] {
                const std::optional<Shown> now = Query(caption);
                const bool full = now && now->frame.width() >= client.width()
                    && now->frame.height() >= client.height();
                if (full && last && last->frame == now->frame) {
                    found = now;
                    return true;
                }
                last = full ? now : std::nullopt;
                return false;
            },
            kTimeoutMs);
        return found;
    }

private:
    static constexpr char kService[] = "org.kostickovna.CompositorTest";

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() != QLatin1String("Report") || message.arguments().isEmpty())
            return false;
        const QByteArray json = message.arguments().constFirst().toString().toUtf8();
        report_ = QJsonDocument::fromJson(json).array();
        reported_ = true;
        connection.send(message.createReply());
        return true;
    }

    // Runs the script once and returns the window of that caption.
    std::optional<Shown> Query(const QString &caption)
    {
        if (!ready_)
            return std::nullopt;
        QDBusInterface scripting(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                 QStringLiteral("org.kde.kwin.Scripting"));
        const QString plugin = QStringLiteral("kostickovna-%1").arg(++runs_);
        const QDBusReply<int> id =
            scripting.call(QStringLiteral("loadScript"), script_.fileName(), plugin);
        if (!id.isValid() || id.value() < 0)
            return std::nullopt;
        reported_ = false;
        // KWin 5 names a script's object by its number alone; KWin 6 under
        // /Scripting.
        for (const QString &path : {QStringLiteral("/Scripting/Script%1").arg(id.value()),
                                    QStringLiteral("/%1").arg(id.value())}) {
            QDBusInterface script(QStringLiteral("org.kde.KWin"), path,
                                  QStringLiteral("org.kde.kwin.Script"));
            if (script.call(QStringLiteral("run")).type() != QDBusMessage::ErrorMessage)
                break;
        }
        (void)(void)QTest::qWaitFor([&] { return reported_; }, kTimeoutMs);
        scripting.call(QStringLiteral("unloadScript"), plugin);
        for (const QJsonValue &value : std::as_const(report_)) {
            const QJsonObject w = value.toObject();
            if (w[QStringLiteral("caption")].toString() != caption)
                continue;
            const auto at = [&w](const char *name) { return w[QLatin1String(name)].toDouble(); };
            return Shown{QRectF(at("x"), at("y"), at("width"), at("height")),
                         QRectF(at("areaX"), at("areaY"), at("areaWidth"), at("areaHeight")),
                         w[QStringLiteral("maximizable")].toBool(),
                         w[QStringLiteral("resizeable")].toBool()};
        }
        return std::nullopt;
    }

    bool ready_ = false;
    bool reported_ = false;
    int runs_ = 0;
    QJsonArray report_;
    QTemporaryFile script_;
};

// A window of the game's on Xwayland: its frame is the client area grown by
// the _NET_FRAME_EXTENTS the window manager set, and the actions the window
// manager allows (_NET_WM_ALLOWED_ACTIONS) are the buttons its frame shows.
class XwaylandWindows : public Source {
public:
    XwaylandWindows() : display_(XOpenDisplay(nullptr)) {}
    ~XwaylandWindows() override
    {
        if (display_)
            XCloseDisplay(display_);
    }
    XwaylandWindows(const XwaylandWindows &) = delete;
    XwaylandWindows &operator=(const XwaylandWindows &) = delete;

    const char *Name() const override { return "Xwayland"; }

    std::optional<Shown> Frame(QWidget *window) override
    {
        if (!display_)
            return std::nullopt;
        const auto client = static_cast<Window>(window->winId());
        return Settled(
            [&] {
                XSync(display_, 0);
                return Read(client);
            },
            [](const std::optional<Shown> &now, const std::optional<Shown> &last) {
                return now && last && now->frame == last->frame;
            });
    }

private:
    std::vector<long> Longs(Window window, const char *name, Atom type) const
    {
        return XProperty32(display_, window, name, type);
    }

    std::optional<Shown> Read(Window client) const
    {
        XWindowAttributes attributes;
        int x = 0;
        int y = 0;
        Window child = 0;
        const Window root = DefaultRootWindow(display_);
        if (XGetWindowAttributes(display_, client, &attributes) == 0
            || attributes.map_state != IsViewable
            || XTranslateCoordinates(display_, client, root, 0, 0, &x, &y, &child) == 0)
            return std::nullopt;
        const std::vector<long> e = Longs(client, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        const std::vector<long> area = Longs(root, "_NET_WORKAREA", XA_CARDINAL);
        if (e.size() != 4 || area.size() < 4)
            return std::nullopt;
        // Where X11 programs scale themselves, Xwayland's screen counts
        // device pixels (mutter 49 and later): back to logical ones.
        const double k =
            qEnvironmentVariable("KOSTICKOVNA_XWAYLAND_SCALE", QStringLiteral("1")).toDouble();
        Shown shown;
        shown.frame = QRectF((x - e[0]) / k, (y - e[2]) / k, (attributes.width + e[0] + e[1]) / k,
                             (attributes.height + e[2] + e[3]) / k);
        shown.area = QRectF(area[0] / k, area[1] / k, area[2] / k, area[3] / k);
        const std::vector<long> actions = Longs(client, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM);
        if (!actions.empty()) {
            const auto allows = [&](const char *name) {
                const auto atom = static_cast<long>(XInternAtom(display_, name, 0));
                return std::find(actions.begin(), actions.end(), atom) != actions.end();
            };
            shown.maximizable =
                allows("_NET_WM_ACTION_MAXIMIZE_HORZ") || allows("_NET_WM_ACTION_MAXIMIZE_VERT");
            shown.resizable = allows("_NET_WM_ACTION_RESIZE");
        }
        return shown;
    }

    Display *display_;
};

// mutter nested in an X server: the X server's screen shows mutter's output.
// The game's frame is what changed on the empty desktop, less the shadows it
// casts (each a darker shade of what lies under it); a box's is where the
// box's own pixels stand, grown by the decoration the toolkit draws.
class NestedOutput : public Source {
public:
    NestedOutput()
    {
        const QByteArray name = qgetenv("KOSTICKOVNA_SCREEN");
        connection_ = xcb_connect(name.constData(), nullptr);
        if (xcb_connection_has_error(connection_) == 0)
            screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~NestedOutput() override { xcb_disconnect(connection_); }
    NestedOutput(const NestedOutput &) = delete;
    NestedOutput &operator=(const NestedOutput &) = delete;

    const char *Name() const override { return "screenshots"; }

    // The empty desktop, before any window of the game is shown.
    void Before(QWidget *window) override
    {
        if (window && empty_.isNull())
            empty_ = Stable();
    }

    std::optional<Shown> Frame(QWidget *window) override
    {
        const double scale = PixelsPerPoint();
        const QMargins m = window->windowHandle()->frameMargins();
        const QMargins margins(qRound(m.left() * scale), qRound(m.top() * scale),
                               qRound(m.right() * scale), qRound(m.bottom() * scale));
        const QSize expected = (QSizeF(window->frameGeometry().size()) * scale).toSize();
        QRect frame;
        bool shown = false;
        if (window == WindowFrame::MainWindow()) {
            // The game: what changed on the empty desktop, once it holds
            // the client area and two grabs in a row agree. Its decoration
            // may cast shadows, which the toolkit counts in its frame.
            const QSize client = (QSizeF(window->size()) * scale).toSize();
            QRect last;
            shown = QTest::qWaitFor(
                [&] {
                    frame = Changed(empty_, Grab());
                    const bool holds = frame.width() >= client.width()
                        && frame.height() >= client.height() && frame == last;
                    last = frame;
                    return holds;
                },
                kTimeoutMs);
        } else {
            // A box over the game, which turns inactive under it: where the
            // box's own pixels, as it draws them, stand on the screen.
            const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            shown = QTest::qWaitFor(
                [&] {
                    const std::optional<QPoint> at = Find(Grab(), drawn);
                    if (at)
                        frame = QRect(*at, drawn.size()).marginsAdded(margins);
                    return at.has_value();
                },
                kTimeoutMs);
        }
        if (!shown) {
            std::cout << "the screen shows " << Describe(QRectF(frame)) << " for a frame of "
                      << expected.width() << "x" << expected.height() << " pixels\n";
            return std::nullopt;
        }
        Shown found;
        found.frame = QRectF(frame.x() / scale, frame.y() / scale, frame.width() / scale,
                             frame.height() / scale);
        found.area = QRectF(0, 0, output_.width() / scale, output_.height() / scale);
        return found;
    }

    bool Gone() override
    {
        return empty_.isNull()
            || QTest::qWaitFor([&] { return Changed(empty_, Grab()).isEmpty(); }, kTimeoutMs);
    }

private:
    // The screen's pixels to one of the output's logical pixels: mutter's
    // nested window is as large as the output's logical size, whatever its
    // scale, and scales what it shows down to it.
    double PixelsPerPoint() const
    {
        const QByteArray size = qgetenv("KOSTICKOVNA_OUTPUT");
        const qsizetype x = size.indexOf('x');
        const double width = x > 0 ? size.left(x).toDouble() : output_.width();
        return output_.width() / width;
    }

    QImage Grab()
    {
        if (!screen_)
            return {};
        if (output_.isEmpty()) {
            // The nested compositor's window, the root's one child.
            xcb_query_tree_reply_t *tree = xcb_query_tree_reply(
                connection_, xcb_query_tree(connection_, screen_->root), nullptr);
            if (tree && xcb_query_tree_children_length(tree) > 0) {
                const xcb_window_t child = xcb_query_tree_children(tree)[0];
                xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
                    connection_, xcb_get_geometry(connection_, child), nullptr);
                if (geometry)
                    output_ = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
                free(geometry);
            }
            free(tree);
            if (output_.isEmpty())
                return {};
        }
        xcb_get_image_reply_t *reply = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root,
                          static_cast<int16_t>(output_.x()), static_cast<int16_t>(output_.y()),
                          static_cast<uint16_t>(output_.width()),
                          static_cast<uint16_t>(output_.height()), ~0U),
            nullptr);
        if (!reply)
            return {};
        QImage image(xcb_get_image_data(reply), output_.width(), output_.height(),
                     QImage::Format_RGB32);
        QImage copy = image.copy();
        free(reply);
        return copy;
    }

    // The screen once two grabs in a row agree.
    QImage Stable()
    {
        return Settled(
            [&] { return Grab(); },
            [](const QImage &now, const QImage &last) { return !last.isNull() && now == last; });
    }

    // Where `part` stands on `screen`, pixel for pixel.
    static std::optional<QPoint> Find(const QImage &screen, const QImage &part)
    {
        if (screen.isNull() || part.isNull() || part.width() > screen.width()
            || part.height() > screen.height())
            return std::nullopt;
        const auto row = [](const QImage &image, int y) {
            return reinterpret_cast<const QRgb *>(image.constScanLine(y));
        };
        const auto same = [](const QRgb *a, const QRgb *b, int count) {
            for (int i = 0; i < count; ++i)
                if ((a[i] & 0xffffff) != (b[i] & 0xffffff))
                    return false;
            return true;
        };
        for (int y = 0; y + part.height() <= screen.height(); ++y) {
            for (int x = 0; x + part.width() <= screen.width(); ++x) {
                if (!same(row(screen, y) + x, row(part, 0), part.width()))
                    continue;
                bool all = true;
                for (int py = 1; py < part.height() && all; ++py)
                    all = same(row(screen, y + py) + x, row(part, py), part.width());
                if (all)
                    return QPoint(x, y);
            }
        }
        return std::nullopt;
    }

    // A darker shade of what was there: a shadow, or unchanged.
    static bool Shade(QRgb now, QRgb was)
    {
        const int sumWas = qRed(was) + qGreen(was) + qBlue(was);
        const int sumNow = qRed(now) + qGreen(now) + qBlue(now);
        if (sumNow > sumWas + 3)
            return false;
        if (sumWas < 24)
            return sumNow < 24;
        const double k = static_cast<double>(sumNow) / sumWas;
        const auto near = [k](int now, int was) { return std::abs(now - k * was) <= 4; };
        return near(qRed(now), qRed(was)) && near(qGreen(now), qGreen(was))
            && near(qBlue(now), qBlue(was));
    }

    static QRect Changed(const QImage &before, const QImage &after)
    {
        if (before.isNull() || after.isNull() || before.size() != after.size())
            return {};
        int left = after.width();
        int top = after.height();
        int right = -1;
        int bottom = -1;
        for (int y = 0; y < after.height(); ++y) {
            const auto *now = reinterpret_cast<const QRgb *>(after.constScanLine(y));
            const auto *was = reinterpret_cast<const QRgb *>(before.constScanLine(y));
            for (int x = 0; x < after.width(); ++x) {
                if ((now[x] & 0xffffff) == (was[x] & 0xffffff) || Shade(now[x], was[x]))
                    continue;
                // mutter draws its pointer in the output's corner.
                if (x < kPointer && y < kPointer)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0)
            return {};
        return QRect(QPoint(left, top), QPoint(right, bottom));
    }

    static constexpr int kPointer = 64;
    xcb_connection_t *connection_ = nullptr;
    xcb_screen_t *screen_ = nullptr;
    QRect output_;
    QImage empty_;
};

// mutter headless (49 and later have no nested mode) shows its output
// nowhere a test can read it. Where a native window stands is mutter's
// choice there anyway; what the compositor tells the game is read from the
// game: its frame once exposed at its size, its screen's work area.
class GameOwnView : public Source {
public:
    const char *Name() const override { return "the game's own geometry"; }

    std::optional<Shown> Frame(QWidget *window) override
    {
        if (!QTest::qWaitForWindowExposed(window, kTimeoutMs) || !window->screen())
            return std::nullopt;
        return Shown{QRectF(window->frameGeometry()), QRectF(window->screen()->availableGeometry()),
                     std::nullopt, std::nullopt, false};
    }
};

std::unique_ptr<Source> MakeSource()
{
    if (Compositor() == QLatin1String("kwin"))
        return std::make_unique<KWinScripting>();
    if (Native()) {
        if (qEnvironmentVariableIsEmpty("KOSTICKOVNA_SCREEN"))
            return std::make_unique<GameOwnView>();
        return std::make_unique<NestedOutput>();
    }
    return std::make_unique<XwaylandWindows>();
}

// The row of the table this run adds to: compositor, path, scale.
std::string RunName()
{
    std::ostringstream out;
    out << Compositor().toStdString() << " " << (Native() ? "native" : "xwayland") << " scale "
        << OutputScale();
    return out.str();
}

void Print(const char *window, const Shown &shown, const QRectF &over)
{
    if (!shown.placed) {
        std::cout << "offset: " << RunName() << " " << window << " not measured (frame "
                  << shown.frame.width() << "x" << shown.frame.height() << ")\n";
        return;
    }
    const QPointF offset = CentreOffset(shown.frame, over);
    std::cout << "offset: " << RunName() << " " << window << " (" << offset.x() << ", "
              << offset.y() << ") frame " << Describe(shown.frame) << " over " << Describe(over)
              << "\n";
}

// Where the game cannot decide: a native window on mutter stands where
// mutter puts it (no Wayland client places its own windows), and an
// Xwayland window at a fractional scale, unless the session tells X11
// programs the scale, or Qt before 6.5 natively, draws at the scale the
// compositor or Qt picks. There the offset is printed and not held against
// the game.
bool MutterPlaces()
{
    return Native() && Compositor() == QLatin1String("mutter");
}

bool ScaleIsTheGames()
{
    // Through Xwayland, where the compositor leaves X11 programs to scale
    // themselves and the session tells them the scale (KWin 6 in Plasma).
    if (!Native())
        return qEnvironmentVariableIsSet("KOSTICKOVNA_XWAYLAND_SCALE");
    return QT_VERSION >= QT_VERSION_CHECK(6, 5, 0);
}

class CompositorTest : public GameWindowTest {
protected:
    CompositorTest() : GameWindowTest(Start::Hidden) {}

    void SetUp() override
    {
        source->Before(&window);
        GameWindowTest::SetUp();
        ASSERT_TRUE(Show());
    }
    void TearDown() override
    {
        window.hide();
        EXPECT_TRUE(source->Gone()) << "the game's window stayed on the screen once hidden";
        GameWindowTest::TearDown();
    }

    std::unique_ptr<Source> source = MakeSource();
};

// The game's frame, title bar included, stands at the work area's centre;
// it offers neither maximising nor resizing, and its size is the game's.
TEST_F(CompositorTest, TheGameIsCentredOnTheWorkAreaWithAFixedFrame)
{
    const std::optional<Shown> game = source->Frame(&window);
    ASSERT_TRUE(game) << "the compositor did not show the game within " << kTimeoutMs << " ms ("
                      << source->Name() << ")";
    Print("game", *game, game->area);
    if (!MutterPlaces()) {
        EXPECT_TRUE(CentredOn(game->frame, game->area));
    }
    EXPECT_NE(game->maximizable, std::optional(true)) << "the frame offers to maximise the game";
    EXPECT_NE(game->resizable, std::optional(true)) << "the frame offers to resize the game";
    EXPECT_GE(game->frame.width(), window.width());
    EXPECT_LE(game->frame.width(), window.width() + 20);
}

// Crisp: the game draws at the output's scale, one buffer pixel to each
// pixel on screen, or through Xwayland at the scale the session tells it.
TEST_F(CompositorTest, TheGameDrawsAtTheOutputsScale)
{
    const std::optional<Shown> game = source->Frame(&window);
    ASSERT_TRUE(game);
    std::cout << "scale: " << RunName() << " the game draws at " << window.devicePixelRatio()
              << "\n";
    if (ScaleIsTheGames()) {
        // A compositor that left its output unscaled shows it larger than the
        // logical size asked for: there is no fractional scale to draw at.
        const QStringList asked = qEnvironmentVariable("KOSTICKOVNA_OUTPUT").split(u'x');
        if (asked.size() == 2 && game->area.width() > asked[0].toDouble())
            GTEST_SKIP() << "not measured: the compositor gave its output no scale ("
                         << Describe(game->area) << " for " << asked.join(u'x').toStdString()
                         << " at " << OutputScale() << ")";
        // Through Xwayland, the scale the session tells X11 programs: the
        // output's under KWin 6, whole device pixels under mutter 49 and
        // later, which mutter then shrinks to the output's.
        const double expected = Native()
            ? OutputScale()
            : qEnvironmentVariable("KOSTICKOVNA_XWAYLAND_SCALE").toDouble();
        EXPECT_DOUBLE_EQ(window.devicePixelRatio(), expected);
    }
}

// The compositor hands the new game the keyboard, and the toolkit knows it:
// F1 and F2, shortcuts of the window, work only in the active window.
TEST_F(CompositorTest, TheGameIsTheActiveWindowOnceShown)
{
    ASSERT_TRUE(source->Frame(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, kTimeoutMs))
        << "the game was not made the active window";
}

// The maximise button or a double click on a title bar the toolkit draws
// itself asks for the maximised state whatever the window's size limits, and
// mutter grants it: the game turns it down and keeps its size.
TEST_F(CompositorTest, AMaximiseRequestLeavesTheGameAtItsSize)
{
    const std::optional<Shown> before = source->Frame(&window);
    ASSERT_TRUE(before);
    window.windowHandle()->setWindowStates(Qt::WindowMaximized);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !(window.windowState() & Qt::WindowMaximized); }, kTimeoutMs))
        << "the game stayed maximised";
    // A maximised game fills the output. mutter 43 refuses the state to Qt
    // 6.4's own title bar, which then stands a few pixels larger than before.
    const auto near = [&](const std::optional<Shown> &now) {
        return now && std::abs(now->frame.width() - before->frame.width()) <= kFrameSlack
            && std::abs(now->frame.height() - before->frame.height()) <= kFrameSlack;
    };
    std::optional<Shown> after;
    // The compositor may show the larger frame for a moment first.
    (void)QTest::qWaitFor(
        [&] {
            after = source->Frame(&window);
            return near(after);
        },
        kTimeoutMs);
    ASSERT_TRUE(after) << "the compositor did not show the game again within " << kTimeoutMs
                       << " ms";
    EXPECT_TRUE(near(after)) << "the frame grew from " << Describe(before->frame) << " to "
                             << Describe(after->frame);
}

class BoxTest : public CompositorTest, public ::testing::WithParamInterface<Box> {};

// Each box's frame stands centred over the game's.
TEST_P(BoxTest, IsCentredOverTheGame)
{
    const std::optional<Shown> game = source->Frame(&window);
    ASSERT_TRUE(game) << "the compositor did not show the game within " << kTimeoutMs << " ms";
    std::optional<Shown> box;
    WhenModalShown([&](QWidget *modal) {
        if (QTest::qWaitForWindowExposed(modal))
            box = source->Frame(modal);
        modal->close();
    });
    GetParam().open(window);
    if (!box && MutterPlaces() && OutputScale() != 1.0) {
        // mutter's nested output shows a scaled window at its logical
        // size, where the box's own pixels are not found.
        std::cout << "offset: " << RunName() << " " << GetParam().name << " not measured\n";
        return;
    }
    ASSERT_TRUE(box) << "the compositor did not show " << GetParam().name << " within "
                     << kTimeoutMs << " ms";
    Print(GetParam().name, *box, game->frame);
    if (!MutterPlaces()) {
        EXPECT_TRUE(CentredOn(box->frame, game->frame));
    }
    EXPECT_NE(box->maximizable, std::optional(true))
        << "the frame offers to maximise " << GetParam().name;
    EXPECT_NE(box->resizable, std::optional(true))
        << "the frame offers to resize " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxTest, ::testing::ValuesIn(kGameBoxes), BoxName);

}  // namespace
}  // namespace kostickovna::testing

// LeakSanitizer's check, in the sanitizer build only.
extern "C" void __lsan_do_leak_check() __attribute__((weak));

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("wayland") && platform != QLatin1String("xcb")) {
        std::cerr << "compositor_tests runs on Wayland or Xwayland only; start it through "
                     "tests/compositors/compositor-session\n";
        return 1;
    }
    const int status = RUN_ALL_TESTS();
    // As the game does: Qt's Wayland platform may never finish closing its
    // connection (docs/qt-wayland-threads.md), so the program ends here
    // once the tests are done, after the leak check the sanitizer build
    // would make at exit.
    if (platform == QLatin1String("wayland")) {
        if (__lsan_do_leak_check)
            __lsan_do_leak_check();
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
