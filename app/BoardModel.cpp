// The board, the click rule and the shuffle.
#include "BoardModel.h"

#include <cassert>

namespace kostickovna {

std::string MoveCountText(std::int32_t moveCount)
{
    return "Počet tahů : " + std::to_string(moveCount) + "   ";
}

int DrawDirection(std::mt19937 &engine)
{
    const std::uint32_t x = static_cast<std::uint32_t>(engine());
    return static_cast<int>((std::uint64_t{x} * 4) >> 32);
}

bool BoardModel::OnBoard(std::int32_t row, std::int32_t col)
{
    return row >= 1 && row <= kBoardSize && col >= 1 && col <= kBoardSize;
}

std::size_t BoardModel::Index(std::int32_t row, std::int32_t col)
{
    assert(OnBoard(row, col));
    return static_cast<std::size_t>(row - 1) * kBoardSize + static_cast<std::size_t>(col - 1);
}

Tile *&BoardModel::Cell(std::int32_t row, std::int32_t col)
{
    return board_[Index(row, col)];
}

Tile *BoardModel::Board(int row, int col) const
{
    return OnBoard(row, col) ? board_[Index(row, col)] : nullptr;
}

void BoardModel::Fill(std::span<Tile *const, kTileCount> images)
{
    for (int row = 1; row <= kBoardSize; ++row)
        for (int col = 1; col <= kBoardSize; ++col)
            Cell(row, col) = images[Index(row, col)];
    blankRow_ = kBoardSize;
    blankCol_ = kBoardSize;
    moveCount_ = 0;
}

void BoardModel::MoveBlankTo(std::int32_t row, std::int32_t col)
{
    // Off the board there is no image to exchange with; no caller asks for it.
    if (!OnBoard(row, col))
        return;
    Tile *blank = Cell(blankRow_, blankCol_);
    Tile *other = Cell(row, col);
    // The images only trade positions, so together they always cover the
    // sixteen home positions; no position is ever computed from a cell.
    const int left0 = blank->Left();
    const int top0 = blank->Top();
    blank->SetLeft(other->Left());
    blank->SetTop(other->Top());
    other->SetLeft(left0);
    other->SetTop(top0);

    swapImage_ = Cell(blankRow_, blankCol_);
    Cell(blankRow_, blankCol_) = Cell(row, col);
    Cell(row, col) = swapImage_;

    blankRow_ = row;
    blankCol_ = col;
}

bool BoardModel::IsSolved() const
{
    for (int row = 1; row <= kBoardSize; ++row)
        for (int col = 1; col <= kBoardSize; ++col)
            if (Board(row, col)->Tag() != kBoardSize * (row - 1) + col)
                return false;
    return true;
}

void BoardModel::Image1Click(const Tile &sender)
{
    const std::int32_t fromRow = blankRow_;
    const std::int32_t fromCol = blankCol_;
    // The move is told before a finished board's message opens, so a screen
    // reader says it first. A click that moved nothing still ends in the
    // check: on a solved board it announces the finish again.
    if (Slide(sender))
        view_.TellMove(fromRow, fromCol);
    CheckFinished();
}

bool BoardModel::Slide(const Tile &sender)
{
    // The directions in the order they are tried: tiles below the blank,
    // above, right, left. Within one direction the farthest distance comes
    // first, so a slide of k tiles steps the blank k times toward the clicked
    // tile and the nearest test finishes it.
    struct Direction {
        int rowStep;
        int colStep;
    };
    static constexpr Direction kDirections[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

    // Cleared when a slide is finished. Without it the tile just slid would
    // match a later direction (it now sits next to the blank on the opposite
    // side) and slide straight back.
    bool noSlideYet = true;
    const std::string clicked = sender.Name();
    for (const Direction &d : kDirections) {
        for (int distance = 3; distance >= 1 && noSlideYet; --distance) {
            const std::int32_t row = blankRow_ + d.rowStep * distance;
            const std::int32_t col = blankCol_ + d.colStep * distance;
            if (!OnBoard(row, col) || Cell(row, col)->Name() != clicked)
                continue;
            MoveBlankTo(blankRow_ + d.rowStep, blankCol_ + d.colStep);
            if (distance == 1) {
                ++moveCount_;
                view_.SetStatusText(MoveCountText(moveCount_));
                noSlideYet = false;
            }
        }
    }
    return !noSlideYet;
}

Tile *BoardModel::TileForArrow(Arrow arrow) const
{
    switch (arrow) {
    case Arrow::Left: return Board(blankRow_, blankCol_ + 1);
    case Arrow::Right: return Board(blankRow_, blankCol_ - 1);
    case Arrow::Up: return Board(blankRow_ + 1, blankCol_);
    case Arrow::Down: return Board(blankRow_ - 1, blankCol_);
    }
    return nullptr;
}

void BoardModel::CheckFinished()
{
    if (IsSolved())
        view_.ShowInfo(kFinishedText);
}

void BoardModel::NewGame()
{
    // Each pass pumps events, so "Nová" can arrive while a shuffle runs.
    // Rather than nesting a second shuffle inside the first, the request is
    // remembered and served by one more full shuffle once the running one
    // ends; any number of requests during one shuffle make one more.
    if (shuffling_) {
        newGameRequested_ = true;
        return;
    }
    struct ShufflingScope {
        bool &flag;
        explicit ShufflingScope(bool &f) : flag(f) { flag = true; }
        ~ShufflingScope() { flag = false; }
    } scope(shuffling_);
    do {
        newGameRequested_ = false;
        ShuffleOnce();
    } while (newGameRequested_);

    moveCount_ = 0;
    view_.SetStatusText(MoveCountText(moveCount_));
}

void BoardModel::ShuffleOnce()
{
    std::mt19937 engine(view_.TickCount());
    int steps = 0;
    while (steps < kShuffleSteps) {
        view_.ProcessEvents();
        // The blank is read afresh on every pass: a click handled by the
        // pump may have moved it.
        std::int32_t row = blankRow_;
        std::int32_t col = blankCol_;
        switch (DrawDirection(engine)) {
        case 0: ++row; break;
        case 1: --row; break;
        case 2: ++col; break;
        default: --col; break;
        }
        // A direction off the board costs a pass but not a step.
        if (OnBoard(row, col)) {
            MoveBlankTo(row, col);
            ++steps;
        }
    }
}

}  // namespace kostickovna
