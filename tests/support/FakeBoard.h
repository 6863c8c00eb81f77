// A board of plain tile records and a recording view, so the rules run
// without a window. Boards are written as 16 numbers row by row, 0 = blank.
#pragma once

#include "BoardLayout.h"
#include "BoardModel.h"

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kostickovna::testing {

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
        told.push_back("status " + text);
    }
    void ShowInfo(const std::string &text) override
    {
        infos.push_back(text);
        told.push_back("info " + text);
    }
    void TellMove(std::int32_t fromRow, std::int32_t fromCol) override
    {
        told.push_back("move from " + std::to_string(fromRow) + "," + std::to_string(fromCol));
    }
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
    // Everything the view was told, in order: "status <text>", "info <text>",
    // "move from <row>,<col>".
    std::vector<std::string> told;
    std::uint32_t tick = 1;
    int tickReads = 0;
    int pumps = 0;
    std::function<void(int pass)> onPump;
};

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

}  // namespace kostickovna::testing
