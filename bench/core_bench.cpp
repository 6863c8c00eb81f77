// Times the rules' hot paths with plain tiles and a view that does nothing,
// so the figures are the core's own cost without any widget: a click that
// slides three tiles, a whole new game, and reading the version record.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "BoardModel.h"
#include "VersionRecord.h"

namespace {

using kostickovna::BoardModel;
using kostickovna::kBoardSize;
using kostickovna::kTileCount;

constexpr int kPitch = 80;

// A tile that only remembers where it is, like the picture control minus the
// drawing. The name is built once, as the control keeps its object name.
class BenchTile final : public kostickovna::Tile {
public:
    void Place(int tag, int left, int top)
    {
        tag_ = tag;
        left_ = left;
        top_ = top;
        name_ = "Image" + std::to_string(tag);
    }
    int Left() const override { return left_; }
    int Top() const override { return top_; }
    void SetLeft(int left) override { left_ = left; }
    void SetTop(int top) override { top_ = top; }
    std::string Name() const override { return name_; }
    int Tag() const override { return tag_; }

private:
    int tag_ = 0;
    int left_ = 0;
    int top_ = 0;
    std::string name_;
};

// A window that has nothing to pump and nobody to tell. The tick count moves
// on each shuffle so every new game is a different one.
class BenchView final : public kostickovna::BoardView {
public:
    void SetStatusText(const std::string &text) override { benchmark::DoNotOptimize(text.data()); }
    void ShowInfo(const std::string &) override { ++infos; }
    std::uint32_t TickCount() override { return ++tick; }
    void ProcessEvents() override {}
    void TellMove(std::int32_t, std::int32_t) override {}

    int infos = 0;
    std::uint32_t tick = 0;
};

// Sixteen tiles in their home cells, filled into a model as the window does.
struct BenchBoard {
    BenchBoard()
    {
        std::array<kostickovna::Tile *, kTileCount> images{};
        for (int k = 1; k <= kTileCount; ++k) {
            BenchTile &tile = tiles[static_cast<std::size_t>(k - 1)];
            tile.Place(k, kPitch * ((k - 1) % kBoardSize), kPitch * ((k - 1) / kBoardSize));
            images[static_cast<std::size_t>(k - 1)] = &tile;
        }
        model.Fill(images);
    }

    std::array<BenchTile, kTileCount> tiles;
    BenchView view;
    BoardModel model{view};
};

// Clicks the far end of the bottom row and back again, three tiles each way.
// A turn of three tiles around [3,3]..[4,4] first keeps the board unsolved,
// so the timing is of the slide and the solved check, never of a message.
void BM_ClickSlidingThreeTiles(benchmark::State &state)
{
    BenchBoard board;
    BoardModel &model = board.model;
    model.MoveBlankTo(3, 4);
    model.MoveBlankTo(3, 3);
    model.MoveBlankTo(4, 3);
    model.MoveBlankTo(4, 4);

    int far = 1;
    for (auto _ : state) {
        model.Image1Click(*model.Board(kBoardSize, far));
        far = kBoardSize + 1 - far;
    }
    if (model.BlankRow() != kBoardSize || model.BlankCol() + far != kBoardSize + 1
        || board.view.infos != 0)
        state.SkipWithError("a click did not slide the three tiles it should have");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClickSlidingThreeTiles);

// A whole "Nová": 200 steps of the blank, with a pump that returns at once.
void BM_NewGame(benchmark::State &state)
{
    BenchBoard board;
    for (auto _ : state) {
        board.model.NewGame();
        benchmark::DoNotOptimize(board.model.BlankRow());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewGame);

// What the About box does to show the version: the program's note segments
// walked where the loader mapped them.
void BM_ReadRunningProgramVersion(benchmark::State &state)
{
    if (kostickovna::ReadRunningProgramVersion().empty()) {
        state.SkipWithError("this program carries no version record");
        return;
    }
    for (auto _ : state) {
        std::string version = kostickovna::ReadRunningProgramVersion();
        benchmark::DoNotOptimize(version.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadRunningProgramVersion);

}  // namespace

BENCHMARK_MAIN();
