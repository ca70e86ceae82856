#!/usr/bin/python3
"""Quorb as a screen reader meets it on Linux: the AT-SPI tree, the ball's action and the answer read out.

ctest runs it inside tests/qt/with_xvfb.sh (Xvfb and a window manager) under dbus-run-session, whose bus
starts the accessibility bus when pyatspi first asks for it:  atspi_test.py PROGRAM BUILD_DIR
What the program says is read from the file the build wrote (tests/web/texts.py).
"""
import ctypes
import os
import re
import subprocess
import sys
import time
import unittest

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
import texts  # noqa: E402

PROGRAM = None
# The program's texts, from the build (load_texts): Main's caption and credit line, the names a screen
# reader reads for Main's controls by the control's name, Help's texts, the shake's moves.
MAIN_CAPTION = CREDIT = None
NAMES = {}
HELP = {}
SHAKE_MOVES_PER_DIRECTION = None
SHAKE_PIXELS = 7  # 100 twips, rounded to whole pixels


def pump(seconds):
    """Lets the listener's events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_until(condition, timeout=10.0):
    context = GLib.MainContext.default()
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    return condition()


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(root, role, name):
    for node in walk(root):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def action_names(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press(node):
    action = node.queryAction()
    index = action_names(node).index("press")
    return action.doAction(index)


def states(node):
    return set(node.getState().getStates())


def load_texts(build):
    global MAIN_CAPTION, CREDIT, NAMES, HELP, SHAKE_MOVES_PER_DIRECTION
    MAIN_CAPTION, CREDIT = texts.main_caption(build), texts.credit(build)
    NAMES, HELP = texts.names(build), texts.help_window(build)
    SHAKE_MOVES_PER_DIRECTION = texts.shake_moves_per_direction(build)


class Program:
    """The program with accessibility on, and its application object on the accessibility bus."""

    def __init__(self):
        # No screen reader runs here to turn the desktop's accessibility switch on, so the variable stands
        # in for it; accessibility_orca runs the program as users have it, the switch turned on by Orca.
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        self.process = subprocess.Popen([PROGRAM], env=env)
        self.app = wait_until(self._application, timeout=30.0)
        if self.app is None:
            self.close()
            raise AssertionError("Quorb never appeared on the accessibility bus")
        self.main = wait_until(lambda: find(self.app, "frame", MAIN_CAPTION))
        if self.main is None:
            self.close()
            raise AssertionError("no frame named " + MAIN_CAPTION)

    def _application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.name == "Quorb" and app.get_process_id() == self.process.pid:
                    return app if app.childCount > 0 else None
            except Exception:
                continue
        return None

    def close(self):
        """Closes Main through its frame, as a user ends the program; returns the exit status."""
        if self.process.poll() is None:
            windows = subprocess.run(["xdotool", "search", "--pid", str(self.process.pid), "--name",
                                      "^" + re.escape(MAIN_CAPTION) + "$"], capture_output=True, text=True).stdout.split()
            if windows:
                subprocess.run(["xdotool", "windowactivate", "--sync", windows[0], "key", "alt+F4"])
        try:
            return self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None


class _ConfigureEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("above", ctypes.c_ulong), ("override_redirect", ctypes.c_int)]


class _PropertyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("atom", ctypes.c_ulong),
                ("time", ctypes.c_ulong), ("state", ctypes.c_int)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xconfigure", _ConfigureEvent), ("xproperty", _PropertyEvent),
                ("pad", ctypes.c_long * 24)]


class Moves:
    """The positions the window manager reports for Main's window from now on, read from the X server."""

    CONFIGURE_NOTIFY = 22
    PROPERTY_NOTIFY = 28
    STRUCTURE_NOTIFY_MASK = 1 << 17
    PROPERTY_CHANGE_MASK = 1 << 22
    XA_STRING = 31

    def __init__(self):
        ids = subprocess.run(["xdotool", "search", "--name", "^" + re.escape(MAIN_CAPTION) + "$"],
                             capture_output=True, text=True, check=True).stdout.split()
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ["XSelectInput", "XSync", "XPending", "XNextEvent", "XCloseDisplay", "XInternAtom",
                     "XChangeProperty"]:
            getattr(self.x11, name).argtypes = [ctypes.c_void_p] + {
                "XSelectInput": [ctypes.c_ulong, ctypes.c_long], "XSync": [ctypes.c_int],
                "XNextEvent": [ctypes.POINTER(_Event)], "XInternAtom": [ctypes.c_char_p, ctypes.c_int],
                "XChangeProperty": [ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                    ctypes.c_char_p, ctypes.c_int]}.get(name, [])
        self.x11.XInternAtom.restype = ctypes.c_ulong
        self.display = self.x11.XOpenDisplay(None)
        self.window = int(ids[0])
        self.mark_atom = self.x11.XInternAtom(self.display, b"QUORB_TEST_MARK", 0)
        self.moves_before_mark = None
        # Once the server has the selection, no report of a later move can be missed.
        self.x11.XSelectInput(self.display, self.window, self.STRUCTURE_NOTIFY_MASK | self.PROPERTY_CHANGE_MASK)
        self.x11.XSync(self.display, 0)

    def mark(self):
        """Puts a mark among the reports: a property of Main's window changed now, whose notice the server
        queues after every report of a move it has already carried out, and before any later one."""
        self.x11.XChangeProperty(self.display, self.window, self.mark_atom, self.XA_STRING, 8, 0, b"1", 1)
        self.x11.XSync(self.display, 0)

    def stop(self):
        """Every position reported, in order, once no more arrive: the window manager's reports of a
        client's moves are synthetic and in root coordinates."""
        positions = []
        event = _Event()
        quiet_since = time.monotonic()
        while time.monotonic() - quiet_since < 0.5:
            self.x11.XSync(self.display, 0)
            while self.x11.XPending(self.display):
                self.x11.XNextEvent(self.display, ctypes.byref(event))
                if event.type == self.CONFIGURE_NOTIFY and event.xconfigure.send_event:
                    positions.append((event.xconfigure.x, event.xconfigure.y))
                    quiet_since = time.monotonic()
                elif event.type == self.PROPERTY_NOTIFY and event.xproperty.atom == self.mark_atom:
                    self.moves_before_mark = len(positions)
            time.sleep(0.02)
        self.x11.XCloseDisplay(self.display)
        return positions


class AtspiTest(unittest.TestCase):
    def setUp(self):
        self.program = Program()
        self.addCleanup(self.program.close)
        # Ends normally, so that a sanitizer build checks the run for leaks on its way out.
        self.addCleanup(lambda: self.assertEqual(self.program.close(), 0, "exit status"))
        self.events = []
        listener = lambda event: self.events.append(
            (event.type, event.source.name, event.any_data if isinstance(event.any_data, str) else None))
        pyatspi.Registry.registerEventListener(listener, "object:text-changed")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, listener, "object:text-changed")
        # What a reader hears by itself: an object of the notification role shown, named by its text.
        self.shown = []
        shown = lambda event: self.shown.append((event.source.getRoleName(), event.source.name)) if event.detail1 else None
        pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, shown, "object:state-changed:showing")

    def picture(self, name):
        node = find(self.program.main, "image", name)
        self.assertIsNotNone(node, "no picture named " + name)
        return node

    def answer(self):
        node = find(self.program.main, "text", NAMES["txtAnswear"])
        self.assertIsNotNone(node, "no text named " + NAMES["txtAnswear"])
        return node

    def consult(self, picture_name):
        """Presses a picture through its action and waits for the answer it shows."""
        answer = self.answer()
        before = text_of(answer)
        self.events.clear()
        self.shown.clear()
        self.assertTrue(press(self.picture(picture_name)))
        shown = wait_until(lambda: text_of(answer) if text_of(answer) != before else None)
        self.assertIsNotNone(shown, "no new answer after pressing " + picture_name)
        pump(0.5)
        return shown

    def test_tree_names_the_frame_the_answer_and_the_pushable_ball(self):
        main = self.program.main
        self.assertIn(pyatspi.STATE_SENSITIVE, states(main))
        frame = main.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        # Picture1 holds the answer box, then its window-less controls front to back; Shape1 is
        # decoration and left out.
        (box,) = [child for child in main if child.getRoleName() == "panel"]
        self.assertEqual([(child.getRoleName(), child.name) for child in box],
                         [("text", NAMES["txtAnswear"]), ("label", CREDIT), ("image", NAMES["Sign"]),
                          ("image", NAMES["BallBottom"]), ("image", NAMES["BallMiddle"]), ("image", NAMES["BallTop"])])
        self.assertEqual(text_of(self.answer()), "")
        self.assertIsNotNone(find(main, "text", NAMES["txtGetFocas"]))
        self.assertEqual(action_names(find(main, "label", CREDIT)), [])
        # Each picture takes one action, and lies where it is painted: Sign cut at Picture1's right edge.
        for control, (left, top, width, height) in [("Sign", (0, 0, 441, 215)), ("BallBottom", (72, 254, 304, 131)),
                                                    ("BallMiddle", (72, 128, 304, 126)),
                                                    ("BallTop", (72, 62, 304, 66))]:
            name = NAMES[control]
            with self.subTest(picture=name):
                node = self.picture(name)
                self.assertEqual(action_names(node), ["press"])
                place = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                self.assertEqual((place.x - frame.x, place.y - frame.y, place.width, place.height),
                                 (left, top, width, height))
        # What a point finds is what a press there reaches: the front-most picture.
        for (x, y), name in [((224, 320), NAMES["BallBottom"]), ((224, 100), NAMES["Sign"]),
                             ((224, 240), NAMES["BallMiddle"]), ((380, 368), CREDIT)]:
            with self.subTest(point=(x, y)):
                found = box.queryComponent().getAccessibleAtPoint(frame.x + x, frame.y + y, pyatspi.DESKTOP_COORDS)
                self.assertEqual(found.name if found is not None else None, name)

    def test_pressing_the_ball_shakes_the_window_and_shows_a_new_answer(self):
        frame = self.program.main.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        moves = Moves()
        first = self.consult(NAMES["BallMiddle"])
        positions = moves.stop()
        # The shake's moves up and down, then as many left and right, each reported by the window manager,
        # ending where the window was; before them the window stood still.
        self.assertTrue(positions, "no moves")
        x0, y0 = positions[-1]
        pairs = SHAKE_MOVES_PER_DIRECTION // 2
        shake = [(x0, y0 - SHAKE_PIXELS), (x0, y0)] * pairs + [(x0 - SHAKE_PIXELS, y0), (x0, y0)] * pairs
        self.assertEqual(positions[-len(shake):], shake, positions)
        self.assertEqual(set(positions[:-len(shake)]) - {(x0, y0)}, set(), positions)
        after = self.program.main.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertEqual((after.x, after.y), (frame.x, frame.y))
        self.assertTrue(first)
        # The keyboard focus is on the sink, as after a press with the pointer.
        self.assertIn(pyatspi.STATE_FOCUSED, states(find(self.program.main, "text", NAMES["txtGetFocas"])))
        # The hidden top slice presses whatever is in front at its centre: the title, with the same effect.
        self.assertTrue(self.consult(NAMES["BallTop"]))

    def test_the_press_returns_before_the_shake(self):
        # A screen reader waits on its call: the consultation runs after the call has returned, as after a
        # press with the pointer, not inside it.
        moves = Moves()
        answer = self.answer()
        before = text_of(answer)
        self.assertTrue(press(self.picture(NAMES["BallMiddle"])))
        moves.mark()
        self.assertIsNotNone(wait_until(lambda: text_of(answer) != before or None), "no new answer")
        positions = moves.stop()
        self.assertGreaterEqual(len(positions), 2 * SHAKE_MOVES_PER_DIRECTION, positions)
        self.assertIsNotNone(moves.moves_before_mark, "the mark never came back")
        # The shake starts as soon as the call returns, so on a busy machine its first moves may reach the
        # server before this test's mark does; a shake carried out inside the call has all of them before.
        self.assertLess(moves.moves_before_mark, 2 * SHAKE_MOVES_PER_DIRECTION,
                        "the shake ran inside the screen reader's call")

    def test_each_answer_is_announced_once_on_the_answer(self):
        # Each consultation's, the second too: a notification still showing the last answer is not heard again.
        for picture in [NAMES["Sign"], NAMES["BallBottom"]]:
            with self.subTest(picture=picture):
                shown = self.consult(picture)
                inserted = [(name, data) for kind, name, data in self.events if kind == "object:text-changed:insert"]
                self.assertEqual(inserted, [(NAMES["txtAnswear"], shown)])
                self.assertEqual([name for role, name in self.shown if role == "notification"], [shown])

    def test_a_locked_main_refuses_the_press_until_help_is_closed(self):
        # Help comes from the pop-up menu, which only the right button opens; a pop-up is not in the tree,
        # so its item is picked with the keyboard.
        ball = self.picture(NAMES["BallBottom"]).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(ball.x + 50), str(ball.y + 50), "click", "3"], check=True)
        pump(0.5)
        subprocess.run(["xdotool", "key", "Down", "Return"], check=True)
        # An alert, so that a screen reader reads it in full as it opens.
        help_frame = wait_until(lambda: find(self.program.app, "alert", HELP["caption"]))
        self.assertIsNotNone(help_frame, "no alert named " + HELP["caption"])
        group = find(help_frame, "panel", HELP["frame"])
        self.assertIsNotNone(group)
        self.assertEqual([child.getRoleName() for child in group], ["label"])
        self.assertEqual(group[0].name, HELP["text"])
        self.assertTrue(wait_until(lambda: pyatspi.STATE_SENSITIVE not in states(self.program.main)))

        moves = Moves()
        press(self.picture(NAMES["BallMiddle"]))
        pump(1.0)
        self.assertEqual(moves.stop(), [])
        self.assertEqual(text_of(self.answer()), "")

        find(help_frame, "push button", "Back").queryAction().doAction(0)
        self.assertTrue(wait_until(lambda: pyatspi.STATE_SENSITIVE in states(self.program.main)))
        self.assertTrue(self.consult(NAMES["BallMiddle"]))


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    load_texts(sys.argv.pop(1))
    unittest.main(verbosity=2)
