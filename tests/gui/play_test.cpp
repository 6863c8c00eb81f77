// Playing through the real window: clicks on tiles, a new game from the menu
// and F2, and events that arrive while a shuffle is running.
#include "GuiTestSupport.h"
#include "Hlavni_f.h"

#include <QMessageBox>
#include <QStatusBar>

namespace kostickovna::testing {
namespace {

class PlayTest : public WidgetTest {
protected:
    void SetUp() override
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    TTileImage *At(int row, int col) const
    {
        return window.findChild<TTileImage *>(
            QStringLiteral("Image%1").arg(window.Model().Board(row, col)->Tag()));
    }
    // A tile next to the blank: above it, or below it when the blank is in row 1.
    TTileImage *Neighbour() const
    {
        const int row = window.Model().BlankRow();
        return At(row == 1 ? 2 : row - 1, window.Model().BlankCol());
    }
    QString Status() const { return window.statusBar()->currentMessage(); }
    static QString CountText(int n) { return QString::fromUtf8("Počet tahů : %1   ").arg(n); }

    THlavni window;
};

TEST_F(PlayTest, ClickingTheTileNextToTheBlankMovesItOnScreenAndCountsAMove)
{
    TTileImage *tile = Neighbour();
    const QPoint blankPos = At(window.Model().BlankRow(), window.Model().BlankCol())->pos();
    const QPoint tilePos = tile->pos();

    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(40, 40));

    EXPECT_EQ(tile->pos(), blankPos);
    EXPECT_EQ(At(window.Model().BlankRow(), window.Model().BlankCol())->pos(), tilePos);
    EXPECT_EQ(window.Model().MoveCount(), 1);
    EXPECT_EQ(Status(), CountText(1));
}

TEST_F(PlayTest, APressThatIsReleasedOutsideTheTileIsNoClick)
{
    TTileImage *tile = Neighbour();
    const QPoint before = tile->pos();
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(200, 40));
    EXPECT_EQ(tile->pos(), before);
    EXPECT_EQ(window.Model().MoveCount(), 0);
}

TEST_F(PlayTest, NovaAndF2StartANewGameWithTheCounterAtZero)
{
    QTest::mouseClick(Neighbour(), Qt::LeftButton, {}, QPoint(40, 40));
    ASSERT_EQ(window.Model().MoveCount(), 1);
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_EQ(window.Model().MoveCount(), 0);
    EXPECT_EQ(Status(), CountText(0));
    EXPECT_FALSE(window.Model().IsShuffling());

    QTest::mouseClick(Neighbour(), Qt::LeftButton, {}, QPoint(40, 40));
    ASSERT_EQ(window.Model().MoveCount(), 1);
    ClickMenuItem(window.menuBar(), window.findChild<QMenu *>("HMenu_Hra"),
                  window.findChild<QAction *>("HMenu_NovaHra"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.Model().MoveCount() == 0; }, 5000));
    EXPECT_EQ(Status(), CountText(0));
}

// Each pass of a shuffle lets pending events run. These tests queue an event
// with a zero timer and then start the shuffle, so the event arrives in it.

TEST_F(PlayTest, AClickDuringAShuffleMovesTilesAndTheShuffleStillEndsAtZero)
{
    bool clickedMidShuffle = false;
    int countAfterClick = -1;
    QTimer::singleShot(0, &window, [&] {
        clickedMidShuffle = window.Model().IsShuffling();
        QTest::mouseClick(Neighbour(), Qt::LeftButton, {}, QPoint(40, 40));
        countAfterClick = window.Model().MoveCount();
    });
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_TRUE(clickedMidShuffle);
    EXPECT_EQ(countAfterClick, 1);
    EXPECT_EQ(window.Model().MoveCount(), 0);
    EXPECT_EQ(Status(), CountText(0));
}

TEST_F(PlayTest, HelpOrAboutDuringAShuffleRunsItsBoxAndTheShuffleResumesAfterwards)
{
    struct Case {
        const char *name;
        const char *boxClass;
        std::function<void(THlavni &)> open;
    };
    const Case cases[] = {
        {"F1", "QMessageBox", [](THlavni &w) { QTest::keyClick(&w, Qt::Key_F1); }},
        {"O programu", "QDialog",
         [](THlavni &w) { w.findChild<QAction *>("HMenu_Oprogramu")->trigger(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        bool shownMidShuffle = false;
        bool resumed = false;
        QTimer::singleShot(0, &window, [&] {
            WhenModalShown([&](QWidget *modal) {
                shownMidShuffle = modal->inherits(c.boxClass) && window.Model().IsShuffling();
                QTest::keyClick(modal, Qt::Key_Escape);
            });
            c.open(window);
            // Back from the box, still inside the shuffle that goes on.
            resumed = window.Model().IsShuffling();
        });
        QTest::keyClick(&window, Qt::Key_F2);
        EXPECT_TRUE(shownMidShuffle);
        EXPECT_TRUE(resumed);
        EXPECT_FALSE(window.Model().IsShuffling());
        EXPECT_EQ(Status(), CountText(0));
    }
}

TEST_F(PlayTest, F2DuringAShuffleDoesNotNestButRunsOneMoreShuffle)
{
    bool returnedWhileShuffling = false;
    QTimer::singleShot(0, &window, [&] {
        QTest::keyClick(&window, Qt::Key_F2);
        // The request is only noted: control comes straight back here.
        returnedWhileShuffling = window.Model().IsShuffling();
    });
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_TRUE(returnedWhileShuffling);
    EXPECT_FALSE(window.Model().IsShuffling());
    EXPECT_EQ(window.Model().MoveCount(), 0);
    EXPECT_EQ(Status(), CountText(0));
}

TEST_F(PlayTest, KonecDuringAShuffleLetsItFinishAndThenEndsTheProgram)
{
    bool closedMidShuffle = false;
    QTimer::singleShot(0, &window, [&] {
        QTimer::singleShot(0, &window, [&] {
            closedMidShuffle = window.Model().IsShuffling();
            window.findChild<QAction *>("HMenu_Konec")->trigger();
        });
        QTest::keyClick(&window, Qt::Key_F2);
        // Back from the shuffle, which finished its steps after the close.
        EXPECT_FALSE(window.Model().IsShuffling());
        EXPECT_EQ(Status(), CountText(0));
    });
    QTimer::singleShot(5000, [] { QApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(closedMidShuffle);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PlayTest, TheCloseButtonDuringAShuffleEndsTheProgramAfterIt)
{
    bool closedMidShuffle = false;
    QTimer::singleShot(0, &window, [&] {
        QTimer::singleShot(0, &window, [&] {
            closedMidShuffle = window.Model().IsShuffling();
            window.windowHandle()->close();
        });
        QTest::keyClick(&window, Qt::Key_F2);
    });
    QTimer::singleShot(5000, [] { QApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(closedMidShuffle);
    EXPECT_EQ(window.Model().MoveCount(), 0);
}

}  // namespace
}  // namespace kostickovna::testing
