// Any board model read as 16 numbers, and the soundness every board keeps,
// for the rules' tests and the window's alike; free of Qt.
#pragma once

#include "BoardModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

namespace kostickovna::testing {

// A board row by row, [1, 1] first: each cell's tile number, 0 for the blank.
using Layout = std::array<int, kTileCount>;

inline constexpr Layout kHome = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};

// Where a tile in a column or row stands inside the board panel.
inline int CellLeft(int col)
{
    return 80 * (col - 1);
}
inline int CellTop(int row)
{
    return 80 * (row - 1);
}

// The model's board as a layout; an empty cell reads as -1.
inline Layout LayoutOf(const BoardModel &model)
{
    Layout out{};
    for (int row = 1; row <= kBoardSize; ++row)
        for (int col = 1; col <= kBoardSize; ++col) {
            const Tile *image = model.Board(row, col);
            const int tag = image ? image->Tag() : -1;
            out[static_cast<std::size_t>((row - 1) * kBoardSize + col - 1)] =
                tag == kTileCount ? 0 : tag;
        }
    return out;
}

// Every image stands in exactly one cell, the blank where the model says,
// each image is shown at its cell's position, and the count is not negative.
inline ::testing::AssertionResult InvariantsHold(const BoardModel &model)
{
    std::array<int, kTileCount> seen{};
    for (int row = 1; row <= kBoardSize; ++row)
        for (int col = 1; col <= kBoardSize; ++col) {
            const Tile *image = model.Board(row, col);
            if (!image)
                return ::testing::AssertionFailure() << "empty cell [" << row << "," << col << "]";
            if (image->Tag() < 1 || image->Tag() > kTileCount)
                return ::testing::AssertionFailure()
                    << image->Name() << " has the tag " << image->Tag();
            if (++seen[static_cast<std::size_t>(image->Tag() - 1)] > 1)
                return ::testing::AssertionFailure() << image->Name() << " stands twice";
            if (image->Left() != CellLeft(col) || image->Top() != CellTop(row))
                return ::testing::AssertionFailure()
                    << image->Name() << " in [" << row << "," << col << "] is shown at ("
                    << image->Left() << "," << image->Top() << ")";
        }
    const Tile *blank = model.Board(model.BlankRow(), model.BlankCol());
    if (!blank || blank->Tag() != kTileCount)
        return ::testing::AssertionFailure()
            << "the blank is not at [" << model.BlankRow() << "," << model.BlankCol() << "]";
    if (model.MoveCount() < 0)
        return ::testing::AssertionFailure() << "negative move count " << model.MoveCount();
    return ::testing::AssertionSuccess();
}

}  // namespace kostickovna::testing
