// Playing through the real window: clicks on tiles, a new game from the menu
// and F2, events that arrive while a shuffle is running, and when each move
// and new game is told to a screen reader.
#include "Announcer.h"
#include "GameWindow.h"
#include "ShuffleModel.h"
#include "Uptime.h"

#include <QWindow>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace kostickovna::testing {
namespace {

class PlayTest : public GameWindowTest {
protected:
    PlayTest() : GameWindowTest(Start::Active) {}
};

// The tick, read between `from` and `to`, whose shuffle from `start` (blank
// at [row, col]) gives `board`; the latest such tick is tried first.
std::optional<ShuffleResult> FindShuffle(std::uint32_t from, std::uint32_t to, const Layout &start,
                                         int row, int col, const Layout &board, std::uint32_t *tick)
{
    for (std::uint32_t t = to;; --t) {
        ShuffleResult r = ModelShuffle(t, start, row, col);
        if (r.board == board) {
            *tick = t;
            return r;
        }
        if (t == from)
            return std::nullopt;
    }
}

// The cells the blank went through in the start-up shuffle that gave
// `board`, without steps straight back, so no board on the way back
// repeats; nothing when no tick of the last minute gives `board`.
std::optional<std::vector<std::pair<int, int>>> StartUpPath(const Layout &board)
{
    std::uint32_t tick = 0;
    const std::uint32_t now = MillisecondsSinceBoot();
    const std::optional<ShuffleResult> shuffle =
        FindShuffle(now - 60000u, now, kHome, 4, 4, board, &tick);
    if (!shuffle)
        return std::nullopt;
    std::vector<std::pair<int, int>> path;
    for (const auto &cell : shuffle->path) {
        if (path.size() >= 2 && path[path.size() - 2] == cell)
            path.pop_back();
        else
            path.push_back(cell);
    }
    return path;
}

TEST(RealTickCount, SeedsEachShuffleWithTheMillisecondsSinceBoot)
{
    // The start-up shuffle and one from F2, a known pause apart: each board
    // must be the one the twister draws for a millisecond count read while
    // that shuffle ran, and the two counts must lie the pause apart.
    const std::uint32_t before = MillisecondsSinceBoot();
    THlavni window;
    const std::uint32_t built = MillisecondsSinceBoot();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::uint32_t first = 0;
    const std::optional<ShuffleResult> startUp =
        FindShuffle(before, built, kHome, 4, 4, LayoutOf(window.Model()), &first);
    ASSERT_TRUE(startUp) << "no tick from " << before << " to " << built
                         << " ms since boot gives the start-up board";

    constexpr std::uint32_t kPauseMs = 50;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));  // the measured span
    const Layout shown = LayoutOf(window.Model());
    const int blankRow = window.Model().BlankRow();
    const int blankCol = window.Model().BlankCol();
    const std::uint32_t beforeF2 = MillisecondsSinceBoot();
    QTest::keyClick(&window, Qt::Key_F2);
    const std::uint32_t afterF2 = MillisecondsSinceBoot();
    std::uint32_t second = 0;
    ASSERT_TRUE(FindShuffle(beforeF2, afterF2, shown, blankRow, blankCol, LayoutOf(window.Model()),
                            &second))
        << "no tick from " << beforeF2 << " to " << afterF2 << " ms gives the board after F2";
    EXPECT_GE(static_cast<std::uint32_t>(second - first), kPauseMs);
}

TEST_F(PlayTest, SolvingTheBoardAnnouncesItOnceAndEveryClickThatMovesNothingAgain)
{
    // Undo the start-up shuffle click by click: its tick is found as above,
    // and the test's own model gives the blank's path.
    ASSERT_EQ(window.Model().MoveCount(), 0);
    const auto found = StartUpPath(Board());
    ASSERT_TRUE(found) << "the start-up board matches no tick of the last minute";
    // Each click moves the tile where the blank came from.
    const std::vector<std::pair<int, int>> &path = *found;
    MessageBoxCloser boxes;
    for (std::size_t i = path.size() - 1; i > 0; --i) {
        Click(path[i - 1].first, path[i - 1].second);
        if (i > 1) {
            ASSERT_TRUE(boxes.seen.empty()) << "announced " << path.size() - i << " clicks early";
        }
    }
    const int clicks = static_cast<int>(path.size()) - 1;
    EXPECT_EQ(Board(), kHome);
    EXPECT_EQ(window.Model().MoveCount(), clicks);
    EXPECT_EQ(Status(), CountText(clicks));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, QString::fromUtf8("Hra je dokončená."));
    EXPECT_EQ(boxes.seen[0].parent, &window);

    // On the finished board the blank and an inner tile move nothing, and
    // each click through the window shows the message again.
    for (const auto &[row, col] : {std::pair{4, 4}, std::pair{2, 2}}) {
        SCOPED_TRACE(::testing::Message() << "clicked [" << row << ", " << col << "]");
        boxes.seen.clear();
        Click(row, col);
        EXPECT_EQ(Board(), kHome);
        EXPECT_EQ(window.Model().MoveCount(), clicks);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, QString::fromUtf8("Hra je dokončená."));
    }
}

TEST_F(PlayTest, TheArrowKeysAloneSolveTheBoard)
{
    // As above, with a key for each step back along the shuffle's path: the
    // blank steps toward the tile that slides, against the arrow.
    const auto found = StartUpPath(Board());
    ASSERT_TRUE(found) << "the start-up board matches no tick of the last minute";
    const std::vector<std::pair<int, int>> &path = *found;
    MessageBoxCloser boxes;
    int keys = 0;
    for (std::size_t i = path.size() - 1; i > 0; --i) {
        const int rowStep = path[i - 1].first - path[i].first;
        const int colStep = path[i - 1].second - path[i].second;
        const Qt::Key key = rowStep > 0 ? Qt::Key_Up
            : rowStep < 0               ? Qt::Key_Down
            : colStep > 0               ? Qt::Key_Left
                                        : Qt::Key_Right;
        QTest::keyClick(window.windowHandle(), key);
        ++keys;
    }
    EXPECT_EQ(Board(), kHome);
    EXPECT_EQ(window.Model().MoveCount(), keys);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, QString::fromUtf8("Hra je dokončená."));
}

TEST_F(PlayTest, TheCountStaysInTheStatusBarAfterAMoveWhenItsTimersRunOut)
{
    Click(Neighbour());
    ASSERT_EQ(Status(), CountText(1));
    ExpireTimersNow(&window);
    EXPECT_EQ(Status(), CountText(1));
    QTest::keyClick(&window, Qt::Key_F2);
    ExpireTimersNow(&window);
    EXPECT_EQ(Status(), CountText(0));
}

TEST_F(PlayTest, ClickingTheTileNextToTheBlankMovesItOnScreenAndCountsAMove)
{
    TTileImage *tile = Neighbour();
    const QPoint blankPos = At(window.Model().BlankRow(), window.Model().BlankCol())->pos();
    const QPoint tilePos = tile->pos();

    Click(tile);

    EXPECT_EQ(tile->pos(), blankPos);
    EXPECT_EQ(At(window.Model().BlankRow(), window.Model().BlankCol())->pos(), tilePos);
    EXPECT_EQ(window.Model().MoveCount(), 1);
    EXPECT_EQ(Status(), CountText(1));
}

TEST_F(PlayTest, APressThatIsReleasedOutsideTheTileIsNoClick)
{
    TTileImage *tile = Neighbour();
    const QPoint before = tile->pos();
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(200, 40));
    EXPECT_EQ(tile->pos(), before);
    EXPECT_EQ(window.Model().MoveCount(), 0);
}

TEST_F(PlayTest, NovaAndF2StartANewGameWithTheCounterAtZero)
{
    Click(Neighbour());
    ASSERT_EQ(window.Model().MoveCount(), 1);
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_EQ(window.Model().MoveCount(), 0);
    EXPECT_EQ(Status(), CountText(0));
    EXPECT_FALSE(window.Model().IsShuffling());

    Click(Neighbour());
    ASSERT_EQ(window.Model().MoveCount(), 1);
    Choose("HMenu_Hra", "HMenu_NovaHra");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.Model().MoveCount() == 0; }, 5000));
    EXPECT_EQ(Status(), CountText(0));
}

// Each pass of a shuffle lets pending events run. These tests queue an event
// with a zero timer and then start the shuffle, so the event arrives in it.

// One move as a player gives it, by mouse or by key.
struct MoveInput {
    const char *name;
    // Gives the input to the window; returns the row it must leave the
    // blank in.
    int (*give)(GameWindowTest &game);
};

void PrintTo(const MoveInput &input, std::ostream *os)
{
    *os << input.name;
}

const MoveInput kMoveInputs[] = {
    // A click on the tile above the blank, or below it in row 1.
    {"Click",
     [](GameWindowTest &game) {
         const int row = game.window.Model().BlankRow();
         GameWindowTest::Click(game.Neighbour());
         return row == 1 ? 2 : row - 1;
     }},
    // The arrow that has a tile beside the blank: Up unless the blank is in
    // the bottom row.
    {"Key",
     [](GameWindowTest &game) {
         const int row = game.window.Model().BlankRow();
         const bool bottom = row == 4;
         QTest::keyClick(game.window.windowHandle(), bottom ? Qt::Key_Down : Qt::Key_Up);
         return bottom ? row - 1 : row + 1;
     }},
};

class MoveDuringAShuffleTest : public PlayTest, public ::testing::WithParamInterface<MoveInput> {};

TEST_P(MoveDuringAShuffleTest, MovesATileAndTheShuffleStillEndsAtZero)
{
    bool givenMidShuffle = false;
    int blankExpected = 0;
    int blankAfter = 0;
    int countAfter = -1;
    QTimer::singleShot(0, &window, [&] {
        givenMidShuffle = window.Model().IsShuffling();
        blankExpected = GetParam().give(*this);
        blankAfter = window.Model().BlankRow();
        countAfter = window.Model().MoveCount();
    });
    QTest::keyClick(window.windowHandle(), Qt::Key_F2);
    EXPECT_TRUE(givenMidShuffle);
    EXPECT_EQ(blankAfter, blankExpected);
    EXPECT_EQ(countAfter, 1);
    EXPECT_EQ(window.Model().MoveCount(), 0);
    EXPECT_EQ(Status(), CountText(0));
}

INSTANTIATE_TEST_SUITE_P(ClickAndKey, MoveDuringAShuffleTest, ::testing::ValuesIn(kMoveInputs),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlayTest, HelpOrAboutDuringAShuffleRunsItsBoxAndTheShuffleResumesAfterwards)
{
    struct Case {
        const char *name;
        const char *boxClass;
        std::function<void(THlavni &)> open;
    };
    const Case cases[] = {
        {"F1", "QMessageBox", [](THlavni &w) { QTest::keyClick(&w, Qt::Key_F1); }},
        {"O programu", "QDialog",
         [](THlavni &w) { w.findChild<QAction *>("HMenu_Oprogramu")->trigger(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Activate());
        bool shownMidShuffle = false;
        bool resumed = false;
        QTimer::singleShot(0, &window, [&] {
            WhenModalShown([&](QWidget *modal) {
                shownMidShuffle = modal->inherits(c.boxClass) && window.Model().IsShuffling();
                QTest::keyClick(modal, Qt::Key_Escape);
            });
            c.open(window);
            // Back from the box, still inside the shuffle that goes on.
            resumed = window.Model().IsShuffling();
        });
        QTest::keyClick(&window, Qt::Key_F2);
        EXPECT_TRUE(shownMidShuffle);
        EXPECT_TRUE(resumed);
        EXPECT_FALSE(window.Model().IsShuffling());
        EXPECT_EQ(Status(), CountText(0));
    }
}

TEST_F(PlayTest, F2DuringAShuffleDoesNotNestButRunsOneMoreShuffle)
{
    bool returnedWhileShuffling = false;
    QTimer::singleShot(0, &window, [&] {
        QTest::keyClick(&window, Qt::Key_F2);
        // The request is only noted: control comes straight back here.
        returnedWhileShuffling = window.Model().IsShuffling();
    });
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_TRUE(returnedWhileShuffling);
    EXPECT_FALSE(window.Model().IsShuffling());
    EXPECT_EQ(window.Model().MoveCount(), 0);
    EXPECT_EQ(Status(), CountText(0));
}

// "Konec" and the close button during a shuffle: the shuffle completes, then
// the program ends.
class QuitMidShuffleTest : public PlayTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(QuitMidShuffleTest, LetsTheShuffleFinishAndThenEndsTheProgram)
{
    const bool byMenu = GetParam() == std::string("Konec");
    bool closedMidShuffle = false;
    bool finishedAfterClose = false;
    QString statusAfter;
    QTimer::singleShot(0, &window, [&] {
        QTimer::singleShot(0, &window, [&] {
            closedMidShuffle = window.Model().IsShuffling();
            if (byMenu)
                window.findChild<QAction *>("HMenu_Konec")->trigger();
            else
                window.windowHandle()->close();
        });
        QTest::keyClick(&window, Qt::Key_F2);
        // Back from the shuffle, which finished its steps after the close.
        finishedAfterClose = !window.Model().IsShuffling();
        statusAfter = Status();
    });
    QTimer::singleShot(5000, [] { QApplication::exit(1); });  // a hang fails, not blocks
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(closedMidShuffle);
    EXPECT_TRUE(finishedAfterClose);
    EXPECT_EQ(statusAfter, CountText(0));
    EXPECT_EQ(window.Model().MoveCount(), 0);
    EXPECT_FALSE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(KonecAndCloseButton, QuitMidShuffleTest,
                         ::testing::Values("Konec", "CloseButton"),
                         [](const auto &info) { return std::string(info.param); });

// Only a shown window's shuffle lets pending events run: a window being
// built, or one not shown, can receive nothing, so what is queued before its
// shuffle waits for the event loop.
TEST(ShuffleOfAWindowNotShown, LeavesQueuedEventsToTheEventLoop)
{
    QObject context;
    bool ran = false;
    bool ranMidShuffle = false;
    QTimer::singleShot(0, &context, [&] { ran = true; });
    THlavni window;
    EXPECT_FALSE(ran) << "an event ran in the start-up shuffle";
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);

    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        if (shown) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        ran = false;
        QTimer::singleShot(0, &context, [&] {
            ran = true;
            ranMidShuffle = window.Model().IsShuffling();
        });
        window.findChild<QAction *>(QStringLiteral("HMenu_NovaHra"))->trigger();
        EXPECT_EQ(ran, shown);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
        EXPECT_EQ(ranMidShuffle, shown);
        EXPECT_EQ(window.Model().MoveCount(), 0);
    }
}

// What the board tells a screen reader unasked, heard from its announcer,
// which reports every message whether or not a screen reader listens.
class SpokenPlayTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        auto *announcer = window.findChild<TAnnouncer *>();
        ASSERT_NE(announcer, nullptr);
        QObject::connect(announcer, &TAnnouncer::announced, &window,
                         [this](const QString &message) { told.push_back(message); });
    }

    // "Kostička <tag>, řádek <row>, sloupec <col>. Počet tahů : <count>" for
    // the tile whose home is `home`, now at `at`.
    static QString MoveText(std::pair<int, int> home, std::pair<int, int> at, int count)
    {
        return QString::fromUtf8("Kostička %1, řádek %2, sloupec %3. Počet tahů : %4")
            .arg((home.first - 1) * 4 + home.second)
            .arg(at.first)
            .arg(at.second)
            .arg(count);
    }
    QString NewGameText() const
    {
        return QString::fromUtf8("Nová hra. Prázdné pole, řádek %1, sloupec %2. Počet tahů : 0")
            .arg(window.Model().BlankRow())
            .arg(window.Model().BlankCol());
    }
    // The tile Neighbour() gives, told as it slides into the blank's cell.
    QString NeighbourMoveText(int count) const
    {
        const std::pair<int, int> blank{window.Model().BlankRow(), window.Model().BlankCol()};
        const int tag = Neighbour()->Tag();
        return MoveText({(tag - 1) / 4 + 1, (tag - 1) % 4 + 1}, blank, count);
    }

    std::vector<QString> told;
};

TEST_F(SpokenPlayTest, TheCompletingMoveIsToldBeforeTheFinishedBoxOpens)
{
    const auto found = StartUpPath(Board());
    ASSERT_TRUE(found) << "the start-up board matches no tick of the last minute";
    const std::vector<std::pair<int, int>> &path = *found;
    std::optional<std::vector<QString>> toldWhenTheBoxOpened;
    WhenModalShown([&](QWidget *box) {
        toldWhenTheBoxOpened = told;
        box->close();
    });
    for (std::size_t i = path.size() - 1; i > 0; --i)
        QTest::mouseClick(At(path[i - 1].first, path[i - 1].second), Qt::LeftButton, {},
                          QPoint(40, 40));
    ASSERT_EQ(Board(), kHome);
    ASSERT_TRUE(toldWhenTheBoxOpened) << "no box opened";
    const int clicks = static_cast<int>(path.size()) - 1;
    ASSERT_EQ(toldWhenTheBoxOpened->size(), static_cast<std::size_t>(clicks));
    // The last click slid the tile from [4, 4] home into the blank's cell.
    EXPECT_EQ(toldWhenTheBoxOpened->back(), MoveText(path[1], path[1], clicks));
    EXPECT_EQ(told, *toldWhenTheBoxOpened) << "told after the box";
}

TEST_F(SpokenPlayTest, AClickThatMovesNothingTellsNothing)
{
    const int row = window.Model().BlankRow();
    const int col = window.Model().BlankCol();
    // The blank itself, and a tile in neither the blank's row nor its column.
    QTest::mouseClick(At(row, col), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseClick(At(row == 1 ? 2 : 1, col == 1 ? 2 : 1), Qt::LeftButton, {}, QPoint(40, 40));
    ASSERT_EQ(window.Model().MoveCount(), 0);
    EXPECT_EQ(told, std::vector<QString>{});
}

// Each pass of a shuffle lets pending events run, as above.

TEST_F(SpokenPlayTest, F2DuringAShuffleToldAsOneNewGameWhenTheLastShuffleEnds)
{
    std::size_t toldInTheShuffle = 0;
    QTimer::singleShot(0, &window, [&] {
        QTest::keyClick(&window, Qt::Key_F2);
        toldInTheShuffle = told.size();
    });
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_EQ(toldInTheShuffle, 0u);
    EXPECT_EQ(told, std::vector<QString>{NewGameText()});
}

TEST_F(SpokenPlayTest, AClickDuringAShuffleIsToldAsAMoveThenTheNewGame)
{
    QString moveText;
    QTimer::singleShot(0, &window, [&] {
        moveText = NeighbourMoveText(1);
        QTest::mouseClick(Neighbour(), Qt::LeftButton, {}, QPoint(40, 40));
    });
    QTest::keyClick(&window, Qt::Key_F2);
    ASSERT_FALSE(moveText.isEmpty());
    EXPECT_EQ(told, (std::vector<QString>{moveText, NewGameText()}));
}

}  // namespace
}  // namespace kostickovna::testing
