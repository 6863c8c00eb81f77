// Which tile each arrow key slides: the blank's neighbour on the side the
// arrow points away from, and none at the board's edge.
#include "FakeBoard.h"

namespace kostickovna::testing {
namespace {

const char *ArrowName(Arrow arrow)
{
    switch (arrow) {
    case Arrow::Left: return "Left";
    case Arrow::Right: return "Right";
    case Arrow::Up: return "Up";
    case Arrow::Down: return "Down";
    }
    return "?";
}

struct ArrowCase {
    int blankRow, blankCol;
    Arrow arrow;
    int tileRow, tileCol;  // 0, 0: no tile, the blank is at that edge
};

void PrintTo(const ArrowCase &c, std::ostream *os)
{
    *os << "blank [" << c.blankRow << "," << c.blankCol << "] " << ArrowName(c.arrow);
}

// Each key from the middle, from the edge it cannot cross and from the
// opposite edge; the corners take two keys to their edges at once.
const ArrowCase kArrows[] = {
    {2, 2, Arrow::Left, 2, 3},  {2, 2, Arrow::Right, 2, 1}, {2, 2, Arrow::Up, 3, 2},
    {2, 2, Arrow::Down, 1, 2},  {3, 4, Arrow::Left, 0, 0},  {3, 1, Arrow::Left, 3, 2},
    {3, 1, Arrow::Right, 0, 0}, {3, 4, Arrow::Right, 3, 3}, {4, 3, Arrow::Up, 0, 0},
    {1, 3, Arrow::Up, 2, 3},    {1, 3, Arrow::Down, 0, 0},  {4, 3, Arrow::Down, 3, 3},
    {1, 1, Arrow::Right, 0, 0}, {1, 1, Arrow::Down, 0, 0},  {4, 4, Arrow::Left, 0, 0},
    {4, 4, Arrow::Up, 0, 0},    {4, 4, Arrow::Right, 4, 3}, {4, 4, Arrow::Down, 3, 4},
};

class ArrowTest : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowTest, TakesTheNeighbourBehindTheArrowOrNoneAtTheEdge)
{
    const ArrowCase &c = GetParam();
    Layout layout = kHome;
    std::swap(layout[static_cast<std::size_t>((c.blankRow - 1) * 4 + c.blankCol - 1)],
              layout[kTileCount - 1]);
    FakeBoard board(layout);
    ASSERT_EQ(board.model.BlankRow(), c.blankRow);
    ASSERT_EQ(board.model.BlankCol(), c.blankCol);

    const Tile *tile = board.model.TileForArrow(c.arrow);
    if (c.tileRow == 0) {
        EXPECT_EQ(tile, nullptr) << tile->Name();
        return;
    }
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Name(), board.model.Board(c.tileRow, c.tileCol)->Name());

    // Clicked, that tile moves into the blank in the arrow's direction.
    board.model.Image1Click(*tile);
    EXPECT_EQ(board.model.Board(c.blankRow, c.blankCol), tile);
    EXPECT_EQ(board.model.MoveCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(MiddleEdgesAndCorners, ArrowTest, ::testing::ValuesIn(kArrows),
                         [](const auto &info) {
                             const ArrowCase &c = info.param;
                             return "Blank" + std::to_string(c.blankRow)
                                 + std::to_string(c.blankCol) + ArrowName(c.arrow);
                         });

}  // namespace
}  // namespace kostickovna::testing
