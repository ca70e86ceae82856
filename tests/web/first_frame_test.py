#!/usr/bin/python3
"""The page's first frame in headless Chromium and Firefox: Main drawn by the page before the program has
come, the sign that it is starting, and the program's window taking its place without a pixel's change.

usage: first_frame_test.py BUILD_DIR [unittest options]
BUILD_DIR is the web build's folder; the page is BUILD_DIR/page. The test's own server holds back one file
of the page until the test lets it go: quorb.wasm, to see the first frame before the program takes over,
or the end of index.html, to have the program draw first.
"""
import functools
import http.server
import os
import sys
import threading
import time
import unittest

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

BUILD = sys.argv[1]
SERVED = os.path.join(BUILD, "page")
OUT = os.path.join(BUILD, "tests", "web", "screenshots", "first_frame")
RUNNING = "document.documentElement.dataset.quorb === 'running'"
DRAWN = "document.documentElement.dataset.quorbFirstFrame === 'drawn'"
SIGN = "[data-first-frame=sign]"

# Notes when the starting sign shows, in ms from the start of the navigation (Chromium only: Firefox's
# driver here runs nothing before the page's own scripts).
WATCH_SIGN = """
window.quorbSignShown = null;
new MutationObserver(function () {
  var sign = document.querySelector('[data-first-frame=sign]');
  if (sign && !sign.hidden && window.quorbSignShown === null) window.quorbSignShown = performance.now();
}).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ['hidden']});
"""
# Lets the held file go once the program has drawn.
RELEASE_WHEN_RUNNING = """
new MutationObserver(function (changes, observer) {
  if (document.documentElement.dataset.quorb !== 'running') return;
  observer.disconnect();
  fetch('/release');
}).observe(document, {subtree: true, attributes: true, attributeFilter: ['data-quorb']});
"""


class HoldingServer:
    """The page's folder on 127.0.0.1, with one file held back until release() is called or /release asked for."""

    def __init__(self, folder, held):
        self.held, self.gate = "/" + held, threading.Event()
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

            def log_message(self, *args):
                pass

            def do_GET(self):
                if self.path == "/release":
                    server.gate.set()
                    self.send_response(204)
                    self.end_headers()
                    return
                if self.path.split("?")[0] == server.held == "/index.html":
                    # The page up to its last script (the first frame's) at once, that script when let go.
                    with open(os.path.join(folder, "index.html"), "rb") as f:
                        page = f.read()
                    cut = page.rindex(b"<script>")
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html; charset=utf-8")
                    self.send_header("Content-Length", str(len(page)))
                    self.end_headers()
                    self.wfile.write(page[:cut])
                    self.wfile.flush()
                    server.gate.wait(30)
                    self.wfile.write(page[cut:])
                    return
                if self.path.split("?")[0] == server.held:
                    server.gate.wait(30)
                super().do_GET()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        self.httpd.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def release(self):
        self.gate.set()

    def close(self):
        self.release()
        self.httpd.shutdown()
        self.httpd.server_close()


def count(b, selector):
    return b.run(f"return document.querySelectorAll('{selector}').length;")


class FirstFrameTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(OUT, exist_ok=True)

    def test_program_takes_over_the_first_frame_pixel_for_pixel(self):
        for name in ("chromium", "firefox"):
            for scale in (1, 2):
                with self.subTest(browser=name, scale=scale), browser.start(name, scale=scale) as b:
                    self.takeover(b, name, scale)

    def takeover(self, b, name, scale):
        server = HoldingServer(SERVED, "quorb.wasm")
        try:
            if name == "chromium":
                b.before_load(WATCH_SIGN)
            b.load(server.url + "index.html")
            b.wait_for(DRAWN)
            if name == "chromium":
                # What Chromium gives screen readers: no window, box or button of the first frame's.
                b.driver.execute_cdp_cmd("Accessibility.enable", {})
                shown = [(n.get("role", {}).get("value"), n.get("name", {}).get("value", ""))
                         for n in b.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
                         if not n.get("ignored")]
                self.assertFalse([n for n in shown if n[0] in ("region", "textbox", "button", "image")], shown)
            # Out of a screen reader's way: the program's window is the only one it is told of.
            self.assertEqual(b.run("var w = document.querySelector('[data-first-frame=window]');"
                                   "return [w.getAttribute('aria-hidden'), w.inert, w.querySelectorAll('[id]').length,"
                                   " document.querySelectorAll('[data-form], [data-control]').length];"),
                             ["true", True, 0, 0])
            b.wait_for(f"document.querySelector('{SIGN}') && !document.querySelector('{SIGN}').hidden")
            sign = b.run(f"const r = document.querySelector('{SIGN}').getBoundingClientRect();"
                         "return [r.left, r.top, r.right, r.bottom];")
            before = b.screenshot()
            self.assertFalse(b.run(f"return {RUNNING};"), "the program drew before the screenshot")
            if name == "chromium":
                # 500 ms, less the coarsening of the page's clocks.
                self.assertGreaterEqual(b.run("return window.quorbSignShown;"), 499,
                                        "the sign showed within the first moment")
            server.release()
            b.wait_for(RUNNING, timeout=60)
            after = b.screenshot()
        finally:
            server.close()
        before.save(os.path.join(OUT, f"{name}_before@{scale}.png"))
        after.save(os.path.join(OUT, f"{name}_after@{scale}.png"))
        self.assertEqual(count(b, "[data-first-frame]"), 0, "the first frame outlasts the takeover")
        self.assertEqual(count(b, "section.form"), 1)
        self.assertEqual(count(b, "section.form[data-form=Main]:not([aria-hidden])"), 1)
        # Everything but the sign is the same; the sign itself has gone.
        box = tuple(round(v * scale) for v in sign)
        difference = ImageChops.difference(before, after)
        in_sign = difference.crop(box)
        difference.paste((0, 0, 0), box)
        changed = difference.convert("L").point(lambda v: 255 if v else 0).getbbox()
        self.assertIsNone(changed, f"pixels changed at the takeover within {changed}, {name} at scale {scale} "
                                   f"(screenshots in {OUT})")
        self.assertIsNotNone(in_sign.getbbox(), "no sign before the takeover, or one after it")

    def test_a_first_frame_later_than_the_program_stays_away(self):
        # The end of the page, with the first frame's script, comes after the program has drawn: the
        # program's window stays alone.
        with browser.start("chromium") as b:
            server = HoldingServer(SERVED, "index.html")
            try:
                b.before_load(RELEASE_WHEN_RUNNING)
                b.load(server.url + "index.html")
                b.wait_for(RUNNING)
                self.assertTrue(server.gate.is_set(), "the program drew while the first frame was held")
                b.wait_for("document.readyState === 'complete'")
                time.sleep(0.3)
            finally:
                server.close()
            self.assertEqual(count(b, "[data-first-frame]"), 0)
            self.assertEqual(count(b, "section.form"), 1)
            self.assertIsNone(b.run("return document.documentElement.dataset.quorbFirstFrame || null;"))


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2, exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
