// The click rule: which tiles a click slides, how moves are counted, and when
// the finished board is announced.
#include "FakeBoard.h"

#include <algorithm>
#include <random>

namespace kostickovna::testing {
namespace {

struct SlideCase {
    const char *name;
    Layout before;
    int clicked;
    Layout after;
    int blankRow, blankCol;  // where the blank ends: the clicked tile's old cell
    int clickedRow, clickedCol;  // where the clicked tile ends, next to the blank
};

// Every direction at distances 1, 2 and 3; distance 3 puts the blank and the
// clicked tile at opposite edges. The clicked tile must end beside the blank
// on the side it came from: after a slide from below or from the right, the
// later tests "above" and "left" would match it and slide it straight back.
// A case to a pair of lines, the boards one above the other.
// clang-format off
const SlideCase kSlides[] = {
    {"Below1", {1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 9,
     {1, 2, 3, 4, 5, 9, 6, 7, 8, 0, 10, 11, 12, 13, 14, 15}, 3, 2, 2, 2},
    {"Below2", {1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 13,
     {1, 2, 3, 4, 5, 9, 6, 7, 8, 13, 10, 11, 12, 0, 14, 15}, 4, 2, 3, 2},
    // Blank in [1, 2], the tile in [4, 2] clicked: three tests step the
    // blank down, the flag stops the test above from undoing it.
    {"Below3", {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 13,
     {1, 5, 2, 3, 4, 9, 6, 7, 8, 13, 10, 11, 12, 0, 14, 15}, 4, 2, 3, 2},
    {"Above1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 12, 13, 14, 15}, 7,
     {1, 2, 3, 4, 5, 6, 0, 8, 9, 10, 7, 11, 12, 13, 14, 15}, 2, 3, 3, 3},
    {"Above2", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 12, 13, 14, 15}, 3,
     {1, 2, 0, 4, 5, 6, 3, 8, 9, 10, 7, 11, 12, 13, 14, 15}, 1, 3, 2, 3},
    {"Above3", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15}, 3,
     {1, 2, 0, 4, 5, 6, 3, 8, 9, 10, 7, 12, 13, 14, 11, 15}, 1, 3, 2, 3},
    {"Right1", {1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 6,
     {1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 2, 3, 2, 2},
    {"Right2", {1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 7,
     {1, 2, 3, 4, 5, 6, 7, 0, 8, 9, 10, 11, 12, 13, 14, 15}, 2, 4, 2, 3},
    // The blank at the left edge, the tile two cells to its right.
    {"Right2FromTheEdge", {1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 6,
     {1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 2, 3, 2, 2},
    {"Right3", {1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 7,
     {1, 2, 3, 4, 5, 6, 7, 0, 8, 9, 10, 11, 12, 13, 14, 15}, 2, 4, 2, 3},
    {"Left1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 12, 13, 14, 15}, 10,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 14, 15}, 3, 2, 3, 3},
    {"Left2", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 12, 13, 14, 15}, 9,
     {1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 15}, 3, 1, 3, 2},
    {"Left3", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 12, 13, 14, 15}, 9,
     {1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 15}, 3, 1, 3, 2},
};
// clang-format on

void PrintTo(const SlideCase &c, std::ostream *os)
{
    *os << c.name;
}

class SlideTest : public ::testing::TestWithParam<SlideCase> {};

TEST_P(SlideTest, SlidesTowardTheBlankAndCountsOneMove)
{
    const SlideCase &c = GetParam();
    FakeBoard board(c.before);
    const std::string blankWas =
        std::to_string(board.model.BlankRow()) + "," + std::to_string(board.model.BlankCol());

    board.Click(c.clicked);

    EXPECT_EQ(LayoutOf(board.model), c.after);
    EXPECT_EQ(board.model.BlankRow(), c.blankRow);
    EXPECT_EQ(board.model.BlankCol(), c.blankCol);
    EXPECT_EQ(board.model.Board(c.clickedRow, c.clickedCol)->Tag(), c.clicked);
    EXPECT_EQ(board.model.MoveCount(), 1);
    EXPECT_EQ(board.view.statusText, MoveCountText(1));
    // The new count first, then the move with the cell the blank left.
    EXPECT_EQ(board.view.told,
              (std::vector<std::string>{"status " + MoveCountText(1), "move from " + blankWas}));
    EXPECT_TRUE(InvariantsHold(board.model));
}

INSTANTIATE_TEST_SUITE_P(EveryDirectionAndDistance, SlideTest, ::testing::ValuesIn(kSlides),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TileClick, OffTheBlanksLinesOrOnTheBlankChangesNothing)
{
    const Layout start = {1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};  // blank [2, 2]
    for (int clicked : {0, 1, 3, 4, 8, 10, 12, 15}) {
        SCOPED_TRACE(clicked);
        FakeBoard board(start);
        board.Click(clicked);
        EXPECT_EQ(LayoutOf(board.model), start);
        EXPECT_EQ(board.model.MoveCount(), 0);
        EXPECT_TRUE(board.setterLog.empty());
        EXPECT_EQ(board.view.told, std::vector<std::string>{});  // no status, move or message
    }
}

// A screen reader hears the completing move before the finished message
// takes the focus, so the rules tell the move before they announce the end.
TEST(TileClick, TheCompletingClickIsToldThenTheFinishIsAnnouncedOnce)
{
    FakeBoard board({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13, 14, 15});  // blank [4, 1]
    board.Click(15);
    EXPECT_EQ(LayoutOf(board.model), kHome);
    EXPECT_EQ(board.model.MoveCount(), 1);
    EXPECT_EQ(board.view.told,
              (std::vector<std::string>{"status " + MoveCountText(1), "move from 4,1",
                                        std::string("info ") + kFinishedText}));
}

TEST(TileClick, OnASolvedBoardOnlyTilesInRowAndColumnFourSlide)
{
    for (int clicked = 0; clicked <= 15; ++clicked) {
        SCOPED_TRACE(clicked);
        FakeBoard board;
        board.Click(clicked);
        const bool inLineWithBlank = clicked >= 13 || clicked % 4 == 0;
        if (clicked != 0 && inLineWithBlank) {
            EXPECT_NE(LayoutOf(board.model), kHome);
            EXPECT_EQ(board.model.MoveCount(), 1);
            EXPECT_EQ(board.view.told,
                      (std::vector<std::string>{"status " + MoveCountText(1), "move from 4,4"}));
        } else {
            // Nothing moves and no move is told, but the finished board is
            // announced again.
            EXPECT_EQ(LayoutOf(board.model), kHome);
            EXPECT_EQ(board.model.MoveCount(), 0);
            EXPECT_EQ(board.view.told,
                      std::vector<std::string>{std::string("info ") + kFinishedText});
        }
    }
}

TEST(TileClick, ThreeSlidesOfThreeOneAndTwoTilesCountThreeMoves)
{
    FakeBoard board;  // blank [4, 4]
    board.ClickCell(1, 4);  // three tiles down
    board.ClickCell(1, 3);  // one tile right
    board.ClickCell(3, 3);  // two tiles up
    EXPECT_EQ(board.model.MoveCount(), 3);
    EXPECT_EQ(board.view.statusText, MoveCountText(3));
    EXPECT_EQ(LayoutOf(board.model),
              (Layout{1, 2, 7, 3, 5, 6, 11, 4, 9, 10, 0, 8, 13, 14, 15, 12}));
}

TEST(TileClick, RandomClicksKeepTheBoardSoundAndCountExactlyTheMovesThatHappened)
{
    FakeBoard board;
    std::mt19937 engine(20241215);
    std::uniform_int_distribution<int> anyTile(0, 15);
    for (int i = 0; i < 20000; ++i) {
        const Layout before = LayoutOf(board.model);
        const int countBefore = board.model.MoveCount();
        board.view.told.clear();
        board.Click(anyTile(engine));
        const bool moved = LayoutOf(board.model) != before;
        ASSERT_EQ(board.model.MoveCount(), countBefore + (moved ? 1 : 0)) << "click " << i;
        ASSERT_EQ(std::count_if(board.view.told.begin(), board.view.told.end(),
                                [](const std::string &t) { return t.starts_with("move"); }),
                  moved ? 1 : 0)
            << "click " << i;
        ASSERT_TRUE(InvariantsHold(board.model)) << "click " << i;
        if (moved) {
            ASSERT_EQ(board.view.statusText, MoveCountText(board.model.MoveCount()));
        }
    }
}

}  // namespace
}  // namespace kostickovna::testing
