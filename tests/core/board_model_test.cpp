// The board model: filling, the one exchange operation, the solved test and
// the move-count text.
#include "FakeBoard.h"

#include <random>

namespace kostickovna::testing {
namespace {

// A default FakeBoard is expected to hold the home layout with the blank in the corner [4, 4], and
// to have written no status text while it was filled.
TEST(BoardModel, FillingGivesTheSolvedHomeBoardAndWritesNoText)
{
    FakeBoard board;
    EXPECT_EQ(LayoutOf(board.model), kHome);
    EXPECT_TRUE(board.model.IsSolved());
    EXPECT_EQ(board.model.BlankRow(), 4);
    EXPECT_EQ(board.model.BlankCol(), 4);
    EXPECT_EQ(board.model.MoveCount(), 0);
    EXPECT_EQ(board.view.statusWrites, 0);
    EXPECT_TRUE(InvariantsHold(board.model));
}

TEST(BoardModel, MovingTheBlankToItsOwnCellChangesNothing)
{
    // A layout lists cells row by row, so index = (row - 1) * 4 + col - 1; the 0 at index 5 puts
    // the blank at [2, 2].
    FakeBoard board({1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    const Layout before = LayoutOf(board.model);
    // Asking for the blank's own cell must leave the layout and the blank's row and column as they
    // were.
    board.model.MoveBlankTo(2, 2);
    EXPECT_EQ(LayoutOf(board.model), before);
    EXPECT_EQ(board.model.BlankRow(), 2);
    EXPECT_EQ(board.model.BlankCol(), 2);
    EXPECT_TRUE(InvariantsHold(board.model));
}

TEST(BoardModel, ExchangeWithANeighbourSwapsPositionsThenEntries)
{
    struct Case {
        int row, col;
    };
    for (const Case c : {Case{1, 2}, Case{3, 2}, Case{2, 1}, Case{2, 3}}) {
        SCOPED_TRACE(::testing::Message() << "[" << c.row << "," << c.col << "]");
        FakeBoard board({1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});  // blank [2, 2]
        const int neighbour = board.model.Board(c.row, c.col)->Tag();
        Layout expected = LayoutOf(board.model);
        // Index 5 is the blank's cell. Swapping it with the neighbour's index gives the expected
        // layout; for [1, 2] the neighbour is at index 1, which holds tile 2.
        std::swap(expected[5], expected[static_cast<std::size_t>((c.row - 1) * 4 + c.col - 1)]);

        board.model.MoveBlankTo(c.row, c.col);

        EXPECT_EQ(LayoutOf(board.model), expected);  // the fourteen others stay put
        EXPECT_EQ(board.model.BlankRow(), c.row);
        EXPECT_EQ(board.model.BlankCol(), c.col);
        // The blank takes the neighbour's position, left then top; the
        // neighbour takes the blank's old one in the same order.
        const std::string other = "Image" + std::to_string(neighbour);
        // The blank is logged as Image16. Its Left and Top are set before the neighbour's, and
        // each pair is set Left then Top.
        EXPECT_EQ(board.setterLog,
                  (std::vector<SetterCall>{{"Image16", 'L', CellLeft(c.col)},
                                           {"Image16", 'T', CellTop(c.row)},
                                           {other, 'L', CellLeft(2)},
                                           {other, 'T', CellTop(2)}}));
        // A bare exchange counts no move and writes no text; only clicks are expected to do that.
        EXPECT_EQ(board.model.MoveCount(), 0);
        EXPECT_EQ(board.view.statusWrites, 0);
        EXPECT_TRUE(InvariantsHold(board.model));
    }
}

TEST(BoardModel, ACellOffTheBoardIsIgnored)
{
    struct Case {
        int row, col;
    };
    // Rows and columns outside 1..4 on either side, including negatives and far-off values, must
    // be rejected before any setter runs.
    for (const Case c :
         {Case{0, 4}, Case{5, 4}, Case{4, 0}, Case{4, 5}, Case{-1, -1}, Case{100, 2}}) {
        SCOPED_TRACE(::testing::Message() << "[" << c.row << "," << c.col << "]");
        FakeBoard board;
        board.model.MoveBlankTo(c.row, c.col);
        EXPECT_EQ(LayoutOf(board.model), kHome);
        EXPECT_EQ(board.model.BlankRow(), 4);
        EXPECT_EQ(board.model.BlankCol(), 4);
        EXPECT_TRUE(board.setterLog.empty());
    }
}

TEST(BoardModel, ManyRandomNeighbourExchangesKeepEveryInvariant)
{
    FakeBoard board;
    // Seed 7 makes every run take the same path, so a failing step number can be reproduced.
    std::mt19937 engine(7);
    std::uniform_int_distribution<int> direction(0, 3);
    for (int i = 0; i < 10000; ++i) {
        static constexpr int kRowStep[] = {1, -1, 0, 0};
        static constexpr int kColStep[] = {0, 0, 1, -1};
        const int d = direction(engine);
        const int row = board.model.BlankRow() + kRowStep[d];
        const int col = board.model.BlankCol() + kColStep[d];
        // A step that would leave the board is skipped without moving, so fewer than 10000
        // exchanges actually happen.
        if (row < 1 || row > 4 || col < 1 || col > 4)
            continue;
        board.model.MoveBlankTo(row, col);
        ASSERT_TRUE(InvariantsHold(board.model)) << "step " << i;
    }
}

TEST(BoardModel, NoBoardWithTheBlankAwayFromTheCornerIsSolved)
{
    // The fifteen tiles in their home order, the blank in each other cell.
    for (int blank = 0; blank < 15; ++blank) {
        SCOPED_TRACE(blank);
        Layout layout{};
        // n numbers the tiles 1..15 and skips the blank's index; with blank = 0 the layout is {0,
        // 1, 2, ..., 15}. Index 15 is left out because it gives the home board.
        for (int i = 0, n = 1; i < kTileCount; ++i)
            layout[static_cast<std::size_t>(i)] = i == blank ? 0 : n++;
        FakeBoard board(layout);
        EXPECT_FALSE(board.model.IsSolved());
    }
}

TEST(BoardModel, TwoTilesOutOfPlaceAreNotSolved)
{
    // The blank is in its home corner, so this checks that tile order alone can fail the solved
    // test.
    FakeBoard board({2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0});
    EXPECT_FALSE(board.model.IsSolved());
}

TEST(MoveCountText, IsTheLabelTheCountAndThreeSpacesInUtf8)
{
    // "Počet tahů : " spelled out byte by byte: č = C4 8D, ů = C5 AF.
    const std::string label = "Po\xC4\x8D"
                              "et tah\xC5\xAF : ";
    // The three trailing spaces follow the count whatever its width, from one digit to seven.
    EXPECT_EQ(MoveCountText(0), label + "0   ");
    EXPECT_EQ(MoveCountText(7), label + "7   ");
    EXPECT_EQ(MoveCountText(125), label + "125   ");
    EXPECT_EQ(MoveCountText(1000000), label + "1000000   ");
}

}  // namespace
}  // namespace kostickovna::testing
