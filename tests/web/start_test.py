#!/usr/bin/python3
"""What the page says when the program cannot start, in headless Chromium: from a file, with a file
missing, under a Content-Security-Policy that refuses it, without WebAssembly; and that a start that
works logs nothing.

usage: start_test.py BUILD_DIR   (the web build's folder; the page is BUILD_DIR/page)
"""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else "build/web"
PAGE = os.path.abspath(os.path.join(BUILD, "page"))
NOTICE = "document.documentElement.dataset.quorb === 'ended' && document.getElementById('ended').textContent"


def policy_of_readme():
    with open(os.path.join(BUILD, "host", "README.txt"), encoding="utf-8") as f:
        return next(line for line in f if "Content-Security-Policy:" in line).split(":", 1)[1].strip()


class StartTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="quorb-page-")
        cls.browser = browser.Chromium()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def page(self, without=()):
        """A copy of the page, without the files named."""
        copy = os.path.join(self.folder, str(len(os.listdir(self.folder))))
        shutil.copytree(PAGE, copy)
        for name in without:
            os.remove(os.path.join(copy, name))
        return copy

    def notice(self, url):
        """The page's notice once it has given up, in at most a few seconds; and the console's lines."""
        self.browser.console()
        self.browser.load(url)
        text = self.browser.wait_for(NOTICE, timeout=5)
        lines = self.browser.console()
        for line in lines:
            self.assertNotIn("Uncaught", line)
        return text, lines

    def test_failures_say_what_happened(self):
        policy = policy_of_readme()
        cases = [
            ("missing quorb.wasm", dict(without=["quorb.wasm"]), ["quorb.wasm", "404"]),
            ("missing quorb.js", dict(without=["quorb.js"]), ["quorb.js", "server does not hold"]),
            ("no WebAssembly compile", dict(headers={"Content-Security-Policy": policy.replace(" 'wasm-unsafe-eval'", "")}),
             ["Content-Security-Policy", "compiling of quorb.wasm", "wasm-unsafe-eval"]),
            ("quorb.js refused", dict(headers={"Content-Security-Policy": policy.replace("'self' ", "")}),
             ["Content-Security-Policy", "quorb.js"]),
        ]
        for name, options, words in cases:
            with self.subTest(name):
                server = browser.Server(self.page(options.get("without", ())), headers=options.get("headers"))
                try:
                    text, _ = self.notice(server.url + "index.html")
                    for word in words:
                        self.assertIn(word, text)
                    self.assertNotIn("in this browser", text)
                    if name == "missing quorb.wasm":
                        self.assertEqual(server.site.requests.count("/quorb.wasm"), 1)
                finally:
                    server.close()

    def test_from_a_file_it_asks_for_a_server(self):
        text, _ = self.notice("file://" + PAGE + "/index.html")
        self.assertIn("web server", text)
        self.assertIn("python3 -m http.server", text)

    def test_without_webassembly(self):
        server = browser.Server(PAGE)
        b = browser.Chromium()
        try:
            b.before_load("delete globalThis.WebAssembly;")
            b.load(server.url + "index.html")
            text = b.wait_for(NOTICE, timeout=5)
            self.assertIn("does not run WebAssembly", text)
            self.assertEqual(b.console(), [])
        finally:
            b.close()
            server.close()

    def test_a_start_that_works_logs_nothing(self):
        # Under the policy README.txt gives hosts, which admits the page's own scripts by their digests.
        server = browser.Server(PAGE, headers={"Content-Security-Policy": policy_of_readme()})
        try:
            self.browser.console()
            self.browser.load(server.url + "index.html")
            self.browser.wait_for("document.documentElement.dataset.quorb === 'running'", timeout=30)
            self.browser.wait_for("navigator.serviceWorker.controller !== null", timeout=30)
            self.assertEqual(self.browser.console(), [])
        finally:
            server.close()


if __name__ == "__main__":
    unittest.main()
