#!/usr/bin/python3
"""What a screen reader gets from the real game over the accessibility bus.

Runs inside tests/atspi/a11y-session (a private session bus, the
accessibility bus with screen reading on, a private X server). Each test
starts the game afresh, waits until it shows on the bus, and acts only on
what it can observe there.

    atspi_test.py GAME [unittest arguments, e.g. AtSpiTest.test_tree]
"""
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

# pyatspi calls deprecated libatspi names; that is its business, not ours.
warnings.filterwarnings("ignore", category=DeprecationWarning)

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

GAME = None
# Upper bound on any wait; a wait that runs out fails with what it waited for.
TIMEOUT = 20
CELL = re.compile(r"^Řádek ([1-4]), sloupec ([1-4])$")
PITCH = 80
KEY_F1 = 0xFFBE
KEY_F2 = 0xFFBF
KEY_ESCAPE = 0xFF1B


def pump(condition, what, timeout=TIMEOUT):
    """Runs the main loop, so events arrive, until condition() is true."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + timeout
    # Wakes the loop now and then to look again at state without events.
    wake = GLib.timeout_add(25, lambda: True)
    try:
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > deadline:
                raise AssertionError(f"gave up after {timeout} s waiting for {what}")
            context.iteration(True)
    finally:
        GLib.source_remove(wake)


def fresh(acc):
    """The object with nothing cached, so what it tells is current."""
    acc.clear_cache()
    return acc


def find_all(root, role, showing_only=False):
    found = []

    def walk(acc):
        for child in acc:
            if child is None:
                continue
            if child.getRole() == role:
                if not showing_only or child.getState().contains(pyatspi.STATE_SHOWING):
                    found.append(child)
            walk(child)

    walk(root)
    return found


def do_action(acc, name):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        raise AssertionError(f"{acc.name!r} offers the actions {names}, not {name!r}")
    action.doAction(names.index(name))


class Game:
    """The real game, started under the private desktop and found on the bus."""

    def __init__(self, extra_env=None):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        env.pop("BROWSER", None)
        env.update(extra_env or {})
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen([GAME], env=env, stderr=self.stderr)
        self.app = pump(self._on_bus, "the game's window on the accessibility bus")
        self.frame = [c for c in self.app if c is not None and c.getRole() == pyatspi.ROLE_FRAME][0]
        # Qt 6.8 and later carry the game's messages to a screen reader as
        # announcements; older Qt only lets a focus change through.
        version = tuple(int(part) for part in re.findall(r"\d+", self.app.get_toolkit_version())[:2])
        self.announces = version >= (6, 8)

    def _on_bus(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the game ended with status {self.process.returncode} "
                                 f"before it showed on the bus:\n{self.errors()}")
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.get_process_id() != self.process.pid:
                continue
            frames = [c for c in app if c is not None and c.getRole() == pyatspi.ROLE_FRAME
                      and c.name == "Kostičkovna"]
            if frames and len(find_all(frames[0], pyatspi.ROLE_PUSH_BUTTON)) == 16:
                return app
        return None

    def errors(self):
        self.stderr.seek(0)
        return self.stderr.read().decode("utf-8", "replace")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        # Whatever the game said goes with the test's own output.
        said = self.errors()
        if said:
            sys.stderr.write(f"game's messages:\n{said}")
        self.stderr.close()

    # --- What a screen reader reads -----------------------------------------
    def tiles(self):
        return {fresh(t).name: t for t in find_all(self.frame, pyatspi.ROLE_PUSH_BUTTON)}

    def status(self):
        bars = find_all(self.frame, pyatspi.ROLE_STATUS_BAR)
        assert len(bars) == 1, f"{len(bars)} status bars"
        return fresh(bars[0]).name

    def cells(self):
        """Tile name -> (row, column) as its description tells it."""
        cells = {}
        for name, tile in self.tiles().items():
            match = CELL.match(tile.description)
            assert match, f"{name!r} is described as {tile.description!r}"
            cells[name] = (int(match.group(1)), int(match.group(2)))
        return cells

    def cells_on_screen(self):
        """Tile name -> (row, column) from where the tile is drawn."""
        extents = {name: tile.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                   for name, tile in self.tiles().items()}
        left = min(e.x for e in extents.values())
        top = min(e.y for e in extents.values())
        return {name: ((e.y - top) // PITCH + 1, (e.x - left) // PITCH + 1)
                for name, e in extents.items()}

    def neighbour_of_blank(self):
        cells = self.cells()
        row, col = cells["Prázdné pole"]
        target = (row - 1, col) if row > 1 else (row + 1, col)
        return next(name for name, cell in cells.items() if cell == target)

    def menu(self, name):
        """A menu's title in the menu bar."""
        bar = find_all(self.frame, pyatspi.ROLE_MENU_BAR)[0]
        titles = [c for c in bar if c is not None and fresh(c).name == name]
        assert len(titles) == 1, f"no single menu {name!r} in the menu bar"
        return titles[0]

    def modal_windows(self):
        """The application's shown windows other than the game's frame. A box
        that closes while it is asked about is gone, not an error."""
        shown = []
        for c in self.app:
            try:
                if (c is not None and c.getRole() != pyatspi.ROLE_FRAME
                        and fresh(c).getState().contains(pyatspi.STATE_SHOWING)):
                    shown.append(c)
            except GLib.GError:
                continue
        return shown


def click(acc):
    """A real left click at the middle of the object, through the X server."""
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(e.x + e.width // 2, e.y + e.height // 2, pyatspi.MOUSE_B1C)


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


class Listener:
    """Collects the name and description changes a screen reader hears."""
    TYPES = ("object:property-change:accessible-name",
             "object:property-change:accessible-description")

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self._hear, *self.TYPES)

    def _hear(self, event):
        # What the reader then reads from the source, as a screen reader does.
        kind = event.type.split(":")[-1]
        source = event.source
        value = None
        if source is not None:
            value = source.name if kind == "accessible-name" else source.description
        self.heard.append((kind, source.name if source else None, value))

    def has(self, kind, source, value):
        return (kind, source, value) in self.heard

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._hear, *self.TYPES)


class GameTest(unittest.TestCase):
    maxDiff = None
    game_env = None

    def setUp(self):
        self.game = Game(self.game_env)
        self.addCleanup(self.game.close)


class AtSpiTest(GameTest):

    def assertCellsFollowTheScreen(self):
        self.assertEqual(self.game.cells(), self.game.cells_on_screen())

    def test_tree(self):
        game = self.game
        self.assertEqual(game.frame.name, "Kostičkovna")
        self.assertEqual(sorted(game.tiles()),
                         sorted([f"Kostička {n}" for n in range(1, 16)] + ["Prázdné pole"]))
        for name, tile in game.tiles().items():
            self.assertEqual(tile.getRole(), pyatspi.ROLE_PUSH_BUTTON, name)
        # Sixteen different cells, each the one the tile is drawn in.
        self.assertEqual(len(set(game.cells().values())), 16)
        self.assertCellsFollowTheScreen()
        self.assertEqual(game.status(), "Počet tahů : 0   ")

    def test_click_then_new_game(self):
        game = self.game
        moving = game.neighbour_of_blank()
        blank_cell = game.cells()["Prázdné pole"]
        click(game.tiles()[moving])
        pump(lambda: game.cells()[moving] == blank_cell, f"{moving!r} to move to {blank_cell}")
        self.assertCellsFollowTheScreen()
        self.assertEqual(game.status(), "Počet tahů : 1   ")

        # The click made the window the active one; F2 goes to it.
        pump(lambda: game.frame.getState().contains(pyatspi.STATE_ACTIVE), "an active window")
        key(KEY_F2)
        pump(lambda: game.status() == "Počet tahů : 0   ", "F2 to reset the move count")
        self.assertCellsFollowTheScreen()

    def test_a_move_is_heard(self):
        game = self.game
        listener = Listener()
        self.addCleanup(listener.close)
        moving = game.neighbour_of_blank()
        cells = game.cells()
        to_cell = "Řádek %d, sloupec %d" % cells["Prázdné pole"]
        from_cell = "Řádek %d, sloupec %d" % cells[moving]
        do_action(game.tiles()[moving], "Press")
        expected = [("accessible-description", moving, to_cell),
                    ("accessible-description", "Prázdné pole", from_cell),
                    ("accessible-name", "Počet tahů : 1   ", "Počet tahů : 1   ")]
        pump(lambda: all(listener.has(*e) for e in expected),
             f"the events {expected}; heard so far {listener.heard}")

    def test_presses_wait_for_a_modal_box(self):
        game = self.game
        moving = game.neighbour_of_blank()
        before = game.cells()
        click(game.tiles()["Prázdné pole"])  # a click on the blank moves nothing
        pump(lambda: game.frame.getState().contains(pyatspi.STATE_ACTIVE), "an active window")

        for opener, what in ((lambda: key(KEY_F1), "the help box"),
                             (lambda: click_menu(game, "Nápověda", "O programu"), "About")):
            with self.subTest(what):
                opener()
                pump(game.modal_windows, f"{what} to show")
                do_action(game.tiles()[moving], "Press")
                # The press returns once handled; a played move would show now.
                self.assertEqual(moved(before, game.cells()), {})
                self.assertEqual(game.status(), "Počet tahů : 0   ")
                key(KEY_ESCAPE)
                pump(lambda: not game.modal_windows(), f"{what} to close")

        do_action(game.tiles()[moving], "Press")
        self.assertEqual(game.cells()[moving], before["Prázdné pole"])
        self.assertEqual(game.status(), "Počet tahů : 1   ")


def moved(before, after):
    """Tile name -> (cell before, cell after) for every tile that moved."""
    return {name: (cell, after.get(name)) for name, cell in before.items()
            if after.get(name) != cell}


def click_menu(game, menu, item):
    """Opens a menu and chooses an item with the mouse, as a player does."""
    click(game.menu(menu))
    entry = pump(lambda: showing_item(game, item), f"the menu item {item!r}")
    click(entry)


def showing_item(game, name):
    for entry in find_all(game.frame, pyatspi.ROLE_MENU_ITEM, showing_only=True):
        if fresh(entry).name == name and entry.queryComponent().getExtents(
                pyatspi.DESKTOP_COORDS).width > 0:
            return entry
    return None


class AboutLinkTest(GameTest):
    """The About dialog's home page is a link whose action opens it."""

    def setUp(self):
        # A stand-in for the desktop's opener that only records its argument.
        self.bin = tempfile.TemporaryDirectory()
        self.addCleanup(self.bin.cleanup)
        self.record = os.path.join(self.bin.name, "opened")
        opener = os.path.join(self.bin.name, "xdg-open")
        with open(opener, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.record}"\n')
        os.chmod(opener, 0o755)
        self.game_env = {"PATH": f"{self.bin.name}:{os.environ['PATH']}"}
        super().setUp()

    def opened(self):
        try:
            with open(self.record, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def test_link_opens_the_home_page(self):
        game = self.game
        click(game.tiles()["Prázdné pole"])
        pump(lambda: game.frame.getState().contains(pyatspi.STATE_ACTIVE), "an active window")
        click_menu(game, "Nápověda", "O programu")
        dialog = pump(lambda: next(iter(game.modal_windows()), None), "the About dialog")
        self.assertEqual(fresh(dialog).name, "O programu")
        links = find_all(dialog, pyatspi.ROLE_LINK)
        self.assertEqual([fresh(link).name for link in links], ["https://kostickovna.example/"])
        do_action(links[0], "Press")
        pump(lambda: self.opened(), "the stand-in xdg-open to be run")
        self.assertEqual(self.opened(), ["https://kostickovna.example/"])
        # The dialog stays open.
        self.assertTrue(fresh(dialog).getState().contains(pyatspi.STATE_SHOWING))


if __name__ == "__main__":
    GAME = sys.argv.pop(1)
    unittest.main(verbosity=2)
