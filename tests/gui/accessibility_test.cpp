// What a screen reader learns: each tile's name and cell, the move counter,
// and the About dialog's link.
#include "AboutInfo.h"
#include "GameWindow.h"
#include "UrlRecorder.h"

#include <QAccessible>
#include <QDialog>
#include <QLabel>

namespace kostickovna::testing {
namespace {

QAccessibleInterface *Accessible(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(iface, nullptr);
    return iface;
}

class AccessibilityTest : public GameWindowTest {
protected:
    AccessibilityTest() : GameWindowTest(Start::Active) {}

    // Every tile tells the cell the board model has it in.
    void ExpectDescriptionsFollowTheBoard() const
    {
        for (int row = 1; row <= 4; ++row)
            for (int col = 1; col <= 4; ++col) {
                TTileImage *tile = At(row, col);
                EXPECT_EQ(Accessible(tile)->text(QAccessible::Description),
                          QStringLiteral("Řádek %1, sloupec %2").arg(row).arg(col))
                    << tile->Name();
            }
    }
};

TEST_F(AccessibilityTest, TilesAreNamedButtonsThatTellTheirCell)
{
    for (int tag = 1; tag <= 16; ++tag) {
        SCOPED_TRACE(tag);
        QAccessibleInterface *tile = Accessible(Tile(tag));
        EXPECT_EQ(tile->role(), QAccessible::Button);
        EXPECT_EQ(tile->text(QAccessible::Name),
                  tag == 16 ? QStringLiteral("Prázdné pole")
                            : QStringLiteral("Kostička %1").arg(tag));
    }
    ExpectDescriptionsFollowTheBoard();
}

TEST_F(AccessibilityTest, CellsFollowTheTilesAfterClicksAndANewGame)
{
    Click(Neighbour());
    ASSERT_EQ(window.Model().MoveCount(), 1);
    ExpectDescriptionsFollowTheBoard();

    QTest::keyClick(&window, Qt::Key_F2);
    ExpectDescriptionsFollowTheBoard();
}

TEST_F(AccessibilityTest, PressingATileThroughItsActionPlaysIt)
{
    QAccessibleActionInterface *action = Accessible(Neighbour())->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(window.Model().MoveCount(), 1);
}

// Qt announces each change of an accessible name or description to a running
// screen reader; the offscreen platform has no accessibility backend, so
// these tests read the state the announcements carry.
TEST_F(AccessibilityTest, TheStatusBarReadsTheCurrentMoveCount)
{
    QStatusBar *bar = window.statusBar();
    EXPECT_EQ(Accessible(bar)->text(QAccessible::Name), CountText(0));

    Click(Neighbour());
    EXPECT_EQ(Accessible(bar)->text(QAccessible::Name), CountText(1));
}

TEST_F(AccessibilityTest, TheAboutLinkIsALinkThatOpensWhenPressed)
{
    UrlRecorder browser;
    auto dialog =
        AboutInfo::BuildAboutDialog(QStringLiteral("Kostičkovna"), QStringLiteral("2024.4.1.0"),
                                    QStringLiteral("freeware"), 2026);
    QAccessibleInterface *link = Accessible(dialog->findChild<QLabel *>("La_URL"));
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), QString::fromLatin1(AboutInfo::kHomePage));
    ASSERT_NE(link->actionInterface(), nullptr);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], QUrl(QString::fromLatin1(AboutInfo::kHomePage)));
    // The other labels stay plain text.
    EXPECT_EQ(Accessible(dialog->findChild<QLabel *>("La_Autor"))->role(), QAccessible::StaticText);
}

}  // namespace
}  // namespace kostickovna::testing
