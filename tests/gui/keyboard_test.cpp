// Playing with the arrow keys through real key events on the game window:
// each key is a click on the tile beside the blank, the board keeps the
// focus, and keys go to a box while one is open.
#include "BoardPanel.h"
#include "GameWindow.h"

#include <QWindow>

#include <ostream>

namespace kostickovna::testing {
namespace {

class KeyboardTest : public GameWindowTest {
protected:
    KeyboardTest() : GameWindowTest(Start::Active) {}

    // Moves the blank to [row, col] with at most two mouse clicks.
    void PutBlankAt(int row, int col) const
    {
        if (window.Model().BlankRow() != row)
            Click(row, window.Model().BlankCol());
        if (window.Model().BlankCol() != col)
            Click(row, col);
        ASSERT_EQ(window.Model().BlankRow(), row);
        ASSERT_EQ(window.Model().BlankCol(), col);
    }
    // A key as the player's keyboard sends it: to the active window, which
    // hands it to its focus widget.
    static void Press(QWindow *target, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(target, key, modifiers);
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        Press(window.windowHandle(), key, modifiers);
    }

    QWidget *BoardPanel() const { return window.findChild<TBoardPanel *>(); }
};

struct KeyCase {
    const char *name;
    int blankRow, blankCol;
    Qt::Key key;
    int fromRow, fromCol;  // the tile that slides into the blank; 0, 0: none
    // The number pad's arrows, with NumLock off, come with this modifier.
    Qt::KeyboardModifiers modifiers = {};
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

constexpr Qt::KeyboardModifiers kNumberPad = Qt::KeypadModifier;

// Every key from the middle, and at each edge the key that would need a tile
// beyond it beside the one that has a tile; the number pad's arrows as the
// arrows.
const KeyCase kKeys[] = {
    {"LeftTakesTheTileOnTheRight", 2, 2, Qt::Key_Left, 2, 3},
    {"RightTakesTheTileOnTheLeft", 2, 3, Qt::Key_Right, 2, 2},
    {"UpTakesTheTileBelow", 2, 2, Qt::Key_Up, 3, 2},
    {"DownTakesTheTileAbove", 3, 3, Qt::Key_Down, 2, 3},
    {"LeftAtTheRightEdge", 1, 4, Qt::Key_Left, 0, 0},
    {"RightAtTheRightEdge", 1, 4, Qt::Key_Right, 1, 3},
    {"RightAtTheLeftEdge", 3, 1, Qt::Key_Right, 0, 0},
    {"LeftAtTheLeftEdge", 3, 1, Qt::Key_Left, 3, 2},
    {"UpAtTheBottomEdge", 4, 2, Qt::Key_Up, 0, 0},
    {"DownAtTheBottomEdge", 4, 2, Qt::Key_Down, 3, 2},
    {"DownAtTheTopEdge", 1, 1, Qt::Key_Down, 0, 0},
    {"UpAtTheTopEdge", 1, 1, Qt::Key_Up, 2, 1},
    {"UpInTheBottomRightCorner", 4, 4, Qt::Key_Up, 0, 0},
    {"LeftInTheBottomRightCorner", 4, 4, Qt::Key_Left, 0, 0},
    {"NumberPadLeft", 2, 2, Qt::Key_Left, 2, 3, kNumberPad},
    {"NumberPadRight", 2, 3, Qt::Key_Right, 2, 2, kNumberPad},
    {"NumberPadUp", 2, 2, Qt::Key_Up, 3, 2, kNumberPad},
    {"NumberPadDown", 3, 3, Qt::Key_Down, 2, 3, kNumberPad},
};

class ArrowKeyTest : public KeyboardTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ArrowKeyTest, SlidesTheTileBesideTheBlankAsAClickDoesOrNothingAtTheEdge)
{
    const KeyCase &c = GetParam();
    PutBlankAt(c.blankRow, c.blankCol);
    const Layout before = Board();
    const int count = window.Model().MoveCount();
    const QString status = Status();
    const int tag = c.fromRow ? window.Model().Board(c.fromRow, c.fromCol)->Tag() : 0;

    Press(c.key, c.modifiers);

    if (!c.fromRow) {
        EXPECT_EQ(Board(), before);
        EXPECT_EQ(window.Model().MoveCount(), count);
        EXPECT_EQ(Status(), status);
        return;
    }
    EXPECT_EQ(window.Model().Board(c.blankRow, c.blankCol)->Tag(), tag);
    EXPECT_EQ(window.Model().BlankRow(), c.fromRow);
    EXPECT_EQ(window.Model().BlankCol(), c.fromCol);
    // Drawn where it now stands, counted and shown as a click is.
    EXPECT_EQ(At(c.blankRow, c.blankCol)->pos(),
              QPoint(80 * (c.blankCol - 1), 80 * (c.blankRow - 1)));
    EXPECT_EQ(window.Model().MoveCount(), count + 1);
    EXPECT_EQ(Status(), CountText(count + 1));
}

INSTANTIATE_TEST_SUITE_P(MiddleAndEdges, ArrowKeyTest, ::testing::ValuesIn(kKeys),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, TheBoardHoldsTheFocusAndTabKeepsIt)
{
    EXPECT_EQ(QApplication::focusWidget(), BoardPanel());
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), BoardPanel());

    // Back from the help box, the arrows play again at once.
    WhenModalShown([](QWidget *box) { QTest::keyClick(box->windowHandle(), Qt::Key_Escape); });
    Press(Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    // This platform has no window manager to hand the activation back.
    ASSERT_TRUE(Activate());
    EXPECT_EQ(QApplication::focusWidget(), BoardPanel());
    PutBlankAt(2, 2);
    Press(Qt::Key_Left);
    EXPECT_EQ(window.Model().BlankCol(), 3);
}

TEST_F(KeyboardTest, KeysWhileABoxIsOpenGoToTheBox)
{
    struct Case {
        const char *name;
        std::function<void(THlavni &)> open;
    };
    const Case cases[] = {
        {"help box", [](THlavni &w) { QTest::keyClick(w.windowHandle(), Qt::Key_F1); }},
        {"About", [](THlavni &w) { w.findChild<QAction *>("HMenu_Oprogramu")->trigger(); }},
    };
    PutBlankAt(2, 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Layout before = Board();
        const int count = window.Model().MoveCount();
        bool boxStayedOpen = false;
        WhenModalShown([&](QWidget *box) {
            for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
                Press(box->windowHandle(), key);
            boxStayedOpen = box->isVisible();
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        });
        c.open(window);
        EXPECT_TRUE(boxStayedOpen);
        EXPECT_EQ(Board(), before);
        EXPECT_EQ(window.Model().MoveCount(), count);
        ASSERT_TRUE(Activate());
    }
}

}  // namespace
}  // namespace kostickovna::testing
