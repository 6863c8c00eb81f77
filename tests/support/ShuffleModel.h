// The shuffle written out again from its rules, apart from the game's code,
// so tests can tell what board a tick count must give: a standard 32-bit
// Mersenne Twister seeded with the tick, a direction from the top two bits of
// each raw output (0 down, 1 up, 2 right, 3 left), a pass that would leave
// the board lost, until 200 steps are made.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace kostickovna::testing {

struct ShuffleResult {
    std::array<int, 16> board{};  // row by row, 0 for the blank
    int blankRow = 4, blankCol = 4;
    int passes = 0;
    // The blank's cells, [row, col], from where it starts to where it ends:
    // one entry per step and one for the start.
    std::vector<std::pair<int, int>> path;
};

inline ShuffleResult ModelShuffle(std::uint32_t tick, const std::array<int, 16> &start,
                                  int blankRow, int blankCol)
{
    ShuffleResult r;
    r.board = start;
    r.blankRow = blankRow;
    r.blankCol = blankCol;
    r.path.emplace_back(blankRow, blankCol);
    std::mt19937 twister(tick);
    for (int steps = 0; steps < 200;) {
        ++r.passes;
        const std::uint32_t x = static_cast<std::uint32_t>(twister());
        const unsigned direction = x >> 30;
        int row = r.blankRow;
        int col = r.blankCol;
        if (direction == 0)
            ++row;
        else if (direction == 1)
            --row;
        else if (direction == 2)
            ++col;
        else
            --col;
        if (row < 1 || row > 4 || col < 1 || col > 4)
            continue;
        std::swap(r.board[static_cast<std::size_t>((r.blankRow - 1) * 4 + r.blankCol - 1)],
                  r.board[static_cast<std::size_t>((row - 1) * 4 + col - 1)]);
        r.blankRow = row;
        r.blankCol = col;
        r.path.emplace_back(row, col);
        ++steps;
    }
    return r;
}

// From the home board, blank at [4, 4].
inline ShuffleResult ModelShuffle(std::uint32_t tick)
{
    return ModelShuffle(tick, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}, 4, 4);
}

}  // namespace kostickovna::testing
