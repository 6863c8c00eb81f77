// The shuffle: its pinned output for a seed, its step count and parity, the
// counter reset, and what events arriving mid-shuffle do.
#include "FakeBoard.h"
#include "ShuffleModel.h"

#include <algorithm>
#include <iomanip>

namespace kostickovna::testing {
namespace {

// Exchanges made by one shuffle: the blank's Left is set once per exchange.
int BlankExchanges(const FakeBoard &board)
{
    int n = 0;
    for (const SetterCall &call : board.setterLog)
        n += call.name == "Image16" && call.coordinate == 'L';
    return n;
}

TEST(NewGame, DirectionsAreTheTopTwoBitsOfTheRawOutput)
{
    std::mt19937 engine(1);
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i)
        draws.push_back(DrawDirection(engine));
    EXPECT_EQ(draws, (std::vector<int>{1, 3, 2, 3, 0, 0}));
}

struct GoldenCase {
    std::uint32_t tick;
    int passes;
    Layout board;
    int blankRow, blankCol;
};

// Pinned results from the home board; any change to the engine, the draw or
// the step rule moves them.
const GoldenCase kGolden[] = {
    {1, 255, {4, 7, 2, 8, 9, 1, 3, 11, 5, 10, 12, 6, 13, 0, 14, 15}, 4, 2},
};

TEST(NewGame, MatchesThePinnedShuffleForSeedOne)
{
    for (const GoldenCase &g : kGolden) {
        SCOPED_TRACE(g.tick);
        FakeBoard board;
        board.view.tick = g.tick;
        std::vector<std::pair<int, int>> blankPerPass;
        board.view.onPump = [&](int) {
            blankPerPass.emplace_back(board.model.BlankRow(), board.model.BlankCol());
        };

        board.model.NewGame();

        EXPECT_EQ(board.view.pumps, g.passes);
        EXPECT_EQ(LayoutOf(board.model), g.board);
        EXPECT_EQ(board.model.BlankRow(), g.blankRow);
        EXPECT_EQ(board.model.BlankCol(), g.blankCol);
        EXPECT_EQ(BlankExchanges(board), kShuffleSteps);
        EXPECT_EQ(board.view.tickReads, 1);
        if (g.tick == 1) {
            // up, left, right, left, down, then a pass lost below row 4.
            const std::vector<std::pair<int, int>> start(blankPerPass.begin(),
                                                         blankPerPass.begin() + 7);
            EXPECT_EQ(start,
                      (std::vector<std::pair<int, int>>{
                          {4, 4}, {3, 4}, {3, 3}, {3, 4}, {3, 3}, {4, 3}, {4, 3}}));
        }
        EXPECT_TRUE(InvariantsHold(board.model));
    }
}

TEST(NewGame, TheTestsOwnShuffleModelGivesThePinnedBoardForSeedOne)
{
    // The model the next test trusts, held against the worked seed.
    const ShuffleResult r = ModelShuffle(1);
    EXPECT_EQ(r.board, kGolden[0].board);
    EXPECT_EQ(r.passes, kGolden[0].passes);
    EXPECT_EQ(r.blankRow, kGolden[0].blankRow);
    EXPECT_EQ(r.blankCol, kGolden[0].blankCol);
}

// Tick counts that use the whole 32 bits: a seed cut to 16 bits, or to any
// narrower type, gives another board for every one of these above 65535.
const std::uint32_t kTicks[] = {0u,          2u,          977u,       65535u,      65536u,
                                65537u,      1000000u,    123456789u, 0x7FFFFFFFu, 0x80000000u,
                                0xFFFF0001u, 0xFFFFFFFEu, 0xFFFFFFFFu};

std::string Hex(std::uint32_t tick)
{
    std::ostringstream s;
    s << "tick 0x" << std::hex << tick;
    return s.str();
}

TEST(NewGame, EachTickGivesTheBoardTheTwisterDrawsForThatWholeTick)
{
    for (const std::uint32_t tick : kTicks) {
        SCOPED_TRACE(Hex(tick));
        const ShuffleResult expected = ModelShuffle(tick);
        if (tick > 0xFFFFu) {
            // The case can tell the whole tick from its low half.
            ASSERT_NE(expected.board, ModelShuffle(tick & 0xFFFFu).board);
        }
        FakeBoard board;
        board.view.tick = tick;
        std::vector<std::pair<int, int>> blankPath{{4, 4}};
        board.view.onPump = [&](int) {
            const std::pair<int, int> at(board.model.BlankRow(), board.model.BlankCol());
            if (at != blankPath.back())
                blankPath.push_back(at);
        };

        board.model.NewGame();
        blankPath.emplace_back(board.model.BlankRow(), board.model.BlankCol());
        if (blankPath[blankPath.size() - 1] == blankPath[blankPath.size() - 2])
            blankPath.pop_back();

        EXPECT_EQ(LayoutOf(board.model), expected.board);
        EXPECT_EQ(board.model.BlankRow(), expected.blankRow);
        EXPECT_EQ(board.model.BlankCol(), expected.blankCol);
        EXPECT_EQ(board.view.pumps, expected.passes);
        EXPECT_EQ(blankPath, expected.path);
        EXPECT_EQ(board.view.tickReads, 1);
        // 200 exchanges, each changing the parity of row + column: the blank
        // ends on the corner's parity.
        EXPECT_EQ(BlankExchanges(board), kShuffleSteps);
        EXPECT_EQ((board.model.BlankRow() + board.model.BlankCol()) % 2, 0);
        EXPECT_TRUE(InvariantsHold(board.model));
        EXPECT_TRUE(board.view.infos.empty());
    }
}

TEST(NewGame, FromAnOddBlankCellTheParityStaysOdd)
{
    FakeBoard odd({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15});
    odd.view.tick = 0xC0FFEEu;
    odd.model.NewGame();
    EXPECT_EQ(LayoutOf(odd.model),
              ModelShuffle(0xC0FFEEu, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15}, 4, 3)
                  .board);
    EXPECT_EQ(BlankExchanges(odd), kShuffleSteps);
    EXPECT_EQ((odd.model.BlankRow() + odd.model.BlankCol()) % 2, 1);
}

TEST(NewGame, EqualTicksGiveEqualBoards)
{
    FakeBoard first, second, other;
    first.view.tick = second.view.tick = 4242;
    other.view.tick = 4243;
    first.model.NewGame();
    second.model.NewGame();
    other.model.NewGame();
    EXPECT_EQ(LayoutOf(first.model), LayoutOf(second.model));
    EXPECT_NE(LayoutOf(first.model), LayoutOf(other.model));
}

TEST(NewGame, ResetsTheCounterAndTextAlsoAfterASolvedBoard)
{
    FakeBoard board;
    board.Click(12);  // down into the corner
    board.Click(12);  // and back up: solved again, two moves counted
    ASSERT_TRUE(board.model.IsSolved());
    ASSERT_EQ(board.model.MoveCount(), 2);

    board.model.NewGame();

    EXPECT_EQ(board.model.MoveCount(), 0);
    EXPECT_EQ(board.view.statusText,
              "Po\xC4\x8D"
              "et tah\xC5\xAF : 0   ");
}

TEST(NewGame, AClickDuringTheShuffleMovesTilesAndTheShuffleGoesOnFromThere)
{
    FakeBoard board;
    board.view.onPump = [&](int pass) {
        if (pass == 10) {
            // Click the tile above the blank, or below it in row 1.
            const int row = board.model.BlankRow();
            const int col = board.model.BlankCol();
            board.model.Image1Click(*board.model.Board(row == 1 ? 2 : row - 1, col));
            EXPECT_EQ(board.model.MoveCount(), 1);
        }
    };
    board.model.NewGame();
    // 200 shuffle steps plus the click's one.
    EXPECT_EQ(BlankExchanges(board), kShuffleSteps + 1);
    EXPECT_EQ(board.model.MoveCount(), 0);
    EXPECT_EQ(board.view.statusText, MoveCountText(0));
    EXPECT_TRUE(InvariantsHold(board.model));
}

TEST(NewGame, RequestsDuringAShuffleRunOneMoreShuffleInsteadOfNesting)
{
    struct Case {
        const char *name;
        std::vector<int> requestPasses;  // passes of the pump that ask again
        int shuffles;
    };
    const Case cases[] = {
        {"none", {}, 1},
        {"one", {3}, 2},
        {"several in one shuffle", {3, 4, 100}, 2},
        {"one in the extra shuffle too", {3, 400}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeBoard board;
        int depth = 0;
        int maxDepth = 0;
        board.view.onPump = [&](int pass) {
            maxDepth = std::max(maxDepth, ++depth);
            EXPECT_TRUE(board.model.IsShuffling());
            if (std::find(c.requestPasses.begin(), c.requestPasses.end(), pass)
                != c.requestPasses.end())
                board.model.NewGame();
            --depth;
        };
        board.model.NewGame();
        EXPECT_EQ(maxDepth, 1);
        EXPECT_EQ(board.view.tickReads, c.shuffles);
        EXPECT_EQ(BlankExchanges(board), c.shuffles * kShuffleSteps);
        EXPECT_EQ(board.model.MoveCount(), 0);
        EXPECT_EQ(board.view.statusText, MoveCountText(0));
        EXPECT_EQ(board.view.statusWrites, 1);
        EXPECT_FALSE(board.model.IsShuffling());
    }
}

}  // namespace
}  // namespace kostickovna::testing
