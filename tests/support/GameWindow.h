// The game's main window for one test, shown before the test starts, and the
// ways the window tests read and drive it: tiles by name and by cell, the
// status text, the menu.
#pragma once

#include "BoardLayout.h"
#include "GuiTestSupport.h"
#include "Hlavni_f.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QString>

namespace kostickovna::testing {

// The status text after `count` moves.
inline QString CountText(int count)
{
    return QString::fromUtf8("Počet tahů : %1   ").arg(count);
}

// Owns a THlavni; SetUp shows it as far as the fixture's Start says. The
// helpers are public so that a table's rows can drive the window too.
class GameWindowTest : public WidgetTest {
public:
    // How far SetUp takes the window: left hidden for the test to show,
    // shown and exposed, or shown and active. Keys and shortcuts reach
    // only the active window.
    enum class Start { Hidden, Exposed, Active };

    // The window's child of type T with that object name; a missing one
    // fails the test.
    template <typename T> T *Find(const QString &name) const
    {
        T *found = window.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // "Image<tag>": 1 to 15 the numbered tiles, 16 the blank.
    TTileImage *Tile(int tag) const { return Find<TTileImage>(QStringLiteral("Image%1").arg(tag)); }
    // The tile a cell of the board holds.
    TTileImage *At(int row, int col) const { return Tile(window.Model().Board(row, col)->Tag()); }
    // A tile next to the blank: above it, or below it when the blank is in
    // row 1.
    TTileImage *Neighbour() const
    {
        const int row = window.Model().BlankRow();
        return At(row == 1 ? 2 : row - 1, window.Model().BlankCol());
    }
    // A left click in the middle of a tile.
    static void Click(TTileImage *tile)
    {
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(40, 40));
    }
    void Click(int row, int col) const { Click(At(row, col)); }
    // A menu's title in the menu bar, then its item, as a player chooses it.
    void Choose(const char *menu, const char *item) const
    {
        ClickMenuItem(Bar(), Find<QMenu>(QString::fromLatin1(menu)),
                      Find<QAction>(QString::fromLatin1(item)));
    }
    QMenuBar *Bar() const { return window.menuBar(); }
    QString Status() const { return window.statusBar()->currentMessage(); }
    Layout Board() const { return LayoutOf(window.Model()); }

    // Shows the window and waits until it is exposed.
    ::testing::AssertionResult Show()
    {
        window.show();
        if (QTest::qWaitForWindowExposed(&window))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the game window was not exposed";
    }
    // Makes the window active, also again after a box has closed: the
    // offscreen platform has no window manager to hand activation back.
    ::testing::AssertionResult Activate()
    {
        window.activateWindow();
        if (QTest::qWaitForWindowActive(&window))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the game window did not become active";
    }

    THlavni window;

protected:
    explicit GameWindowTest(Start start = Start::Exposed) : start_(start) {}

    void SetUp() override
    {
        if (start_ == Start::Exposed) {
            ASSERT_TRUE(Show());
        } else if (start_ == Start::Active) {
            window.show();
            ASSERT_TRUE(Activate());
        }
    }

private:
    Start start_;
};

}  // namespace kostickovna::testing
