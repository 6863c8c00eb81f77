// The puzzle's rules without any widget: which tile image stands where, the
// move counter, the click rule and the shuffle.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>

namespace kostickovna {

// One tile picture as the rules see it: a position inside the board panel,
// a unique name and its home number. The window's picture control implements
// it; tests use a plain record.
class Tile {
public:
    virtual ~Tile() = default;
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    // Each setter keeps the other coordinate and the size.
    virtual void SetLeft(int left) = 0;
    virtual void SetTop(int top) = 0;
    virtual std::string Name() const = 0;
    // Home number 1..16; 16 is the blank.
    virtual int Tag() const = 0;
};

// What the rules need of the window besides the tiles.
class BoardView {
public:
    virtual ~BoardView() = default;
    virtual void SetStatusText(const std::string &text) = 0;
    // Modal; returns when the player has closed the message.
    virtual void ShowInfo(const std::string &text) = 0;
    // Milliseconds since system start, wrapping at 2^32; seeds each shuffle.
    virtual std::uint32_t TickCount() = 0;
    // Lets pending window events run; called on every pass of a shuffle.
    virtual void ProcessEvents() = 0;
    // A click slid tiles; the blank stood at [fromRow, fromCol] before it.
    // Comes after the new status text and before a finished board's message.
    virtual void TellMove(std::int32_t fromRow, std::int32_t fromCol) = 0;
};

inline constexpr int kBoardSize = 4;
inline constexpr int kTileCount = kBoardSize * kBoardSize;
inline constexpr int kShuffleSteps = 200;
inline constexpr char kFinishedText[] = "Hra je dokončená.";

// The arrow keys, named by the way the tile they slide moves.
enum class Arrow { Left, Right, Up, Down };

// "Počet tahů : <count>   " — the status bar's only text.
std::string MoveCountText(std::int32_t moveCount);

// Direction of one shuffle pass from one raw 32-bit output of the engine:
// its top two bits (0 down, 1 up, 2 right, 3 left). Reading raw output keeps
// the shuffle identical for a seed on every standard library.
int DrawDirection(std::mt19937 &engine);

class BoardModel {
public:
    explicit BoardModel(BoardView &view) : view_(view) {}
    BoardModel(const BoardModel &) = delete;
    BoardModel &operator=(const BoardModel &) = delete;

    // Puts images[K-1] (home number K) in its home cell, the blank at [4, 4]
    // and the counter at 0. Writes no status text. Does not take ownership.
    void Fill(std::span<Tile *const, kTileCount> images);

    // Cells are [row, col], both 1..4, row 1 at the top.
    Tile *Board(int row, int col) const;
    std::int32_t BlankRow() const { return blankRow_; }
    std::int32_t BlankCol() const { return blankCol_; }
    std::int32_t MoveCount() const { return moveCount_; }
    bool IsShuffling() const { return shuffling_; }

    // Exchanges the blank with the image in [row, col], on screen and on the
    // board. Callers pass a neighbour of the blank; the blank's own cell
    // changes nothing, and a cell off the board is ignored.
    void MoveBlankTo(std::int32_t row, std::int32_t col);

    // True when every cell, the blank's included, holds its home image.
    bool IsSolved() const;

    // A click on `sender`, the one click rule of the game: slides it and the
    // tiles between it and the blank one cell toward the blank when it is in
    // the blank's row or column, counts that as one move and tells the view;
    // then, whether or not anything moved, announces a solved board.
    void Image1Click(const Tile &sender);

    // The tile an arrow key slides into the blank: the blank's neighbour on
    // the side the arrow points away from (Left takes the tile right of the
    // blank). Null when the blank is at that edge.
    Tile *TileForArrow(Arrow arrow) const;

    // 200 random steps of the blank seeded from the tick count, then the
    // counter back to 0. Pumps events on every pass, so it can be re-entered;
    // see the definition for what a nested request does.
    void NewGame();

private:
    // The slide of a click; true when it moved.
    bool Slide(const Tile &sender);
    // Announces a solved board.
    void CheckFinished();
    void ShuffleOnce();
    static bool OnBoard(std::int32_t row, std::int32_t col);
    // Row-major position of an on-board cell in board_.
    static std::size_t Index(std::int32_t row, std::int32_t col);
    Tile *&Cell(std::int32_t row, std::int32_t col);

    BoardView &view_;
    std::array<Tile *, kTileCount> board_{};  // row-major, [1,1] first
    Tile *swapImage_ = nullptr;
    std::int32_t blankRow_ = kBoardSize;
    std::int32_t blankCol_ = kBoardSize;
    std::int32_t moveCount_ = 0;
    bool shuffling_ = false;
    bool newGameRequested_ = false;
};

}  // namespace kostickovna
