#!/usr/bin/python3
"""Quorb with Orca itself: what the screen reader says when the ball is used from the keyboard.

ctest runs it inside tests/qt/with_xvfb.sh:  orca_test.py PROGRAM BUILD_DIR
It starts a D-Bus session of its own, whose home is a scratch folder: Orca turns the desktop's
accessibility setting on in the user's settings, which would stay on for every later session. The
session is a desktop's: the accessibility bus is up before the program starts, with the switch off,
and Orca speaks through speech-dispatcher and espeak-ng into libao's null driver. What Orca says is
read from its debug log, one "SPEECH OUTPUT" line each; what the program says, from the file the build
wrote (tests/web/texts.py).
Orca refuses to start while another Orca of the same user runs, as another run of these tests may have:
each start waits for that one to end (ORCA_WAIT), and a run that must not wait runs as a user of its own.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
import texts  # noqa: E402

PROGRAM = BUILD = None
# The program's texts, from the build (load_texts): Main's caption, the names a screen reader reads for
# Main's controls by the control's name, the sink's description, Help's texts.
MAIN_CAPTION = SINK_DESCRIPTION = None
NAMES = {}
HELP = {}
# A spoken line as Orca logs it: the text in quotes, then a voice's name and the voice itself, as a
# dict, a list of them or None, or nothing at all.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*(?:\{.*\}|\[.*\]|None)?\s*$")
# Generous: the machine may be busy with other tests; every wait ends as soon as its line is there.
TIMEOUT = 20.0
# How long a start waits for another Orca of the same user to end: another run's whole test.
ORCA_WAIT = 150.0

SPEECHD_CONF = """\
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
"""
# Orca writes its debug log through a block-buffered file; reopened line-buffered, each line is in the
# file as soon as Orca has spoken it.
CUSTOMIZATIONS = """\
import orca.debug
if orca.debug.debugFile is not None:
    _name = orca.debug.debugFile.name
    orca.debug.debugFile.flush()
    orca.debug.debugFile = open(_name, "a", buffering=1)
"""


def load_texts(build):
    global MAIN_CAPTION, SINK_DESCRIPTION, NAMES, HELP
    MAIN_CAPTION, SINK_DESCRIPTION = texts.main_caption(build), texts.sink_description(build)
    NAMES, HELP = texts.names(build), texts.help_window(build)


def spoken_lines(log):
    """The texts Orca spoke, from the lines of its debug log."""
    return [m.group(1) for m in map(SPOKEN.search, log) if m]


def other_orcas():
    """The Orcas this user runs, found as Orca finds them when it starts: by the name of the process."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
    return [int(pid) for pid in found.stdout.split()]


def wait_alone(deadline):
    """Waits until no other Orca of this user runs; fails, saying why, once the deadline has passed."""
    while others := other_orcas():
        if time.monotonic() > deadline:
            commands = [open(f"/proc/{pid}/cmdline", "rb").read().replace(b"\0", b" ").decode(errors="replace")
                        for pid in others if os.path.exists(f"/proc/{pid}/cmdline")]
            raise AssertionError(f"another Orca of user {os.getuid()} ran for {ORCA_WAIT:.0f} s ({commands}), and "
                                 "Orca refuses to start beside one: run these tests as a user of their own")
        time.sleep(0.5)


def stop(process):
    if process is None or process.poll() is not None:
        return
    os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def key(*names):
    subprocess.run(["xdotool", "key", *names], check=True)


def as_said(text):
    """Text as Orca says it: it ends an utterance with a full stop where the text ends without a mark."""
    return text if text[-1:] in ".!?" else text + "."


def answer_shown(pid):
    """The text of the answer box, read through the accessibility bus as Orca reads it."""
    def walk(node):
        yield node
        for child in node:
            if child is not None:
                yield from walk(child)
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            for node in walk(app):
                if node.getRoleName() == "text" and node.name == NAMES["txtAnswear"]:
                    text = node.queryText()
                    return text.getText(0, text.characterCount)
    return None


def answer_read_anew(pid):
    """answer_shown, from a process of its own: pyatspi keeps the accessibility bus it met first."""
    code = ("import sys, orca_test; orca_test.load_texts(sys.argv[2]); "
            "print(orca_test.answer_shown(int(sys.argv[1])))")
    return subprocess.run([sys.executable, "-W", "ignore", "-c", code, str(pid), BUILD],
                          cwd=os.path.dirname(os.path.abspath(__file__)),
                          check=True, capture_output=True, text=True, timeout=TIMEOUT).stdout.rstrip("\n")


def owner_pid(name, *bus):
    """The process that owns a name on the session bus, or on the bus at an address (--address ...)."""
    out = subprocess.run(["gdbus", "call", *(bus or ["--session"]), "-d", "org.freedesktop.DBus",
                          "-o", "/org/freedesktop/DBus", "-m", "org.freedesktop.DBus.GetConnectionUnixProcessID", name],
                         check=True, capture_output=True, text=True, timeout=TIMEOUT).stdout
    return int(re.search(r"uint32 (\d+)", out).group(1))


def gone(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return True
    return False


class Session:
    """The screen reader's side of a desktop session, in a scratch home of its own."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="session.", dir=os.environ["HOME"])
        home = os.environ["HOME"]
        config = os.environ["XDG_CONFIG_HOME"]
        self.prefs = os.path.join(self.root, "orca")
        for folder in (os.path.join(config, "speech-dispatcher"), self.prefs):
            os.makedirs(folder, mode=0o700, exist_ok=True)
        with open(os.path.join(home, ".libao"), "w") as out:
            out.write("default_driver=null\n")
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as out:
            out.write(SPEECHD_CONF)
        with open(os.path.join(self.prefs, "orca-customizations.py"), "w") as out:
            out.write(CUSTOMIZATIONS)
        self.log = os.path.join(self.root, "orca-debug.log")
        self.env = dict(os.environ)
        self.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.speechd = None
        self.orca = None
        self.program = None
        self.read = 0  # how many spoken lines the test has looked at
        self.leftover = []  # accessibility buses killed or left without their launcher

    def start_accessibility_bus(self):
        """A desktop starts the bus at login; the program finds it with the switch off."""
        subprocess.run(["gdbus", "call", "--session", "-d", "org.a11y.Bus", "-o", "/org/a11y/bus",
                        "-m", "org.a11y.Bus.GetAddress"], check=True, stdout=subprocess.DEVNULL, timeout=TIMEOUT)
        switch = subprocess.run(["gdbus", "call", "--session", "-d", "org.a11y.Bus", "-o", "/org/a11y/bus", "-m",
                                 "org.freedesktop.DBus.Properties.Get", "org.a11y.Status", "IsEnabled"],
                                check=True, capture_output=True, text=True, timeout=TIMEOUT).stdout
        if "false" not in switch:
            raise AssertionError(f"the accessibility switch is on before Orca starts: {switch}")

    def start_program(self):
        self.program = subprocess.Popen([PROGRAM], env=self.env, start_new_session=True)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{re.escape(MAIN_CAPTION)}$"],
                       check=True, stdout=subprocess.DEVNULL, timeout=TIMEOUT)

    def accessibility_bus(self):
        return subprocess.run(["gdbus", "call", "--session", "-d", "org.a11y.Bus", "-o", "/org/a11y/bus",
                               "-m", "org.a11y.Bus.GetAddress"], check=True, capture_output=True, text=True,
                              timeout=TIMEOUT).stdout.split("'")[1]

    def end_accessibility_bus(self, which):
        """Ends the accessibility bus's launcher or the bus itself, killed, with Orca, as a crash ends
        them; returns once the launcher has gone. A bus left without its launcher lives on until the
        session ends: it is ended then."""
        launcher = owner_pid("org.a11y.Bus")
        bus = owner_pid("org.freedesktop.DBus", "--address", self.accessibility_bus())
        self.leftover.append(bus)
        stop(self.orca)
        stop(self.speechd)
        os.kill(launcher if which == "launcher" else bus, signal.SIGKILL)
        end = time.monotonic() + TIMEOUT
        while not gone(launcher):
            if time.monotonic() > end:
                raise AssertionError(f"the accessibility bus's launcher lives on after its {which} was killed")
            time.sleep(0.05)

    def start_orca(self):
        # Each Orca its own log, read from its start.
        self.log = os.path.join(self.root, f"orca-debug-{len(self.leftover)}.log")
        self.read = 0
        self.speechd = subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0"], env=self.env,
                                        start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + ORCA_WAIT
        while True:
            wait_alone(deadline)
            self.orca = subprocess.Popen(["orca", "--debug-file", self.log, "--user-prefs", self.prefs], env=self.env,
                                         start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Orca looks for another of its user as it starts, and ends at once when it finds one: one that
            # another run started in the same moment, which this start waits for in turn. Two started in
            # the same moment may each find the other and both end: this one is started again.
            while self.orca.poll() is None and not self.launched():
                time.sleep(0.05)
            if self.orca.poll() is None:
                break
            if time.monotonic() > deadline:
                raise AssertionError(f"Orca ended as it started (status {self.orca.returncode}) for {ORCA_WAIT:.0f} s")
            time.sleep(0.2)
        self.wait_for(lambda line: line == "Screen reader on.")

    def launched(self):
        """Whether Orca has passed its look for another Orca of the same user."""
        try:
            with open(self.log, errors="replace") as log:
                return any("About to launch Orca" in line for line in log)
        except FileNotFoundError:
            return False

    def spoken(self):
        try:
            with open(self.log, errors="replace") as log:
                return spoken_lines(log)
        except FileNotFoundError:
            return []

    def wait_for(self, wanted, what=None):
        """The lines spoken since the last wait, up to the first that `wanted` accepts."""
        end = time.monotonic() + TIMEOUT
        while True:
            lines = self.spoken()[self.read:]
            for i, line in enumerate(lines):
                if wanted(line):
                    self.read += i + 1
                    return lines[:i + 1]
            if time.monotonic() > end:
                ended = self.orca is not None and self.orca.poll() is not None
                why = f" (Orca ended, status {self.orca.returncode})" if ended else ""
                raise AssertionError(f"Orca did not say {what or 'the line waited for'}{why}; it said {lines}")
            time.sleep(0.05)

    def quiet_for(self, seconds):
        """The lines spoken in the next few seconds."""
        time.sleep(seconds)
        lines = self.spoken()[self.read:]
        self.read += len(lines)
        return lines

    def close(self):
        print("Orca said:", *self.spoken(), sep="\n  ", file=sys.stderr)
        for process in (self.program, self.orca, self.speechd):
            stop(process)
        for pid in self.leftover:
            if not gone(pid):
                os.kill(pid, signal.SIGTERM)
        shutil.rmtree(self.root, ignore_errors=True)


class SessionStarted:
    """Orca and the program started in a session, in either order, once Orca has read out the sink's
    name. Pages and programs alike: a subclass names its session's class."""

    orca_first = True
    session_class = Session

    @classmethod
    def reader_started_late(cls):
        """What a user does so that a reader started after the program finds it: nothing here."""

    @classmethod
    def setUpClass(cls):
        cls.session = cls.session_class()
        try:
            cls.session.start_accessibility_bus()
            if cls.orca_first:
                cls.session.start_orca()
                cls.session.start_program()
            else:
                cls.session.start_program()
                time.sleep(1.0)  # the program has read the switch, off, and settled
                cls.session.start_orca()
                cls.reader_started_late()
            cls.session.wait_for(lambda line: line.startswith(NAMES["txtGetFocas"]), "the sink's name")
        except BaseException:
            cls.session.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.close()


class WithOrca(SessionStarted):
    """What a user of Orca hears, the same whichever of Orca and the program started first."""

    def test_keys_give_the_answer_the_menu_and_help(self):
        s = self.session
        s.wait_for(lambda line: line.startswith(SINK_DESCRIPTION), "the sink's description")

        key("Return")
        heard = s.wait_for(lambda line: line.startswith("notification "), "the answer")
        answer = heard[-1][len("notification "):]
        self.assertEqual(answer, as_said(answer_shown(s.program.pid)), "the whole answer, as the box holds it")
        later = s.quiet_for(1.5)
        self.assertFalse([line for line in later if answer in line], f"the answer is said once: {later}")

        # Tab to the answer box: Orca reads the whole answer there, not the first line it wraps to.
        while len(answer) < 20:  # one long enough to wrap
            key("Return")
            answer = s.wait_for(lambda line: line.startswith("notification "), "another answer")[-1][len("notification "):]
        key("Tab")
        s.wait_for(lambda line: line == f'{NAMES["txtAnswear"]} text.', "the answer box")
        self.assertEqual(s.wait_for(lambda line: True, "the answer box's text")[-1], answer)
        key("shift+Tab")
        s.wait_for(lambda line: line.startswith(SINK_DESCRIPTION), "the sink again")

        for keys in (["Menu"], ["shift+F10"]):
            with self.subTest(keys=keys):
                key(*keys)
                heard = s.wait_for(lambda line: line == "Help.", "the menu's first item")
                up = s.quiet_for(1.0)
                self.assertEqual(up, [], "only the item is said while the menu is up")
                key("Escape")
                heard += s.quiet_for(1.0)
                self.assertFalse([line for line in heard if "Undo" in line], heard)

        key("Menu")
        s.wait_for(lambda line: line == "Help.", "the menu's first item")
        key("Return")
        heard = s.wait_for(lambda line: line == "Back push button.", "the Back button")
        caption, text = f'alert {HELP["caption"]}.', f'{HELP["frame"]} {HELP["text"]}'
        self.assertIn(caption, heard)
        self.assertIn(text, heard)
        self.assertLess(heard.index(caption), heard.index(text))

        # Back, and the focus is on the sink again, where Return consults at once.
        key("space")
        s.wait_for(lambda line: line.startswith(NAMES["txtGetFocas"]), "the sink after Help")
        key("Return")
        heard = s.wait_for(lambda line: line.startswith("notification "), "the answer after Help")
        self.assertEqual(heard[-1], "notification " + as_said(answer_shown(s.program.pid)))


    def test_the_program_joins_a_new_accessibility_bus(self):
        # The bus's launcher, then the bus itself, killed; the next Orca starts a new one and turns the
        # switch on there, and finds the program on it with the focus on the sink.
        s = self.session
        for which in ("launcher", "bus"):
            with self.subTest(killed=which):
                s.end_accessibility_bus(which)
                s.accessibility_bus()
                s.start_orca()
                s.wait_for(lambda line: line.startswith(NAMES["txtGetFocas"]), "the sink on the new bus")
                key("Return")
                heard = s.wait_for(lambda line: line.startswith("notification "), "the answer on the new bus")
                self.assertEqual(heard[-1], "notification " + as_said(answer_read_anew(s.program.pid)))


class SpokenLines(unittest.TestCase):
    """The debug log's spoken lines in each form Orca writes them, with no Orca."""

    def test_each_form_of_a_spoken_line_is_read(self):
        log = ["12:00:00.000001 - SPEECH OUTPUT: 'Help.'{'family': {'name': 'x'}}\n",
               "12:00:00.000002 - SPEECH OUTPUT: 'Help.' voice=system{'average-pitch': 5}\n",
               "12:00:00.000003 - SPEECH OUTPUT: 'I'm on my break!'None\n",
               "12:00:00.000004 - SPEECH OUTPUT: 'notification Yes.'[{'rate': 50}]\n",
               "12:00:00.000005 - SPEECH OUTPUT: 'Screen reader on.'\n",
               "12:00:00.000006 - INFO: not spoken\n"]
        self.assertEqual(spoken_lines(log), ["Help.", "Help.", "I'm on my break!", "notification Yes.",
                                             "Screen reader on."])


class OrcaStartedFirst(WithOrca, unittest.TestCase):
    orca_first = True


class OrcaStartedAfterTheProgram(WithOrca, unittest.TestCase):
    orca_first = False


def in_a_session_of_its_own(test):
    """Runs one test class of this script in a D-Bus session whose services all keep their files in a
    scratch home, so that each starts as a fresh desktop does."""
    home = tempfile.mkdtemp(prefix="quorb-orca.")
    try:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(home, "runtime"), QUORB_ORCA_SESSION="1")
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        return subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv, test], env=env).returncode
    finally:
        remove_session_folder(home)


def remove_session_folder(path):
    """Removes a session's scratch home. The session's bus may have started the desktop's document portal
    (a consultation asks the settings portal), whose file system is mounted in the runtime folder until
    the portal has seen its bus go: the shared remover waits for it and detaches what is left."""
    subprocess.run([os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "qt", "remove_session_dir.sh"),
                    path], check=False)


if __name__ == "__main__":
    if not os.environ.get("QUORB_ORCA_SESSION"):
        log_read = unittest.main(argv=[sys.argv[0], "SpokenLines"], exit=False).result.wasSuccessful()
        failed = [test for test in ("OrcaStartedFirst", "OrcaStartedAfterTheProgram") if in_a_session_of_its_own(test)]
        sys.exit(1 if failed or not log_read else 0)
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    BUILD = sys.argv.pop(1)
    load_texts(BUILD)
    unittest.main(verbosity=2)
