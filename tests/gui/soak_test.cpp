// A long seeded storm of player input through the real window: clicks, new
// games, help and About boxes, much of it arriving in the middle of shuffles,
// with the board checked after every event.
#include "GameWindow.h"

#include <random>

namespace kostickovna::testing {
namespace {

// The board as the window shows it agrees with the model: each cell holds
// one of the window's sixteen tile controls, and the model's invariants hold
// for those controls' real positions.
::testing::AssertionResult WindowBoardSound(const THlavni &window)
{
    const auto tiles = window.findChildren<TTileImage *>();
    if (tiles.size() != 16)
        return ::testing::AssertionFailure() << tiles.size() << " tile controls";
    for (int row = 1; row <= 4; ++row)
        for (int col = 1; col <= 4; ++col) {
            auto *tile = dynamic_cast<TTileImage *>(window.Model().Board(row, col));
            if (!tile || !tiles.contains(tile))
                return ::testing::AssertionFailure()
                    << "cell [" << row << "," << col << "] holds no tile";
        }
    return InvariantsHold(window.Model());
}

class Storm {
public:
    Storm(THlavni &window, int events) : window_(window), target_(events)
    {
        // Three drivers, since a timer never re-enters its own slot: the
        // outer one starts things; the inner one keeps acting while the outer
        // one is inside a shuffle, so its input arrives mid-shuffle; the
        // closer only dismisses boxes, so it is never stuck inside one.
        for (QTimer *timer : {&outer_, &inner_, &closer_})
            timer->setInterval(0);
        QObject::connect(&outer_, &QTimer::timeout, &window_, [this] { Act(false); });
        QObject::connect(&inner_, &QTimer::timeout, &window_, [this] { Act(true); });
        QObject::connect(&closer_, &QTimer::timeout, &window_, [this] { CloseBox(); });
    }

    void Start()
    {
        outer_.start();
        inner_.start();
        closer_.start();
    }

    int events = 0;
    int midShuffle = 0;
    int boxes = 0;
    bool closedMidShuffle = false;

private:
    void CloseBox()
    {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++boxes;
            QTest::keyClick(modal, Qt::Key_Escape);
            Check();
        }
    }

    void Act(bool inner)
    {
        if (closing_ || QApplication::activeModalWidget())
            return;
        const bool shuffling = window_.Model().IsShuffling();
        if (inner && !shuffling)
            return;
        if (events >= target_) {
            // Finish: start a shuffle, and close the window from inside it.
            if (shuffling) {
                closing_ = true;
                closedMidShuffle = true;
                window_.findChild<QAction *>("HMenu_Konec")->trigger();
                // The loop ends as soon as this shuffle does; a window that
                // only hid itself would leave it running until the long
                // watchdog, so fail soon and say why.
                QTimer::singleShot(20000, &window_, [] {
                    ADD_FAILURE() << "Konec did not end the event loop";
                    QApplication::exit(4);
                });
            } else {
                PressKey(Qt::Key_F2);
            }
            return;
        }
        ++events;
        midShuffle += shuffling;
        const int roll = std::uniform_int_distribution<int>(0, 99)(engine_);
        if (roll < 80) {
            auto *tile = window_.findChild<TTileImage *>(
                QStringLiteral("Image%1").arg(std::uniform_int_distribution<int>(1, 16)(engine_)));
            QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(40, 40));
        } else if (roll < 94) {
            PressKey(Qt::Key_F2);
        } else if (roll < 97) {
            PressKey(Qt::Key_F1);
        } else {
            window_.findChild<QAction *>("HMenu_Oprogramu")->trigger();
        }
        Check();
    }

    // Shortcuts reach only the active window, and the offscreen platform
    // does not hand activation back when a box closes.
    void PressKey(Qt::Key key)
    {
        if (!window_.isActiveWindow()) {
            window_.activateWindow();
            if (!QTest::qWaitForWindowActive(&window_))
                return;
        }
        QTest::keyClick(&window_, key);
    }

    void Check()
    {
        if (!failed_ && !WindowBoardSound(window_)) {
            failed_ = true;
            ADD_FAILURE() << "after event " << events << ": "
                          << WindowBoardSound(window_).message();
            QApplication::exit(2);
        }
    }

    THlavni &window_;
    int target_;
    std::mt19937 engine_{20261215};
    QTimer outer_, inner_, closer_;
    bool closing_ = false;
    bool failed_ = false;
};

class Soak : public GameWindowTest {
protected:
    Soak() : GameWindowTest(Start::Active) {}
};

// The fixture fails the test if any window is left once the game's is gone.
TEST_F(Soak, TenThousandEventsLeaveASoundBoardAndEndCleanly)
{
    Storm storm(window, 10000);
    storm.Start();
    QTimer::singleShot(5 * 60 * 1000, [] { QApplication::exit(3); });
    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_GE(storm.events, 10000);
    EXPECT_GT(storm.midShuffle, 100);
    EXPECT_GT(storm.boxes, 50);
    EXPECT_TRUE(storm.closedMidShuffle);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Model().IsShuffling());
    EXPECT_EQ(window.Model().MoveCount(), 0);
    EXPECT_EQ(Status(), CountText(0));
    EXPECT_TRUE(WindowBoardSound(window));
}

}  // namespace
}  // namespace kostickovna::testing
