#!/usr/bin/python3
"""The page with Orca itself: what the screen reader says when the ball is used from the keyboard in
Chromium or in Firefox ESR, whose pages reach Orca through the accessibility bus as a desktop program does.

ctest runs it inside tests/qt/with_xvfb.sh:  orca_test.py BUILD_DIR SOURCE_DIR HOMEPAGE BROWSER
Each case runs in a D-Bus session of its own with a scratch home, the session the desktop program's
Orca test (tests/accessibility/orca_test.py) makes. The browser shows the page in a window of its own (a
headless one is not on the accessibility bus); Chromium with its renderer's accessibility on, as it
turns it on for a screen reader, Firefox as it starts for one.
"""
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "accessibility"))
import browser  # noqa: E402
import orca_test  # noqa: E402
import pyatspi  # noqa: E402
import texts  # noqa: E402

FOLDER = SOURCE = HOMEPAGE = BROWSER = None
key = orca_test.key


def page_nodes():
    """Every object of the browser's page on the accessibility bus, as a reader finds them."""
    def walk(node, depth):
        if node is None or depth > 40:
            return
        yield node
        for child in node:
            yield from walk(child, depth + 1)
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name.lower().startswith(("chromium", "firefox")):
            yield from walk(app, 0)


def page_focus():
    for node in page_nodes():
        if node.getState().contains(pyatspi.STATE_FOCUSED) and node.getRoleName() == "entry":
            return node.getRoleName(), node.name
    return None


def page_has(role, name):
    return any(node.getRoleName() == role and node.name == name for node in page_nodes())


class PageSession(orca_test.Session):
    """The desktop program's session, with Chromium showing the page in the program's place."""

    server = None

    def start_program(self):
        self.server = browser.Server(os.path.join(FOLDER, "page"))
        url = f"{self.server.url}index.html"
        profile = tempfile.mkdtemp(prefix=BROWSER + ".", dir=self.root)
        if BROWSER == "firefox":
            # No new tab is loaded ahead in the background, which a reader would hear finish loading.
            browser.write_firefox_prefs(profile, {"browser.newtab.preload": False})
            command = [browser.FIREFOX, "--no-remote", "--profile", profile, "--width", "800", "--height", "600", url]
            self.env["MOZ_CRASHREPORTER_DISABLE"] = "1"
        else:
            command = [browser.CHROMIUM, *self.chromium_flags(profile), f"--app={url}"]
        self.program = subprocess.Popen(command, env=self.env, start_new_session=True,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The window is named by the page's title (Firefox adds its own name after it).
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + re.escape(orca_test.MAIN_CAPTION)],
                       check=True, stdout=subprocess.DEVNULL, timeout=60)

    @staticmethod
    def chromium_flags(profile):
        flags = ["--force-renderer-accessibility", "--no-first-run", "--disable-background-networking",
                 "--disable-gpu", "--disable-extensions", "--disable-sync", "--disable-default-apps",
                 "--password-store=basic", f"--user-data-dir={profile}", "--window-size=800,600",
                 "--window-position=0,0"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        return flags

    def close(self):
        super().close()
        if self.server:
            self.server.close()


class WithOrca(orca_test.SessionStarted):
    """What a user of Orca hears in the page, whichever of Orca and the browser started first."""

    session_class = PageSession

    @classmethod
    def reader_started_late(cls):
        # A reader started later hears the page once the focus moves in it.
        key("Tab")
        key("shift+Tab")

    def heard_once(self, heard, *texts_in_order):
        """Each text in exactly one of the lines heard, each after the one before it."""
        at = []
        for text in texts_in_order:
            lines = [i for i, line in enumerate(heard) if text in line]
            self.assertEqual(len(lines), 1, f"{text!r} is said once: {heard}")
            at.append(lines[0])
        self.assertEqual(at, sorted(at), f"said in the order {texts_in_order}: {heard}")

    def test_keys_give_the_answer_the_menu_help_and_the_farewell(self):
        s = self.session
        s.wait_for(lambda line: line.startswith(orca_test.SINK_DESCRIPTION), "the sink's description")
        said = [orca_test.as_said(a) for a in texts.answers(FOLDER)]

        # The live region's answer, read out by itself while the focus stays on the sink, and once.
        key("Return")
        answer = s.wait_for(lambda line: line in said or line + "." in said, "an answer")[-1]
        later = s.quiet_for(1.5)
        self.assertFalse([line for line in later if answer in line], f"the answer is said once: {later}")

        # The menu by the name of its window, and no word of the focus leaving the window for it.
        for keys in (["Menu"], ["shift+F10"]):
            with self.subTest(keys=keys):
                key(*keys)
                heard = s.wait_for(lambda line: line == "Help.", "the menu's first item")
                self.assertIn(orca_test.as_said(f"{orca_test.MAIN_CAPTION} menu"), [orca_test.as_said(h) for h in heard])
                self.assertFalse([line for line in heard if line.startswith("leaving")], heard)
                key("Escape")
                heard = s.quiet_for(1.0)
                # Neither key reached the sink's own editing menu.
                self.assertFalse([line for line in heard if "Undo" in line or "Paste" in line], heard)

        # Help read as it opens, once: its caption, its frame's caption with its text, and the focused
        # Back button; not the title strip's close button.
        shown = texts.help_window(FOLDER)
        key("Menu")
        s.wait_for(lambda line: line == "Help.", "the menu's first item")
        key("Return")
        heard = s.wait_for(lambda line: shown["text"] in line, "Help's text")
        if "Back push button." not in heard:
            heard += s.wait_for(lambda line: line == "Back push button.", "the Back button")
        heard += s.quiet_for(2.0)
        self.heard_once(heard, shown["caption"], f'{shown["frame"]} {shown["text"]}')
        self.assertEqual(heard.count("Back push button."), 1, heard)
        self.assertFalse([line for line in heard if "Close" in line], heard)

        # Back: Help goes and the focus is on the sink again, as the tree a reader reads says.
        key("Return")
        deadline = time.monotonic() + orca_test.TIMEOUT
        while page_focus() != ("entry", orca_test.NAMES["txtGetFocas"]) or page_has("dialog", shown["caption"]):
            self.assertLess(time.monotonic(), deadline, f"after Back the focus is on {page_focus()}")
            time.sleep(0.1)
        # Orca, which stays in its browse mode (where it takes the arrow keys for itself), is back in the
        # sink as a user puts it there.
        key("Tab")
        key("shift+Tab")
        s.wait_for(lambda line: line.startswith(orca_test.NAMES["txtGetFocas"]), "the sink's name")
        s.quiet_for(1.0)

        # The farewell read once as it opens, caption first; then the notice that the Quorb has ended.
        key("Menu")
        s.wait_for(lambda line: line == "Help.", "the menu's first item")
        key("Down")
        s.wait_for(lambda line: line == "Exit.", "the menu's second item")
        key("Return")
        farewell = texts.farewell(FOLDER)
        heard = s.wait_for(lambda line: farewell in line, "the farewell")
        heard += s.quiet_for(2.0)
        self.heard_once(heard, "ZORVIX Quorb", farewell)
        self.assertEqual(heard.count("OK push button."), 1, heard)
        key("Return")
        notice = texts.ended_notice(FOLDER)
        heard = s.wait_for(lambda line: notice in line, "the notice that the Quorb has ended")
        heard += s.quiet_for(2.0)
        self.heard_once(heard, notice)


class OrcaStartedFirst(WithOrca, unittest.TestCase):
    orca_first = True


class OrcaStartedAfterTheBrowser(WithOrca, unittest.TestCase):
    orca_first = False


if __name__ == "__main__":
    if not os.environ.get("QUORB_ORCA_SESSION"):
        cases = ("OrcaStartedFirst", "OrcaStartedAfterTheBrowser")
        sys.exit(1 if [case for case in cases if orca_test.in_a_session_of_its_own(case)] else 0)
    FOLDER, SOURCE, HOMEPAGE, BROWSER = (sys.argv.pop(1) for _ in range(4))
    FOLDER = os.path.abspath(FOLDER)
    orca_test.load_texts(FOLDER)
    unittest.main(verbosity=2)
