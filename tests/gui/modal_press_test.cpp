// A tile pressed through accessibility while a modal box or dialog blocks the
// window does nothing, as a mouse click on it does nothing; once the box is
// closed the same press plays the move.
#include "GuiTestSupport.h"
#include "Hlavni_f.h"

#include <QAccessible>
#include <QDialog>
#include <QMessageBox>

#include <array>
#include <cctype>
#include <functional>
#include <string>

namespace kostickovna::testing {
namespace {

// The tags of the board, row by row, to compare whole positions.
std::array<int, kTileCount> Position(const BoardModel &model)
{
    std::array<int, kTileCount> tags{};
    for (int row = 1; row <= kBoardSize; ++row)
        for (int col = 1; col <= kBoardSize; ++col)
            tags[static_cast<std::size_t>((row - 1) * kBoardSize + col - 1)] =
                model.Board(row, col)->Tag();
    return tags;
}

struct Blocker {
    const char *what;
    // Opens the modal window and returns once it is closed.
    std::function<void(THlavni &)> open;
};

void PrintTo(const Blocker &blocker, std::ostream *os)
{
    *os << blocker.what;
}

class ModalPressTest : public WidgetTest, public ::testing::WithParamInterface<Blocker> {
protected:
    void SetUp() override
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // A tile beside the blank, so a press on it would move it.
    TTileImage *Neighbour() const
    {
        const int row = window.Model().BlankRow();
        const int tag =
            window.Model().Board(row == 1 ? 2 : row - 1, window.Model().BlankCol())->Tag();
        return window.findChild<TTileImage *>(QStringLiteral("Image%1").arg(tag));
    }
    static void Press(TTileImage *tile)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(tile);
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    THlavni window;
};

TEST_P(ModalPressTest, APressWhileTheBoxIsOpenChangesNothing)
{
    TTileImage *tile = Neighbour();
    ASSERT_NE(tile, nullptr);
    const auto before = Position(window.Model());
    const QPoint tileAt = tile->pos();
    bool pressed = false;
    WhenModalShown([&](QWidget *modal) {
        Press(tile);
        pressed = true;
        EXPECT_EQ(Position(window.Model()), before);
        EXPECT_EQ(window.Model().MoveCount(), 0);
        EXPECT_EQ(tile->pos(), tileAt);
        EXPECT_TRUE(modal->isVisible()) << "the box stays open";
        modal->close();
    });
    GetParam().open(window);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(Position(window.Model()), before);

    // With the box gone the same press plays the move.
    Press(tile);
    EXPECT_EQ(window.Model().MoveCount(), 1);
    EXPECT_NE(tile->pos(), tileAt);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ModalPressTest,
    ::testing::Values(Blocker{"help box", [](THlavni &w) { w.HMenu_NanvodClick(); }},
                      Blocker{"About dialog", [](THlavni &w) { w.HMenu_OprogramuClick(); }},
                      Blocker{"box modal to the window",
                              [](THlavni &w) {
                                  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("x"),
                                                  QStringLiteral("y"), QMessageBox::Ok, &w);
                                  box.setWindowModality(Qt::WindowModal);
                                  box.exec();
                              }}),
    [](const ::testing::TestParamInfo<Blocker> &info) {
        std::string name;
        for (const char *c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

class ModelessPressTest : public WidgetTest {};

// A window that is not modal leaves the board playable.
TEST_F(ModelessPressTest, APressBesideAModelessWindowPlays)
{
    THlavni window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QDialog other(&window);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    const int row = window.Model().BlankRow();
    const int tag = window.Model().Board(row == 1 ? 2 : row - 1, window.Model().BlankCol())->Tag();
    auto *tile = window.findChild<TTileImage *>(QStringLiteral("Image%1").arg(tag));
    QAccessible::queryAccessibleInterface(tile)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(window.Model().MoveCount(), 1);
}

}  // namespace
}  // namespace kostickovna::testing
