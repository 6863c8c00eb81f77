// The frames on Windows' own platform. Windows tells a window's borders as
// soon as its native window exists, before it first shows, so the game puts
// the frame itself, not the client area, in the middle of the work area, and
// each box's frame in the middle of the window's, to the pixel an odd size
// rounds away.
#include "GameWindow.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QScreen>

#include <cstdlib>

namespace kostickovna::testing {
namespace {

::testing::AssertionResult SameCentre(const QRect &frame, const QRect &area)
{
    const QPoint offset = frame.center() - area.center();
    if (std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "×"
        << frame.height() << " is " << offset.x() << "," << offset.y() << " px off the centre of "
        << area.x() << "," << area.y() << " " << area.width() << "×" << area.height();
}

class WindowsFrameTest : public GameWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("windows"))
            << "run on Windows' own platform (QT_QPA_PLATFORM=windows)";
        GameWindowTest::SetUp();
    }
};

TEST_F(WindowsFrameTest, TheWindowsFrameStandsInTheMiddleOfTheWorkArea)
{
    const QRect frame = window.frameGeometry();
    // Windows' title bar above the client area; a window of fixed size may
    // have no side borders.
    ASSERT_GT(frame.height(), window.height());
    const QRect area = window.screen()->availableGeometry();
    // A run over a taskbar (with-work-area) names the area it leaves.
    if (const QByteArray told = qgetenv("KOSTICKOVNA_TEST_WORK_AREA"); !told.isEmpty()) {
        const QList<QByteArray> parts = told.split(',');
        ASSERT_EQ(parts.size(), 4) << told.constData();
        ASSERT_EQ(area,
                  QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()))
            << "Windows was not told the work area " << told.constData();
    }
    EXPECT_TRUE(SameCentre(frame, area));
}

// F1's box and About, each opened from the window.
class BoxFrameTest : public WindowsFrameTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(BoxFrameTest, StandsInTheMiddleOfTheWindowsFrame)
{
    QRect box, client;
    WhenModalShown([&](QWidget *modal) {
        box = modal->frameGeometry();
        client = modal->geometry();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Find<QAction>(GetParam())->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.isNull(); }, 5000)) << "no box opened";
    ASSERT_GT(box.height(), client.height()) << "the box has no frame";
    EXPECT_TRUE(SameCentre(box, window.frameGeometry()));
}

INSTANTIATE_TEST_SUITE_P(HelpAndAbout, BoxFrameTest,
                         ::testing::Values("HMenu_Nanvod", "HMenu_Oprogramu"),
                         [](const auto &info) { return std::string(info.param); });

}  // namespace
}  // namespace kostickovna::testing
