// A tile pressed through accessibility while a modal box or dialog blocks the
// window does nothing, as a mouse click on it does nothing; once the box is
// closed the same press plays the move.
#include "GameWindow.h"

#include <QAccessible>
#include <QDialog>
#include <QMessageBox>

#include <cctype>
#include <functional>
#include <string>

namespace kostickovna::testing {
namespace {

// Presses a tile through its accessible action, as a screen reader does.
void PressAccessibly(TTileImage *tile)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(tile);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->actionInterface(), nullptr);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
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

class ModalPressTest : public GameWindowTest, public ::testing::WithParamInterface<Blocker> {
protected:
    ModalPressTest() : GameWindowTest(Start::Active) {}
};

TEST_P(ModalPressTest, APressWhileTheBoxIsOpenChangesNothing)
{
    TTileImage *tile = Neighbour();
    ASSERT_NE(tile, nullptr);
    const auto before = Board();
    const QPoint tileAt = tile->pos();
    bool pressed = false;
    WhenModalShown([&](QWidget *modal) {
        PressAccessibly(tile);
        pressed = true;
        EXPECT_EQ(Board(), before);
        EXPECT_EQ(window.Model().MoveCount(), 0);
        EXPECT_EQ(tile->pos(), tileAt);
        EXPECT_TRUE(modal->isVisible()) << "the box stays open";
        modal->close();
    });
    GetParam().open(window);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(Board(), before);

    // With the box gone the same press plays the move.
    PressAccessibly(tile);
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

using ModelessPressTest = GameWindowTest;

// A window that is not modal leaves the board playable.
TEST_F(ModelessPressTest, APressBesideAModelessWindowPlays)
{
    QDialog other(&window);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    PressAccessibly(Neighbour());
    EXPECT_EQ(window.Model().MoveCount(), 1);
}

}  // namespace
}  // namespace kostickovna::testing
