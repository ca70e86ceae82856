#!/usr/bin/python3
"""The page with Orca itself: what the screen reader says when the ball is used from the keyboard in
Chromium, whose page reaches Orca through the accessibility bus as a desktop program does.

ctest runs it inside tests/qt/with_xvfb.sh:  orca_test.py BUILD_DIR SOURCE_DIR HOMEPAGE
Each case runs in a D-Bus session of its own with a scratch home, the session the desktop program's
Orca test (tests/accessibility/orca_test.py) makes. Chromium shows the page in a window of its own (a
headless one is not on the accessibility bus), with its renderer's accessibility on, as it turns it on
for a screen reader.
"""
import os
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

FOLDER = SOURCE = HOMEPAGE = None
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
        if app is not None and app.name.lower().startswith("chromium"):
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
        profile = tempfile.mkdtemp(prefix="chromium.", dir=self.root)
        flags = ["--force-renderer-accessibility", "--no-first-run", "--disable-background-networking",
                 "--disable-gpu", "--disable-extensions", "--disable-sync", "--disable-default-apps",
                 "--password-store=basic", f"--user-data-dir={profile}", "--window-size=800,600",
                 "--window-position=0,0", f"--app={self.server.url}index.html"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.program = subprocess.Popen([browser.CHROMIUM, *flags], env=self.env, start_new_session=True,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^The Quorb by ZORVIX!$"],
                       check=True, stdout=subprocess.DEVNULL, timeout=60)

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

    def test_keys_give_the_answer_the_menu_and_help(self):
        s = self.session
        s.wait_for(lambda line: line.startswith("then press Enter"), "the sink's description")
        said = [orca_test.as_said(a) for a in texts.answers(FOLDER)]

        # The live region's answer, read out by itself while the focus stays on the sink, and once.
        key("Return")
        answer = s.wait_for(lambda line: line in said or line + "." in said, "an answer")[-1]
        later = s.quiet_for(1.5)
        self.assertFalse([line for line in later if answer in line], f"the answer is said once: {later}")

        for keys in (["Menu"], ["shift+F10"]):
            with self.subTest(keys=keys):
                key(*keys)
                s.wait_for(lambda line: line == "Help.", "the menu's first item")
                key("Escape")
                heard = s.quiet_for(1.0)
                # Neither key reached the sink's own editing menu.
                self.assertFalse([line for line in heard if "Undo" in line or "Paste" in line], heard)

        key("Menu")
        s.wait_for(lambda line: line == "Help.", "the menu's first item")
        key("Return")
        # Help read in full as it opens: its caption, its whole text, then the focused Back button.
        # Orca says the caption and the text as one utterance or two ("alert Help on the Quorb.", then
        # the text), the caption first either way.
        heard = s.wait_for(lambda line: line == "Back push button.", "the Back button")
        caption = [i for i, line in enumerate(heard) if "Help on the Quorb" in line]
        text = [i for i, line in enumerate(heard) if texts.HELP_TEXT in line]
        self.assertTrue(caption and text, f"Help's caption and text: {heard}")
        self.assertLessEqual(caption[0], text[0], heard)

        # Back: Help goes and the focus is on the sink again, as the tree a reader reads says. Orca
        # stays in the browse mode it took for Help and says nothing of it.
        key("Return")
        deadline = time.monotonic() + orca_test.TIMEOUT
        while page_focus() != ("entry", "Ask your question out loud") or page_has("alert", "Help on the Quorb"):
            self.assertLess(time.monotonic(), deadline, f"after Back the focus is on {page_focus()}")
            time.sleep(0.1)


class OrcaStartedFirst(WithOrca, unittest.TestCase):
    orca_first = True


class OrcaStartedAfterTheBrowser(WithOrca, unittest.TestCase):
    orca_first = False


if __name__ == "__main__":
    if not os.environ.get("QUORB_ORCA_SESSION"):
        cases = ("OrcaStartedFirst", "OrcaStartedAfterTheBrowser")
        sys.exit(1 if [case for case in cases if orca_test.in_a_session_of_its_own(case)] else 0)
    FOLDER, SOURCE, HOMEPAGE = (sys.argv.pop(1) for _ in range(3))
    FOLDER = os.path.abspath(FOLDER)
    unittest.main(verbosity=2)
