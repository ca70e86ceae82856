#!/usr/bin/python3
"""Runs a test suite compiled into a page (FOLDER/NAME.html) in headless Chromium and exits with its status.

usage: run_suite.py FOLDER NAME [--timeout SECONDS] [SUITE ARGUMENTS...]
What the suite prints (to the console, where its Module.print sends it) is passed on to stdout as it
comes; the run ends when the page sets window.quorbExitStatus, or fails when it never does.
"""
import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

# Before the page's own scripts: the console's lines and the page's uncaught errors are kept in order
# until the runner takes them.
CAPTURE = """
(() => {
  const lines = window.quorbConsoleLines = [];
  for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[level].bind(console);
    console[level] = (...args) => { lines.push(args.map(String).join(' ')); original(...args); };
  }
  window.addEventListener('error', (e) => lines.push('uncaught error: ' + e.message));
  window.addEventListener('unhandledrejection', (e) => lines.push('unhandled rejection: ' + e.reason));
})();
"""
TAKE = "return [window.quorbConsoleLines ? window.quorbConsoleLines.splice(0) : [], window.quorbExitStatus];"


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    folder, name, rest = argv[0], argv[1], argv[2:]
    timeout = 120.0
    if rest[:1] == ["--timeout"]:
        timeout, rest = float(rest[1]), rest[2:]
    if not os.path.exists(os.path.join(folder, name + ".html")):
        sys.exit(f"no page {name}.html in the folder")
    query = "&".join(urllib.parse.quote(a, safe="") for a in rest)
    server = browser.Server(folder)
    try:
        with browser.Chromium() as b:
            b.before_load(CAPTURE)
            b.load(server.url + name + ".html" + ("?" + query if query else ""))
            deadline = time.monotonic() + timeout
            silence = None
            while True:
                try:
                    lines, status = b.run(TAKE)
                    silence = None
                except Exception as error:  # the page busy past the driver's patience, or gone
                    lines, status, silence = [], None, error
                for line in lines:
                    print(line, flush=True)
                if status is not None:
                    return int(status)
                if time.monotonic() > deadline:
                    print(f"{name}: no exit status after {timeout:g} s"
                          + (f"; the page last failed to answer: {silence}" if silence else ""), flush=True)
                    return 1
                time.sleep(0.1)
    finally:
        server.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
