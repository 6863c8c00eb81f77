// A million random clicks on the rules alone: the board stays sound and every
// click counts exactly when it moved tiles.
#include "FakeBoard.h"

#include <random>

namespace kostickovna::testing {
namespace {

TEST(Soak, AMillionRandomClicksKeepTheBoardSoundAndTheCountExact)
{
    FakeBoard board;
    std::mt19937 engine(1000000);
    std::uniform_int_distribution<int> anyTile(0, 15);
    int moves = 0;
    for (int i = 0; i < 1000000; ++i) {
        const int blankRow = board.model.BlankRow();
        const int blankCol = board.model.BlankCol();
        const int tile = anyTile(engine);
        const bool inLine = tile != 0
            && (board.Tile(tile).Left() == CellLeft(blankCol)
                || board.Tile(tile).Top() == CellTop(blankRow));
        board.view.told.clear();  // a million clicks' worth would only fill memory
        board.Click(tile);
        moves += inLine;
        ASSERT_EQ(board.model.MoveCount(), moves) << "click " << i;
        // A slide leaves the blank in the clicked tile's old cell.
        if (inLine) {
            ASSERT_NE(std::make_pair(board.model.BlankRow(), board.model.BlankCol()),
                      std::make_pair(blankRow, blankCol));
        }
        ASSERT_TRUE(InvariantsHold(board.model)) << "click " << i;
    }
    EXPECT_EQ(board.view.statusText, MoveCountText(moves));
}

}  // namespace
}  // namespace kostickovna::testing
