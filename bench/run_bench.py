#!/usr/bin/env python3
"""Measures Quorb against bare windows of its toolkit and prints a table.

Start to first paint and peak resident memory, alternating the programs run by run; idle cost of the
real program with its window inactive and active; the cost of a consultation in process; and, when a
Windows build is there, the size of Quorb.exe and its start under Wine against a bare Win32 window.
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
    """Runs a program that exits after its first paint: (milliseconds from exec to paint, peak RSS in MiB)."""
    start = time.monotonic_ns()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    output = process.stdout.read().decode()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = status
    painted = [line for line in output.splitlines() if line.startswith("painted ")]
    if not painted:
        raise RuntimeError(f"{command[0]} did not report a paint (status {status})")
    return (int(painted[0].split()[1]) - start) / 1e6, usage.ru_maxrss / 1024.0


def side_by_side(programs, env, pairs):
    """Alternates the programs run by run; returns each one's times and peaks."""
    results = {name: {"ms": [], "mib": []} for name in programs}
    for name, command in programs.items():  # one warm-up run each, not counted
        first_paint(command, env)
    for _ in range(pairs):
        for name, command in programs.items():
            ms, mib = first_paint(command, env)
            results[name]["ms"].append(ms)
            results[name]["mib"].append(mib)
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


def main():
    pairs = int(os.environ.get("QUORB_BENCH_PAIRS", "20"))
    idle_seconds = float(os.environ.get("QUORB_BENCH_IDLE_SECONDS", "10"))
    out = []
    programs = {
        "Quorb": [os.path.join(LINUX, "bench", "quorb_first_paint")],
        "bare Qt window": [os.path.join(LINUX, "bench", "bare_qt")],
        "bare Xlib window": [os.path.join(LINUX, "bench", "bare_xlib")],
    }
    # Not baselines: what Quorb's content costs any Qt window, to tell the toolkit's share from ours.
    parts = os.path.join(LINUX, "bench", "bare_qt_parts")
    programs["bare Qt window + one line of text"] = [parts, "--text"]
    programs["bare Qt window + Quorb's text, pictures, edits and icon"] = [parts, "--text", "--pictures", "--edits",
                                                                         "--icon"]
    display = Display(window_manager=False)
    try:
        results = side_by_side(programs, display.env, pairs)
        costs = consultation_cost(display.env)
    finally:
        display.close()

    out.append(f"## Start to first paint and peak memory (Xvfb, {pairs} rounds, alternating)\n")
    out.append("| program | exec to first paint, ms: median (min–max) | peak RSS, MiB: median (min–max) |")
    out.append("|---|---|---|")
    for name in programs:
        out.append(f"| {name} | {fmt(results[name]['ms'])} | {fmt(results[name]['mib'])} |")
    out.append("")
    out.append("| ratio | start: median of pair ratios | start: ratio of medians | peak RSS: ratio of medians | goal |")
    out.append("|---|---|---|---|---|")
    for base, goals in (("bare Qt window", "start ≤ 1.05, memory ≤ 1.10"), ("bare Xlib window", "floor"),
                        ("bare Qt window + one line of text", "the first text's share taken out"),
                        ("bare Qt window + Quorb's text, pictures, edits and icon", "the content's share taken out")):
        out.append(f"| Quorb / {base} | {median_pair_ratio(results, 'Quorb', base, 'ms'):.3f} | "
                   f"{ratio_of_medians(results, 'Quorb', base, 'ms'):.3f} | "
                   f"{ratio_of_medians(results, 'Quorb', base, 'mib'):.3f} | {goals} |")

    display = Display(window_manager=True)
    try:
        idle = idle_cost(display.env, idle_seconds)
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

    windows = windows_figures(max(5, pairs // 4))
    if windows:
        out.extend(windows)
    print("\n".join(out))


def windows_figures(pairs):
    """Quorb.exe's size, and its start under Wine against a bare Win32 window: whole runs, alternating."""
    exe = os.path.join(WINDOWS, "Quorb.exe")
    if not os.path.exists(exe):
        return []
    lines = ["\n## Windows (32-bit, under Wine with Xvfb)\n", f"Quorb.exe: {os.path.getsize(exe):,} bytes\n"]
    programs = {"Quorb.exe": os.path.join(WINDOWS, "bench", "quorb_first_paint.exe"),
                "bare Win32 window": os.path.join(WINDOWS, "bench", "bare_win32.exe")}
    session = os.path.join(ROOT, "tests", "win32", "wine_session.sh")
    if not (shutil.which("wine") and all(os.path.exists(p) for p in programs.values())):
        return lines
    state = os.path.join(WINDOWS, "bench-wine")
    subprocess.run([session, "start", state], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        times = {name: [] for name in programs}
        for name, program in programs.items():  # warm-up
            subprocess.run([session, "run", state, program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(pairs):
            for name, program in programs.items():
                start = time.monotonic()
                subprocess.run([session, "run", state, program], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, check=True)
                times[name].append((time.monotonic() - start) * 1000)
    finally:
        subprocess.run([session, "stop", state], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    lines.append(f"Start to first paint and exit, {pairs} rounds alternating (the run includes starting the Wine process):\n")
    lines.append("| program | ms: median (min–max) |")
    lines.append("|---|---|")
    for name, values in times.items():
        lines.append(f"| {name} | {fmt(values)} |")
    ratio = statistics.median(a / b for a, b in zip(times["Quorb.exe"], times["bare Win32 window"]))
    lines.append(f"| Quorb.exe / bare Win32 window, median of pair ratios | {ratio:.3f} |")
    return lines


if __name__ == "__main__":
    sys.exit(main())
