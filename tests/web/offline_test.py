#!/usr/bin/python3
"""The page as an installable app, in headless Chromium: served from a sub-path, it is installable, starts
again with the server gone once it has been opened, and a new build served is the one the next start runs.

usage: offline_test.py BUILD_DIR   (the web build's folder; the page is BUILD_DIR/page)
"""
import json
import os
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else "build/web"
PAGE = os.path.join(BUILD, "page")
RUNNING = "document.documentElement.dataset.quorb === 'running'"
CACHES = "caches.keys().then(arguments[0]);"


class OfflineTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="quorb-site-")
        self.app = os.path.join(self.root, "apps", "quorb")
        shutil.copytree(PAGE, self.app)
        self.browser = browser.Chromium()
        self.server = browser.Server(self.root)

    def tearDown(self):
        self.browser.close()
        self.server.close()
        shutil.rmtree(self.root, ignore_errors=True)

    def start(self):
        self.browser.load(self.server.url + "apps/quorb/")
        self.browser.wait_for(RUNNING, timeout=30)

    def test_installable_offline_and_updated(self):
        b = self.browser
        self.start()
        b.wait_for("navigator.serviceWorker.controller !== null", timeout=30)
        self.assertEqual(b.run("return navigator.serviceWorker.controller.scriptURL;"),
                         self.server.url + "apps/quorb/sw.js")
        self.assertEqual(b.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"], [])
        # The manifest names the page as the program names its main window, which titles the page.
        with open(os.path.join(PAGE, "manifest.webmanifest"), encoding="utf-8") as f:
            self.assertEqual(json.load(f)["name"], b.run("return document.title;"))
        first = b.run_async(CACHES)
        self.assertEqual(len(first), 1)

        # The server gone: the page starts from what the worker kept.
        port = self.server.port
        self.server.close()
        self.start()

        # A new build on the same address: its page is the one that starts, and its cache replaces the old.
        with open(os.path.join(self.app, "index.html"), encoding="utf-8") as f:
            page = f.read()
        with open(os.path.join(self.app, "index.html"), "w", encoding="utf-8") as f:
            f.write(page.replace("<head>", '<head>\n<meta name="quorb-build" content="next">', 1))
        with open(os.path.join(self.app, "sw.js"), encoding="utf-8") as f:
            worker = f.read()
        with open(os.path.join(self.app, "sw.js"), "w", encoding="utf-8") as f:
            f.write(re.sub(r"var CACHE = 'quorb-[0-9a-f]+';", "var CACHE = 'quorb-next';", worker))
        self.server = browser.Server(self.root, port=port)
        self.start()
        self.assertEqual(b.run("const m = document.querySelector('meta[name=quorb-build]'); return m && m.content;"),
                         "next")
        b.wait_for("navigator.serviceWorker.controller && navigator.serviceWorker.controller.state === 'activated'"
                   " && navigator.serviceWorker.controller.scriptURL.endsWith('sw.js')", timeout=30)
        b.run_async("navigator.serviceWorker.ready.then(() => arguments[0]());")
        for _ in range(100):
            names = b.run_async(CACHES)
            if names == ["quorb-next"]:
                break
            b.run_async("setTimeout(arguments[0], 100);")
        self.assertEqual(names, ["quorb-next"])
        self.server.close()
        self.start()
        self.assertEqual(b.run("return document.querySelector('meta[name=quorb-build]').content;"), "next")


if __name__ == "__main__":
    unittest.main()
