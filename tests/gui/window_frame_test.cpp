// What the game hands a window manager, checked without one: the window
// icon's sizes, and where a window goes so that its frame is centred. The
// real window manager's view of both is in tests/wm.
#include "GameWindow.h"
#include "WindowFrame.h"

#include <ostream>

namespace kostickovna::testing {
namespace {

// The window stays hidden until the test has seen its icon before the first
// frame.
class WindowIconTest : public GameWindowTest {
protected:
    WindowIconTest() : GameWindowTest(Start::Hidden) {}
};

TEST_F(WindowIconTest, CarriesEveryDrawnSizeOnceEachAsItsOwnPicture)
{
    // Until the first frame is up the window has the two sizes it always
    // had; every size follows once it is on screen.
    EXPECT_EQ(window.windowIcon().availableSizes(), (QList<QSize>{{32, 32}, {64, 64}}));
    ASSERT_TRUE(Show());
    const QList<QSize> all{{16, 16}, {22, 22}, {24, 24},   {32, 32},
                           {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    // A time-out shows in the check after it, which prints what differs.
    (void)QTest::qWaitFor([&] { return window.windowIcon().availableSizes() == all; }, 2000);
    const QIcon icon = window.windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_EQ(sizes, all);
    for (const QSize &size : sizes) {
        SCOPED_TRACE(size.width());
        // Drawn at that size, not another size scaled.
        const QImage drawn = icon.pixmap(size, 1.0).toImage();
        EXPECT_TRUE(
            PicturesMatch(drawn, QImage(QStringLiteral(":/icons/%1x%1.png").arg(size.width()))));
    }
    // The two sizes the game always had are the same pictures.
    EXPECT_TRUE(PicturesMatch(icon.pixmap(QSize(32, 32), 1.0).toImage(),
                              QImage(QStringLiteral(":/icon.png"))));
    EXPECT_TRUE(PicturesMatch(icon.pixmap(QSize(64, 64), 1.0).toImage(),
                              QImage(QStringLiteral(":/icon@2x.png"))));
}

struct Placement {
    const char *what;
    QRect area;
    QSize client;
    QMargins extents;
    QRect bounds;
    QPoint expected;
};

void PrintTo(const Placement &p, std::ostream *os)
{
    *os << p.what;
}

class CentredClientPositionTest : public ::testing::TestWithParam<Placement> {};

TEST_P(CentredClientPositionTest, PutsTheFrameInTheMiddle)
{
    const Placement &p = GetParam();
    EXPECT_EQ(WindowFrame::CentredClientPosition(p.area, p.client, p.extents, p.bounds),
              p.expected);
}

const QRect kScreen(0, 0, 1280, 1024);

INSTANTIATE_TEST_SUITE_P(
    Frames, CentredClientPositionTest,
    ::testing::Values(
        // A 322×378 frame: (1280 - 322) / 2 = 479, (1024 - 378) / 2 = 323.
        Placement{
            "OpenboxFrameOnTheScreen", kScreen, {320, 357}, {1, 20, 1, 1}, kScreen, {480, 343}},
        Placement{"NoFrame", kScreen, {320, 357}, {}, kScreen, {480, 333}},
        // A panel at the top and one on the left leave a smaller work area.
        Placement{"WorkAreaOffTheOrigin",
                  {64, 32, 1216, 992},
                  {320, 357},
                  {4, 30, 6, 8},
                  kScreen,
                  {64 + 443 + 4, 32 + 298 + 30}},
        // A box over the game's frame, both odd sizes: rounded down.
        Placement{"BoxOverTheGame",
                  {479, 323, 322, 378},
                  {157, 73},
                  {1, 20, 1, 1},
                  kScreen,
                  {560 + 1, 465 + 20}},
        // Over a game dragged into the corner the box stays on the screen.
        Placement{"KeptInsideTheBounds",
                  {-100, -50, 322, 378},
                  {500, 114},
                  {1, 20, 1, 1},
                  kScreen,
                  {1, 71 + 20}},
        Placement{"KeptInsideAtTheFarEdge",
                  {1100, 900, 322, 378},
                  {500, 114},
                  {1, 20, 1, 1},
                  kScreen,
                  {1280 - 502 + 1, 1024 - 135 + 20}},
        // Larger than the bounds: the title bar stays reachable.
        Placement{"LargerThanTheBounds",
                  {0, 0, 300, 200},
                  {500, 400},
                  {1, 20, 1, 1},
                  {0, 0, 300, 200},
                  {1, 20}}),
    [](const ::testing::TestParamInfo<Placement> &info) { return std::string(info.param.what); });

}  // namespace
}  // namespace kostickovna::testing
