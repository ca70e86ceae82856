#!/usr/bin/env python3
"""Measures Quorb against bare windows of its toolkit and prints a table.

Start to first paint and peak resident memory up to it, alternating the programs run by run, in the
benchmark's own X session and in the sessions users have (QUORB_BENCH_SESSIONS names the ones to run);
idle cost of the real program with its window inactive and active; the cost of a consultation in process;
how long the one-frame hold and a whole consultation last against the display's frame period; and, when a
Windows build is there, the size of Quorb.exe, its start under Wine against bare Win32 windows and its
frame holds.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LINUX = os.path.join(ROOT, "build", "linux")
WINDOWS = os.path.join(ROOT, "build", "windows")


class Display:
    """An Xvfb server from the project's one launcher, optionally with openbox managing its windows."""

    def __init__(self, window_manager=False):
        ready = tempfile.mktemp(prefix="quorb-display-")
        launcher = os.path.join(ROOT, "tests", "qt", "with_xvfb.sh")
        options = ["--size", "1024x768", "--display-file", ready] + ([] if window_manager else ["--no-wm"])
        self.launcher = subprocess.Popen([launcher, *options, "sleep", "infinity"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(400):
            if os.path.exists(ready) or self.launcher.poll() is not None:
                break
            time.sleep(0.05)
        if not os.path.exists(ready):
            raise SystemExit("the virtual display did not start")
        with open(ready) as file:
            self.name = file.read().strip()
        os.unlink(ready)
        self.env = dict(os.environ, DISPLAY=self.name, QT_QPA_PLATFORM="xcb",
                        DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
        self.env.pop("WAYLAND_DISPLAY", None)

    def close(self):
        self.launcher.terminate()
        self.launcher.wait()


def first_paint(command, env):
    """Runs a program that exits after its first paint: (milliseconds from exec to paint, its peak resident
    memory in MiB up to that paint, the Qt platform it ran on). A command may come with variables of its
    own: (command, {name: value})."""
    if isinstance(command, tuple):
        command, own = command
        env = dict(env, **own)
    start = time.monotonic_ns()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    output = process.stdout.read().decode()
    status = process.wait()
    painted = [line.split() for line in output.splitlines() if line.startswith("painted ")]
    if not painted or len(painted[0]) != 4 or int(painted[0][2]) < 0:
        raise RuntimeError(f"{command[0]} did not report a paint and its memory (status {status})")
    _, clock, kib, platform = painted[0]
    return (int(clock) - start) / 1e6, int(kib) / 1024.0, platform


def side_by_side(programs, env, pairs):
    """Alternates the programs run by run, each round starting with the next one; returns each one's
    times, peaks and platforms."""
    results = {name: {"ms": [], "mib": [], "platform": set()} for name in programs}
    for command in programs.values():  # one warm-up run each, not counted
        first_paint(command, env)
    names = list(programs)
    for round_ in range(pairs):
        for name in names[round_ % len(names):] + names[:round_ % len(names)]:
            ms, mib, platform = first_paint(programs[name], env)
            results[name]["ms"].append(ms)
            results[name]["mib"].append(mib)
            results[name]["platform"].add(platform)
    for result in results.values():
        result["platform"] = sorted(result["platform"])
    return results


def ratio_of_medians(results, name, base, key):
    return statistics.median(results[name][key]) / statistics.median(results[base][key])


def median_pair_ratio(results, name, base, key):
    return statistics.median(a / b for a, b in zip(results[name][key], results[base][key]))


def process_cost(pid):
    """(context switches, CPU seconds) of a process so far."""
    switches = 0
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                switches += int(line.split()[1])
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return switches, (int(fields[11]) + int(fields[12])) / ticks


def window_of(name, env):
    for _ in range(100):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], env=env,
                               capture_output=True, text=True, timeout=10).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    raise RuntimeError("the program's window did not appear")


def idle_cost(env, seconds):
    """Wake-ups and CPU of the real program while nothing happens, inactive and then active."""
    program = subprocess.Popen([os.path.join(LINUX, "quorb")], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    other = None
    try:
        window = window_of("The Quorb by ZORVIX!", env)
        # Another window takes the focus, so Quorb's is inactive.
        other = subprocess.Popen([os.path.join(LINUX, "bench", "bare_xlib"), "--stay"], env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        other_window = window_of("bare Xlib window", env)
        subprocess.run(["xdotool", "windowactivate", "--sync", other_window], env=env, timeout=10,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(2)
        rows = {}
        for state in ("inactive", "active"):
            if state == "active":
                subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, timeout=10,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(2)
            switches, cpu = process_cost(program.pid)
            time.sleep(seconds)
            switches_after, cpu_after = process_cost(program.pid)
            rows[state] = (switches_after - switches, cpu_after - cpu)
        return rows
    finally:
        for process in (program, other):
            if process is not None:
                process.terminate()
                process.wait()


def consultation_cost(env):
    costs = {}
    for binary in ("consultation_bench_headless", "consultation_bench_qt"):
        output = subprocess.run([os.path.join(LINUX, "bench", binary), "--benchmark_format=json",
                                 "--benchmark_min_time=0.5"], env=env, capture_output=True, text=True,
                                check=True).stdout
        for b in json.loads(output)["benchmarks"]:
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
            costs[b["name"]] = b["real_time"] * scale  # microseconds
    return costs


def fmt(values):
    return f"{statistics.median(values):.1f} ({min(values):.1f}–{max(values):.1f})"


ONE_LINE = "bare Qt window + one line of text"
SAME_CONTENT = "bare Qt window + Quorb's text, pictures, edits and icon"


def start_programs():
    programs = {
        "Quorb": [os.path.join(LINUX, "bench", "quorb_first_paint")],
        "bare Qt window": [os.path.join(LINUX, "bench", "bare_qt")],
        "bare Xlib window": [os.path.join(LINUX, "bench", "bare_xlib")],
    }
    # Not baselines of the toolkit: what Quorb's content costs any Qt window, to tell the toolkit's
    # share from ours. The one-line window is the least a window that shows text costs.
    parts = os.path.join(LINUX, "bench", "bare_qt_parts")
    programs[ONE_LINE] = [parts, "--text"]
    programs[SAME_CONTENT] = [parts, "--text", "--pictures", "--edits", "--icon"]
    if not qpa_platform_chosen():
        # Where Qt chooses Wayland for a bare window and Quorb runs through X, the same windows through X
        # as well, to tell the platform's share from ours; and Quorb told its platform, which leaves out
        # its own check of the session.
        programs["Quorb" + THROUGH_X] = (programs["Quorb"], {"QT_QPA_PLATFORM": "xcb"})
        programs[ONE_LINE + THROUGH_X] = (programs[ONE_LINE], {"QT_QPA_PLATFORM": "xcb"})
        programs[SAME_CONTENT + THROUGH_X] = (programs[SAME_CONTENT], {"QT_QPA_PLATFORM": "xcb"})
    return programs


THROUGH_X = " (QT_QPA_PLATFORM=xcb)"


def qpa_platform_chosen():
    """Whether this session leaves Qt no choice of platform: the user named one, or there is no Wayland."""
    return bool(os.environ.get("QT_QPA_PLATFORM")) or not os.environ.get("WAYLAND_DISPLAY")


# The sessions the start is measured in: each one's description, and how it is started around the
# benchmark's own runs (the command that follows). The first is the benchmark's own bare X server. The
# others are sessions users have: their programs find a session bus there, and the accessibility bus up,
# as a desktop starts it at login; the platform is left to the programs, as a user leaves it.
SESSIONS = {
    "x": "X session of the benchmark: Xvfb, no window manager, no session bus, QT_QPA_PLATFORM=xcb",
    "x-buses": "X session: Xvfb with openbox, a session bus and the accessibility bus",
    "wayland": "Wayland session: headless mutter with XWayland, a session bus and the accessibility bus",
}


def session_command(session):
    xvfb = os.path.join(ROOT, "tests", "qt", "with_xvfb.sh")
    if session == "x":
        return [xvfb, "--no-wm", "--size", "1024x768", "env", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent",
                "QT_QPA_PLATFORM=xcb"]
    if session == "x-buses":
        return [xvfb, "--size", "1024x768", "dbus-run-session", "--", "env", "-u", "QT_QPA_PLATFORM",
                "XDG_SESSION_TYPE=x11", *start_accessibility_bus()]
    # What GNOME's session gives its programs; mutter starts the command with its displays set.
    return [os.path.join(ROOT, "tests", "qt", "with_compositor.sh"), "mutter", "env", "-u", "QT_QPA_PLATFORM",
            "XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=GNOME", *start_accessibility_bus()]


def start_accessibility_bus():
    """A command prefix that asks the session bus for the accessibility bus, which starts it, then runs
    the rest."""
    return ["sh", "-c", "gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus "
            "--method org.a11y.Bus.GetAddress >/dev/null && exec \"$@\"", "sh"]


def session_start(session, pairs):
    """The start figures of every program in one session, measured by this script run inside it."""
    command = [*session_command(session), sys.executable, os.path.abspath(__file__), "--start", str(pairs)]
    run = subprocess.run(command, capture_output=True, text=True, timeout=600)
    lines = [line for line in run.stdout.splitlines() if line.startswith("{")]
    if run.returncode != 0 or not lines:
        raise RuntimeError(f"the start in the {session} session failed ({run.returncode}): {run.stderr[-2000:]}")
    return json.loads(lines[-1])


def start_tables(session, results):
    out = [f"### {SESSIONS[session]}\n"]
    out.append("| program | exec to first paint, ms: median (min–max) | peak RSS to first paint, MiB: median (min–max) | Qt platform |")
    out.append("|---|---|---|---|")
    for name, result in results.items():
        out.append(f"| {name} | {fmt(result['ms'])} | {fmt(result['mib'])} | {', '.join(result['platform'])} |")
    out.append("")
    out.append("| ratio | start: median of pair ratios | start: ratio of medians | peak RSS: ratio of medians | goal |")
    out.append("|---|---|---|---|---|")
    # Where the windows ran on Qt's own choice of platform and through X as well, the goals hold on the
    # platform Quorb runs on.
    goals = {ONE_LINE: "start ≤ 1.05, memory ≤ 1.08", SAME_CONTENT: "start ≤ 1.00, memory ≤ 1.00"}
    if ONE_LINE + THROUGH_X in results:
        goals = {**{name: "on Qt's own choice of platform" for name in goals},
                 **{name + THROUGH_X: goal for name, goal in goals.items()}}
    for base, goal in (*goals.items(), ("Quorb" + THROUGH_X, "the platform check's share"),
                       ("bare Qt window", "the toolkit's least"), ("bare Xlib window", "floor")):
        if base in results:
            out.append(f"| Quorb / {base} | {median_pair_ratio(results, 'Quorb', base, 'ms'):.3f} | "
                       f"{ratio_of_medians(results, 'Quorb', base, 'ms'):.3f} | "
                       f"{ratio_of_medians(results, 'Quorb', base, 'mib'):.3f} | {goal} |")
    out.append("")
    return out


def start_summary(starts):
    out = ["### Every session against the goals (start: median of pair ratios; memory: ratio of medians)\n"]
    out.append("| session | start / one-line window (≤ 1.05) | start / same-content window (≤ 1.00) | "
               "memory / one-line window (≤ 1.08) | memory / same-content window (≤ 1.00) |")
    out.append("|---|---|---|---|---|")
    for session, results in starts.items():
        for suffix in ("", THROUGH_X):
            if ONE_LINE + suffix not in results:
                continue
            out.append(f"| {session}{', the windows' + suffix if suffix else ''} | "
                       f"{median_pair_ratio(results, 'Quorb', ONE_LINE + suffix, 'ms'):.3f} | "
                       f"{median_pair_ratio(results, 'Quorb', SAME_CONTENT + suffix, 'ms'):.3f} | "
                       f"{ratio_of_medians(results, 'Quorb', ONE_LINE + suffix, 'mib'):.3f} | "
                       f"{ratio_of_medians(results, 'Quorb', SAME_CONTENT + suffix, 'mib'):.3f} |")
    return out


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--start":  # inside a session that session_start began
        print(json.dumps(side_by_side(start_programs(), dict(os.environ), int(sys.argv[2]))))
        return 0
    pairs = int(os.environ.get("QUORB_BENCH_PAIRS", "30"))
    idle_seconds = float(os.environ.get("QUORB_BENCH_IDLE_SECONDS", "10"))
    sessions = os.environ.get("QUORB_BENCH_SESSIONS", " ".join(SESSIONS)).split()
    if unknown := [session for session in sessions if session not in SESSIONS]:
        raise SystemExit(f"unknown sessions in QUORB_BENCH_SESSIONS: {' '.join(unknown)} (known: {' '.join(SESSIONS)})")
    starts = {session: session_start(session, pairs) for session in sessions}
    display = Display(window_manager=False)
    try:
        costs = consultation_cost(display.env)
    finally:
        display.close()

    out = [f"## Start to first paint and peak memory ({pairs} rounds, alternating, each round starting with the next program)\n"]
    for session, results in starts.items():
        out.extend(start_tables(session, results))
    out.extend(start_summary(starts))

    display = Display(window_manager=True)
    try:
        idle = idle_cost(display.env, idle_seconds)
        qt_holds = read_frame_holds(subprocess.run([os.path.join(LINUX, "bench", "frame_hold_bench")], env=display.env,
                                                   capture_output=True, text=True, check=True, timeout=120).stdout)
    finally:
        display.close()
    out.append(f"\n## Idle cost of the program, {idle_seconds:.0f} s with no input (Xvfb with openbox)\n")
    out.append("| window | context switches | CPU time, ms | goal |")
    out.append("|---|---|---|---|")
    for state, (switches, cpu) in idle.items():
        out.append(f"| {state} | {switches} | {cpu * 1000:.0f} | 0 wake-ups |")

    out.append("\n## One consultation in process (Google Benchmark, no one-frame hold)\n")
    out.append("| benchmark | microseconds |")
    out.append("|---|---|")
    for name, micros in costs.items():
        out.append(f"| {name} | {micros:.1f} |")
    if "ShakeBallQt" in costs and "BareMovesQt" in costs:
        out.append(f"| ShakeBall on Qt / 32 bare moves | {costs['ShakeBallQt'] / costs['BareMovesQt']:.3f} (goal ≤ 1.2) |")

    windows, win32_holds = windows_figures(2 * pairs)  # Wine runs vary more than Qt ones
    out.extend(windows)

    out.append("\n## The one-frame hold after a move (the real program's: 64 moves with their holds, then 8 consultations)\n")
    out.extend(FRAME_HOLD_HEADER)
    out.append(frame_hold_rows("Qt under Xvfb with openbox", qt_holds))
    if win32_holds:
        alone, together = win32_holds
        out.append(frame_hold_rows("Win32 under Wine with Xvfb", alone))
        out.append(frame_hold_rows(f"Win32 under Wine with Xvfb, {LOADED_INSTANCES} instances at once",
                                   of_instances(together), goal="consultation ≤ 1.05"))
    print("\n".join(out))


def read_frame_holds(output):
    """The frame-hold benchmark's lines: frame period, and median, min and max of a hold and a consultation."""
    figures = {}
    for line in output.splitlines():
        name, *values = line.split()
        if name in ("frame_period_ms", "hold_ms", "consultation_ms"):
            figures[name] = [float(value) for value in values]
    if len(figures) != 3:
        raise RuntimeError(f"the frame-hold benchmark printed no figures: {output!r}")
    return figures


# How many copies of the program shake at once for the figures under load.
LOADED_INSTANCES = 5


def of_instances(runs):
    """The figures of several instances as one: the median of their medians, the lowest minimum and the
    highest maximum."""
    figures = {name: [statistics.median(run[name][0] for run in runs), min(run[name][1] for run in runs),
                      max(run[name][2] for run in runs)] for name in ("hold_ms", "consultation_ms")}
    figures["frame_period_ms"] = [statistics.median(run["frame_period_ms"][0] for run in runs)]
    return figures


def frame_hold_rows(backend, figures, goal="1.0–1.05"):
    period = figures["frame_period_ms"][0]
    hold = figures["hold_ms"]
    consultation = figures["consultation_ms"]
    return (f"| {backend} | {period:.3f} | {hold[0]:.3f} ({hold[1]:.3f}–{hold[2]:.3f}) | {hold[0] / period:.3f} | "
            f"{consultation[0]:.1f} ({consultation[1]:.1f}–{consultation[2]:.1f}) | "
            f"{consultation[0] / (32 * period):.3f} | {goal} |")


FRAME_HOLD_HEADER = [
    "| backend | frame period, ms | one move and its hold, ms: median (min–max) | move and hold / period | "
    "consultation, ms: median (min–max) | consultation / 32 periods | goal |",
    "|---|---|---|---|---|---|---|",
]


class WineSession:
    """The tests' Wine prefix and X server, with Wine's desktop kept up by a hidden window throughout, as a
    Windows desktop's shell always is: otherwise a run that comes a second after the last one starts the
    desktop process again, which costs more than a whole program and would drown what is measured."""

    def __init__(self):
        self.script = os.path.join(ROOT, "tests", "win32", "wine_session.sh")
        self.state = os.path.join(WINDOWS, "bench-wine")
        subprocess.run([self.script, "start", self.state], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        self.keeper = subprocess.Popen([self.script, "exec", self.state, os.path.join(WINDOWS, "bench", "bare_win32.exe"),
                                        "--keep-desktop"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(2)

    def run(self, program, *args):
        """Runs a program to its end: (its output, the system clock in ns just before exec, and at its end)."""
        with tempfile.TemporaryFile() as output:
            start = time.time_ns()
            status = subprocess.run([self.script, "exec", self.state, program, *args], stdout=output,
                                    stderr=subprocess.DEVNULL).returncode
            end = time.time_ns()
            output.seek(0)
            text = output.read().decode(errors="replace")
        if status != 0:
            raise RuntimeError(f"{program} ended with status {status}")
        return text, start, end

    def run_together(self, program, count, lead_seconds=3.0):
        """Runs count instances of a program at once, each told to start measuring at the same moment
        (QUORB_BENCH_START_AT, the system clock in ns), well after all of them have started; their outputs."""
        env = dict(os.environ, QUORB_BENCH_START_AT=str(time.time_ns() + int(lead_seconds * 1e9)))
        outputs = [tempfile.TemporaryFile() for _ in range(count)]
        try:
            runs = [subprocess.Popen([self.script, "exec", self.state, program], stdout=output,
                                     stderr=subprocess.DEVNULL, env=env) for output in outputs]
            statuses = [run.wait(timeout=120) for run in runs]
            if any(statuses):
                raise RuntimeError(f"{program} ended with statuses {statuses}")
            texts = []
            for output in outputs:
                output.seek(0)
                texts.append(output.read().decode(errors="replace"))
            return texts
        finally:
            for output in outputs:
                output.close()

    def close(self):
        self.keeper.terminate()
        subprocess.run([self.script, "stop", self.state], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.keeper.wait()


def windows_figures(pairs):
    """Quorb.exe's size and its start under Wine against bare Win32 windows, alternating; and its frame holds."""
    exe = os.path.join(WINDOWS, "Quorb.exe")
    if not os.path.exists(exe):
        return [], None
    lines = ["\n## Windows (32-bit, under Wine with Xvfb)\n", f"Quorb.exe: {os.path.getsize(exe):,} bytes\n"]
    bench = os.path.join(WINDOWS, "bench")
    fair = "bare Win32 window with Quorb's manifest and common controls"
    programs = {"Quorb.exe": os.path.join(bench, "quorb_first_paint.exe"),
                fair: os.path.join(bench, "bare_win32_controls.exe"),
                "bare Win32 window": os.path.join(bench, "bare_win32.exe")}
    holds = os.path.join(bench, "frame_hold_bench.exe")
    parts = os.path.join(bench, "start_parts.exe")
    if not (shutil.which("wine") and all(os.path.exists(p) for p in [*programs.values(), holds, parts])):
        return lines, None
    session = WineSession()
    try:
        times = {name: {"paint": [], "exit": []} for name in programs}
        for program in programs.values():  # warm-up
            session.run(program)
        # Each round starts with the next program, so that none always runs in the same place.
        names = list(programs)
        for round_ in range(pairs):
            for name in names[round_ % len(names):] + names[:round_ % len(names)]:
                output, start, end = session.run(programs[name])
                painted = [line for line in output.splitlines() if line.startswith("painted ")]
                if not painted:
                    raise RuntimeError(f"{program} did not report a paint")
                times[name]["paint"].append((int(painted[0].split()[1]) - start) / 1e6)
                times[name]["exit"].append((end - start) / 1e6)
        steps = start_parts(session, parts, pairs)
        frame_holds = read_frame_holds(session.run(holds)[0])
        together = [read_frame_holds(text) for text in session.run_together(holds, LOADED_INSTANCES)]
        frame_holds = (frame_holds, together)
    finally:
        session.close()
    lines.append(f"Start under Wine, {pairs} rounds, each in turn starting with the next program, with Wine's "
                 "desktop already up; each run includes starting the Wine process:\n")
    lines.append("| program | exec to first paint, ms: median (min–max) | exec to exit, ms: median (min–max) |")
    lines.append("|---|---|---|")
    for name, values in times.items():
        lines.append(f"| {name} | {fmt(values['paint'])} | {fmt(values['exit'])} |")
    lines.append("")
    lines.append("| ratio | first paint: median of pair ratios | first paint: ratio of medians | exit: median of pair ratios | goal |")
    lines.append("|---|---|---|---|---|")
    for base, goal in ((fair, "≤ 1.10"), ("bare Win32 window", "without the manifest's share")):
        paint = {name: times[name]["paint"] for name in ("Quorb.exe", base)}
        exit_ = {name: times[name]["exit"] for name in ("Quorb.exe", base)}
        lines.append(f"| Quorb.exe / {base} | "
                     f"{statistics.median(a / b for a, b in zip(paint['Quorb.exe'], paint[base])):.3f} | "
                     f"{statistics.median(paint['Quorb.exe']) / statistics.median(paint[base]):.3f} | "
                     f"{statistics.median(a / b for a, b in zip(exit_['Quorb.exe'], exit_[base])):.3f} | {goal} |")
    lines.extend(start_parts_table(steps, pairs))
    return lines, frame_holds


# The steps start_parts.exe times, in the order it prints them, with what each one is.
START_PARTS = {
    "icon_loaded": "the icon loaded at the large and the small size (what the form class carries)",
    "window_with_class_icon_shown": "a form-like window made, shown and painted, the icon in its class",
    "window_without_icon_shown": "the same window without an icon, and the icon set on it once painted",
    "icon_set_after_paint": "of which: the icon set on the window afterwards (two WM_SETICON)",
    "pictures_decoded_8bit_dib": "the four pictures of 96 dpi made as the backend makes them: 8-bit DIB sections "
                                 "from resources stored as drawn",
    "pictures_first_copy_8bit_dib": "their first copy to a shown window (BitBlt)",
    "pictures_copy_8bit_dib": "their second copy",
    "pictures_decoded_rle_8bit_dib": "the same made from the pictures run-length encoded, as the other sets "
                                     "are stored",
    "pictures_first_copy_rle_8bit_dib": "their first copy",
    "pictures_copy_rle_8bit_dib": "their second copy",
    "pictures_decoded_32bit_dib": "the same resources made into 32-bit DIB sections, the screen's format",
    "pictures_first_copy_32bit_dib": "their first copy",
    "pictures_copy_32bit_dib": "their second copy",
    "pictures_decoded_screen_bitmap": "the same resources made into bitmaps of the screen (CreateDIBitmap)",
    "pictures_first_copy_screen_bitmap": "their first copy",
    "pictures_copy_screen_bitmap": "their second copy",
    "pictures_first_copy_stored_rows": "uncompressed 8-bit rows drawn straight from memory (SetDIBitsToDevice), "
                                       "no bitmap made: first copy",
    "pictures_copy_stored_rows": "their second copy",
}


def start_parts(session, program, runs):
    """What the pictures and the icon cost in a fresh process, each way taking each place in turn: {step: [µs]}."""
    steps = {step: [] for step in START_PARTS}
    for run in range(runs):
        for line in session.run(program, "--rotate", str(run))[0].splitlines():
            name, _, micros = line.partition(" ")
            if name in steps:
                steps[name].append(float(micros))
    return steps


def start_parts_table(steps, runs):
    lines = [f"\nWhat Quorb.exe's icon and pictures cost at its start (`bench/win32/start_parts.cpp`), each step in a "
             f"fresh process, {runs} runs; from run to run each way takes each place in turn, since whichever comes "
             "first pays for the first use of GDI's code:\n"]
    lines.append("| step | µs: median (min–max) |")
    lines.append("|---|---|")
    for step, what in START_PARTS.items():
        if steps[step]:
            lines.append(f"| {what} | {fmt(steps[step])} |")
    return lines


if __name__ == "__main__":
    sys.exit(main())
