// A board of plain tile records and a recording view, so the rules run
// without a window. Boards are written as 16 numbers row by row, 0 = blank.
#pragma once

#include "BoardModel.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kostickovna::testing {

using Layout = std::array<int, kTileCount>;

inline constexpr Layout kHome = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};

struct SetterCall {
    std::string name;
    char coordinate;  // 'L' or 'T'
    int value;
    bool operator==(const SetterCall &) const = default;
};

inline void PrintTo(const SetterCall &call, std::ostream *os)
{
    *os << call.name << (call.coordinate == 'L' ? ".SetLeft(" : ".SetTop(") << call.value << ")";
}

class FakeTile : public Tile {
public:
    FakeTile() = default;
    FakeTile(int tag, int left, int top, std::vector<SetterCall> *log)
        : tag_(tag), left_(left), top_(top), log_(log)
    {}
    int Left() const override { return left_; }
    int Top() const override { return top_; }
    void SetLeft(int left) override
    {
        left_ = left;
        Record('L', left);
    }
    void SetTop(int top) override
    {
        top_ = top;
        Record('T', top);
    }
    std::string Name() const override { return "Image" + std::to_string(tag_); }
    int Tag() const override { return tag_; }

private:
    void Record(char coordinate, int value)
    {
        if (log_)
            log_->push_back({Name(), coordinate, value});
    }
    int tag_ = 0;
    int left_ = 0;
    int top_ = 0;
    std::vector<SetterCall> *log_ = nullptr;
};

class FakeView : public BoardView {
public:
    void SetStatusText(const std::string &text) override
    {
        statusText = text;
        ++statusWrites;
    }
    void ShowInfo(const std::string &text) override { infos.push_back(text); }
    std::uint32_t TickCount() override
    {
        ++tickReads;
        return tick;
    }
    void ProcessEvents() override
    {
        ++pumps;
        if (onPump)
            onPump(pumps);
    }

    std::string statusText;
    int statusWrites = 0;
    std::vector<std::string> infos;
    std::uint32_t tick = 1;
    int tickReads = 0;
    int pumps = 0;
    std::function<void(int pass)> onPump;
};

inline int CellLeft(int col)
{
    return 80 * (col - 1);
}
inline int CellTop(int row)
{
    return 80 * (row - 1);
}

// Sixteen tiles laid out as `layout`, filled into a model as the window does.
class FakeBoard {
public:
    explicit FakeBoard(const Layout &layout = kHome)
    {
        // Fill always puts the blank at [4, 4]. Lay the blank out there,
        // with the tile from [4, 4] in the blank's cell, and let one
        // exchange put both where the layout wants them.
        int blankIndex = 0;
        for (int i = 0; i < kTileCount; ++i)
            if (layout[static_cast<std::size_t>(i)] == 0)
                blankIndex = i;
        Layout filled = layout;
        std::swap(filled[static_cast<std::size_t>(blankIndex)], filled[kTileCount - 1]);
        std::array<kostickovna::Tile *, kTileCount> images{};
        for (int i = 0; i < kTileCount; ++i) {
            const int number = filled[static_cast<std::size_t>(i)];
            const int tag = number == 0 ? kTileCount : number;
            FakeTile &tile = tiles[static_cast<std::size_t>(tag - 1)];
            tile = FakeTile(tag, CellLeft(i % 4 + 1), CellTop(i / 4 + 1), &setterLog);
            images[static_cast<std::size_t>(i)] = &tile;
        }
        model.Fill(images);
        model.MoveBlankTo(blankIndex / 4 + 1, blankIndex % 4 + 1);
        setterLog.clear();
    }

    // The board as 16 numbers, row by row, 0 for the blank.
    Layout Read() const
    {
        Layout out{};
        for (int row = 1; row <= kBoardSize; ++row)
            for (int col = 1; col <= kBoardSize; ++col) {
                const int tag = model.Board(row, col)->Tag();
                out[static_cast<std::size_t>((row - 1) * 4 + col - 1)] =
                    tag == kTileCount ? 0 : tag;
            }
        return out;
    }

    FakeTile &Tile(int number)
    {
        return tiles[static_cast<std::size_t>((number == 0 ? kTileCount : number) - 1)];
    }

    void Click(int number) { model.Image1Click(Tile(number)); }
    void ClickCell(int row, int col) { model.Image1Click(*model.Board(row, col)); }

    std::array<FakeTile, kTileCount> tiles;
    std::vector<SetterCall> setterLog;
    FakeView view;
    BoardModel model{view};
};

// Every image stands in exactly one cell, the blank where the model says,
// and each image is shown at its cell's position.
inline ::testing::AssertionResult InvariantsHold(const FakeBoard &board)
{
    std::array<int, kTileCount> seen{};
    for (int row = 1; row <= kBoardSize; ++row)
        for (int col = 1; col <= kBoardSize; ++col) {
            const Tile *image = board.model.Board(row, col);
            if (!image)
                return ::testing::AssertionFailure() << "empty cell [" << row << "," << col << "]";
            if (++seen[static_cast<std::size_t>(image->Tag() - 1)] > 1)
                return ::testing::AssertionFailure() << image->Name() << " stands twice";
            if (image->Left() != CellLeft(col) || image->Top() != CellTop(row))
                return ::testing::AssertionFailure()
                    << image->Name() << " in [" << row << "," << col << "] is shown at ("
                    << image->Left() << "," << image->Top() << ")";
        }
    const Tile *blank = board.model.Board(board.model.BlankRow(), board.model.BlankCol());
    if (!blank || blank->Tag() != kTileCount)
        return ::testing::AssertionFailure() << "the blank is not at [" << board.model.BlankRow()
                                             << "," << board.model.BlankCol() << "]";
    if (board.model.MoveCount() < 0)
        return ::testing::AssertionFailure() << "negative move count";
    return ::testing::AssertionSuccess();
}

}  // namespace kostickovna::testing
