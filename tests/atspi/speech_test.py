#!/usr/bin/python3
"""What a screen reader is told unasked: the board with the focus, every move
and new game (an announcement from Qt 6.8 on, a focus change before), and
the About dialog's rows on opening, each once.

Runs inside tests/atspi/a11y-session like atspi_test.py, whose helpers it uses.

    speech_test.py GAME [unittest arguments, e.g. SpeechTest.test_moves_are_told]
"""
import sys
import unittest

# The shared helpers are imported from the source tree, which stays unwritten.
sys.dont_write_bytecode = True
import atspi_test as t  # noqa: E402
from atspi_test import pump, fresh, find_all, click, key  # noqa: E402

import pyatspi  # noqa: E402

KEY_TAB = 0xFF09
KEY_RETURN = 0xFF0D
KEY_SPACE = 0x20
KEYS = {"Left": 0xFF51, "Up": 0xFF52, "Right": 0xFF53, "Down": 0xFF54}
# The cell the tile that a key slides comes from, as a step from the blank.
KEY_STEP = {"Left": (0, 1), "Right": (0, -1), "Up": (1, 0), "Down": (-1, 0)}


class Told:
    """What a screen reader is told, in order: ("focus", name, source) for
    each object said to gain the focus, with the name it had then, and
    ("announcement", message, source) for each message to speak; from the
    moment the Told is made.

    One listener hears for every Told of a test, started before the game:
    Qt sends a screen reader only the kinds of event someone listens for,
    and learns of a listener that comes later over the bus, which a key
    pressed at once can beat."""
    TYPES = ("object:state-changed:focused", "object:announcement")
    heard = []

    @classmethod
    def listen(cls):
        cls.heard = []
        pyatspi.Registry.registerEventListener(cls._hear, *cls.TYPES)

    @classmethod
    def stop(cls):
        pyatspi.Registry.deregisterEventListener(cls._hear, *cls.TYPES)

    @classmethod
    def _hear(cls, event):
        if event.source is None:
            return
        if event.type.startswith("object:announcement"):
            cls.heard.append(("announcement", str(event.any_data), event.source))
        elif event.detail1 == 1:
            source = fresh(event.source)
            cls.heard.append(("focus", source.name, source))

    def __init__(self):
        self.start = len(Told.heard)

    @property
    def told(self):
        return Told.heard[self.start:]

    def names(self):
        return [text for _, text, _ in self.told]

    def wait_for(self, text, what, start=0):
        """Waits until `text` is told, from entry `start` on; returns the
        object that told it."""
        pump(lambda: text in self.names()[start:],
             f"{what}: {text!r} to be told; told so far {self.told}")
        return next(source for _, n, source in reversed(self.told) if n == text)

    def since(self, start, text):
        """What was told from entry `start` up to the first `text` after it."""
        end = next(i for i in range(start, len(self.told)) if self.told[i][1] == text)
        return self.told[start:end]

    def close(self):
        """Nothing to end: the test's one listener stops with the test."""


def carriers(text, told, objects):
    """Every way `text` reached a screen reader: an announcement, the name of
    an object said to gain the focus, or the description of one of `objects`.
    A screen reader speaks each, so the text is heard once per entry."""
    found = [f"{kind} from {source.name!r}" for kind, said, source in told if said == text]
    found += [f"description of {acc.name!r}" for acc in objects if fresh(acc).description == text]
    return found


def carried_once(game, acc):
    """How the words `acc` says of itself on getting the focus should reach a
    screen reader: one announcement from Qt 6.8 on, its description before."""
    return [f"announcement from {acc.name!r}" if game.announces else f"description of {acc.name!r}"]


def cell_text(cell):
    return "řádek %d, sloupec %d" % cell


def same_object(a, b):
    return a.path == b.path if hasattr(a, "path") else a == b


class Listening:
    """A test that hears what the game tells, listening before it starts."""

    def setUp(self):
        Told.listen()
        self.addCleanup(Told.stop)
        super().setUp()


class BoardTest(Listening, t.GameTest):

    def board(self):
        panels = [p for p in find_all(self.game.frame, pyatspi.ROLE_PANEL)
                  if fresh(p).name == "Hrací plocha"]
        self.assertEqual(len(panels), 1, "one panel named Hrací plocha")
        return panels[0]

    def summary(self, count):
        return "Prázdné pole, %s. Počet tahů : %d" % (cell_text(self.game.cells()["Prázdné pole"]),
                                                      count)


class SpeechTest(BoardTest):

    def test_the_board_holds_the_focus_and_says_where_the_blank_is(self):
        game = self.game
        click(game.tiles()["Prázdné pole"])  # activates the window, moves nothing
        pump(lambda: game.frame.getState().contains(pyatspi.STATE_ACTIVE), "an active window")
        board = self.board()
        pump(lambda: fresh(board).getState().contains(pyatspi.STATE_FOCUSED), "a focused board")
        # Before Qt 6.8 the board describes itself; from 6.8 on it announces
        # the same words on getting the focus, since Orca reads a focused
        # panel's description twice.
        self.assertEqual(fresh(board).description, "" if game.announces else self.summary(0))
        # Tab stays on the board and says it again.
        told = Told()
        self.addCleanup(told.close)
        key(KEY_TAB)
        told.wait_for("Hrací plocha. " + self.summary(0), "Tab")

    def test_back_from_a_box_the_board_is_told_once(self):
        game = self.game
        click(game.tiles()["Prázdné pole"])
        pump(lambda: game.frame.getState().contains(pyatspi.STATE_ACTIVE), "an active window")
        board = self.board()
        pump(lambda: fresh(board).getState().contains(pyatspi.STATE_FOCUSED), "a focused board")
        told = Told()
        self.addCleanup(told.close)
        for opener, what in ((lambda: key(t.KEY_F1), "the help box"),
                             (lambda: t.click_menu(game, "Nápověda", "O programu"), "About")):
            with self.subTest(what):
                opener()
                box = pump(lambda: next(iter(game.modal_windows()), None), f"{what} to show")
                # The window manager hands it the keyboard.
                pump(lambda: fresh(box).getState().contains(pyatspi.STATE_ACTIVE),
                     f"an active {what}")
                start = len(told.told)
                key(t.KEY_ESCAPE)
                pump(lambda: not game.modal_windows(), f"{what} to close")
                pump(lambda: fresh(board).getState().contains(pyatspi.STATE_FOCUSED),
                     "the focus back on the board")
                # Tab says the board again; what the return said comes before.
                tab = "Hrací plocha. " + self.summary(0)
                key(KEY_TAB)
                told.wait_for(tab, "Tab", start)
                back = told.since(start, tab)
                self.assertEqual(carriers(self.summary(0), back, [board]), carried_once(game, board),
                                 f"told on the way back: {back}")
                self.assertEqual([n for kind, n, _ in back if kind == "focus" and n == board.name],
                                 [board.name], f"told on the way back: {back}")

    def test_moves_and_new_games_are_told(self):
        game = self.game
        moving = game.neighbour_of_blank()
        cells = game.cells()
        listener = Told()
        self.addCleanup(listener.close)

        # A mouse click, which also makes the window the active one.
        click(game.tiles()[moving])
        said = [listener.wait_for(f"{moving}, {cell_text(cells['Prázdné pole'])}. Počet tahů : 1",
                                  "a mouse click")]
        pump(lambda: game.frame.getState().contains(pyatspi.STATE_ACTIVE), "an active window")

        # A key, then the opposite key, which takes the move back: the same
        # tile to the same cell, each told anew.
        blank = game.cells()["Prázdné pole"]
        name = "Left" if blank[1] < 4 else "Right"
        back = "Right" if name == "Left" else "Left"
        step = KEY_STEP[name]
        source = (blank[0] + step[0], blank[1] + step[1])
        tile = next(n for n, c in game.cells().items() if c == source)
        key(KEYS[name])
        said.append(listener.wait_for(f"{tile}, {cell_text(blank)}. Počet tahů : 2", name))
        key(KEYS[back])
        said.append(listener.wait_for(f"{tile}, {cell_text(source)}. Počet tahů : 3", back))
        if game.announces:
            # The board announces each move itself and keeps the focus; it
            # has its sixteen tiles and nothing else.
            board = self.board()
            for source in said:
                self.assertTrue(same_object(source, board), f"told by {source.name!r}")
            self.assertEqual({n for kind, n, _ in listener.told if kind == "focus"}, {board.name})
            self.assertEqual(fresh(board).childCount, 16)
        else:
            # Two stand-ins take turns taking the focus.
            self.assertFalse(same_object(said[1], said[2]),
                             "the same stand-in told two moves running")
            self.assertFalse(same_object(said[0], said[1]),
                             "the same stand-in told two moves running")
            # Only the one that spoke last is shown, so a review of the board
            # reads no old message.
            self.assertFalse(fresh(said[1]).getState().contains(pyatspi.STATE_SHOWING),
                             "an earlier message is still shown")

        # A slide of two tiles tells where the blank is now.
        row, col = game.cells()["Prázdné pole"]
        far = (row, col + 2) if col <= 2 else (row, col - 2)
        click(next(tl for n, tl in game.tiles().items() if game.cells()[n] == far))
        listener.wait_for(f"Prázdné pole, {cell_text(far)}. Počet tahů : 4", "a slide of two")

        key(t.KEY_F2)
        pump(lambda: game.status() == "Počet tahů : 0   ", "F2 to start a new game")
        listener.wait_for("Nová hra. " + self.summary(0), "F2")
        self.assertEqual(fresh(self.board()).description,
                         "" if game.announces else self.summary(0))


def review_lines(window, unplaced_read):
    """The window's lines as a screen reader's flat review reads them.

    What it reads are the shown objects at the bottom of the tree, and the
    buttons and menu titles whole: top to bottom, one joining the line above
    when their rectangles overlap in height and their middles lie within 5 px;
    each line left to right, by name. A container without a name that holds
    nothing read is not read. An object shown without a place or a size on
    screen is read at the top where `unplaced_read` (Orca 48), left out
    otherwise (Orca 43)."""
    zones = []
    containers = (pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER)

    def walk(acc, parent_role):
        state = fresh(acc).getState()
        if not (state.contains(pyatspi.STATE_SHOWING) and state.contains(pyatspi.STATE_VISIBLE)):
            return False
        try:
            box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            zone = (box.x, box.y, box.width, box.height, acc.name)
        except NotImplementedError:
            zone = (0, 0, 0, 0, acc.name)
        placed = zone[2] > 0 or zone[3] > 0
        if not placed and not acc.childCount and not unplaced_read:
            return False
        role = acc.getRole()
        if role == pyatspi.ROLE_PUSH_BUTTON or parent_role == pyatspi.ROLE_MENU_BAR:
            zones.append(zone)
            return True
        found = False
        for child in acc:
            if child is not None:
                found = walk(child, role) or found
        if found or (role in containers and not acc.name and not acc.description):
            return found
        if role in (pyatspi.ROLE_FRAME, pyatspi.ROLE_MENU_BAR):
            return False
        zones.append(zone)
        return True

    walk(window, None)
    lines = []
    for zone in sorted(zones, key=lambda z: z[1]):
        if lines:
            last = lines[-1][-1]
            overlap = min(zone[1] + zone[3], last[1] + last[3]) - max(zone[1], last[1])
            if overlap > 0 and abs((zone[1] + zone[3] / 2) - (last[1] + last[3] / 2)) <= 5:
                lines[-1].append(zone)
                continue
        lines.append([zone])
    return [[name for *_, name in sorted(line)] for line in lines]


class ReviewTest(BoardTest):
    """A review of the window reads the menu bar, the board's four rows and
    the status bar, and nothing else, also while the last move or Tab is
    being told."""

    def assertReadsTheBoard(self):
        # Each row as the tiles' cells tell it, left to right.
        by_cell = sorted(self.game.cells().items(), key=lambda item: item[1])
        rows = [[name for name, cell in by_cell if cell[0] == row] for row in range(1, 5)]
        self.assertEqual(review_lines(self.game.frame, self.game.announces),
                         [["Hra", "Nápověda"]] + rows + [[self.game.status()]])

    def test_the_window_reads_as_four_rows_after_a_click_a_key_and_tab(self):
        game = self.game
        listener = Told()
        self.addCleanup(listener.close)
        moving = game.neighbour_of_blank()
        blank = game.cells()["Prázdné pole"]
        click(game.tiles()[moving])
        listener.wait_for(f"{moving}, {cell_text(blank)}. Počet tahů : 1", "a mouse click")
        with self.subTest("after a click"):
            self.assertReadsTheBoard()

        pump(lambda: game.frame.getState().contains(pyatspi.STATE_ACTIVE), "an active window")
        blank = game.cells()["Prázdné pole"]
        name = "Left" if blank[1] < 4 else "Right"
        source = (blank[0] + KEY_STEP[name][0], blank[1] + KEY_STEP[name][1])
        tile = next(n for n, c in game.cells().items() if c == source)
        key(KEYS[name])
        listener.wait_for(f"{tile}, {cell_text(blank)}. Počet tahů : 2", name)
        with self.subTest("after a key"):
            self.assertReadsTheBoard()

        key(KEY_TAB)
        listener.wait_for("Hrací plocha. " + self.summary(2), "Tab")
        with self.subTest("after Tab"):
            self.assertReadsTheBoard()


class AboutSpeechTest(Listening, t.AboutLinkTest):
    """The About dialog to a screen reader: every row, the link by keyboard."""

    def test_rows_are_labelled_values_read_on_opening_and_the_link_takes_keys(self):
        game = self.game
        click(game.tiles()["Prázdné pole"])
        pump(lambda: game.frame.getState().contains(pyatspi.STATE_ACTIVE), "an active window")
        told = Told()
        self.addCleanup(told.close)
        t.click_menu(game, "Nápověda", "O programu")
        dialog = pump(lambda: next(iter(game.modal_windows()), None), "the About dialog")

        rows = []
        for label in find_all(dialog, pyatspi.ROLE_LABEL):
            for relation in fresh(label).getRelationSet():
                if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR:
                    rows.append((label.name, fresh(relation.getTarget(0)).name))
        captions = [caption for caption, _ in rows]
        self.assertEqual(captions, ["Verze programu:", "Licence produktu:", "Autor programu:",
                                    "HotLine:", "Copyright:", "Domovská stránka:"])
        values = dict(rows)
        self.assertRegex(values["Verze programu:"], r"^\d+\.\d+\.\d+\.\d+$")
        self.assertEqual(values["Licence produktu:"], "freeware")
        self.assertEqual(values["Domovská stránka:"], "https://kostickovna.example/")
        self.assertRegex(values["Copyright:"], r"^© 2024")

        # Tab reaches the link; Return and Space open it as a click does.
        link = find_all(dialog, pyatspi.ROLE_LINK)[0]
        pump(lambda: fresh(dialog).getState().contains(pyatspi.STATE_ACTIVE), "an active dialog")
        self.assertFalse(fresh(link).getState().contains(pyatspi.STATE_FOCUSED),
                         "the dialog opens with the focus on the link")
        key(KEY_TAB)
        pump(lambda: fresh(link).getState().contains(pyatspi.STATE_FOCUSED), "the focused link")
        told.wait_for(link.name, "Tab to the link")
        # The title and every row with its caption, told once on opening:
        # what came before the focus reached the link.
        opening = told.since(0, link.name)
        everything = [dialog] + find_all(dialog, pyatspi.ROLE_LABEL) + [link] + find_all(
            dialog, pyatspi.ROLE_PUSH_BUTTON)
        self.assertEqual(
            carriers("\n".join(["Kostičkovna"] + [f"{c} {v}" for c, v in rows]), opening, everything),
            carried_once(game, dialog), f"told on opening: {opening}")
        key(KEY_RETURN)
        pump(lambda: len(self.opened()) == 1, "Return to open the link")
        key(KEY_SPACE)
        pump(lambda: len(self.opened()) == 2, "Space to open the link")
        self.assertEqual(self.opened(), ["https://kostickovna.example/"] * 2)
        key(t.KEY_ESCAPE)
        pump(lambda: not game.modal_windows(), "Escape to close the dialog")


if __name__ == "__main__":
    t.GAME = sys.argv.pop(1)
    unittest.main(verbosity=2)
