#!/usr/bin/env python3
"""Measures the page's start in headless Chromium against the bare emscripten page, and what it fetches.

Serves build/web on 127.0.0.1, loads the program's page (page/index.html), the bare page
(bench/bare_page.html), the bare page with the program's Asyncify options and the bare page with the
program's content in turn with the browser's cache cleared and turned off, and takes from each load,
in ms from the start of the navigation: the browser's first paint and first contentful paint (as presented,
and as painted, before they were composited and presented), the frame that first shows the ball (the page's
first frame drawn, or the program's), and the moment the page marks that the program has drawn (document.documentElement.dataset.quorb === "running"). Then loads Quorb and
the bare page a few times on Chromium's throttled Slow 3G and Fast 3G, and lists the files each page
fetched at scale 1 and scale 2, gzipped at level 9, and the archive's size.
Prints Markdown tables, as bench/run_bench.py does.
"""
import argparse
import glob
import gzip
import http.server
import os
import statistics
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lib"))
import serve  # noqa: E402

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WEB = os.path.join(ROOT, "build", "web")

PROGRAM = "Quorb"
BARE = "bare page"
# Not a baseline: the bare page built with the program's Asyncify and exit options, to tell their share.
BARE_ASYNCIFY = "bare page with the program's Asyncify options"
# Not a baseline either: the bare page with Quorb's content written straight in it, to tell the content's share.
BARE_CONTENT = "bare page with Quorb's content"
PAGES = {PROGRAM: "page/index.html", BARE: "bench/bare_page.html", BARE_ASYNCIFY: "bench/bare_page_asyncify.html",
         BARE_CONTENT: "bench/bare_page_content.html"}

# Runs in every page before its own scripts: notes when the marker is set (as soon as the script that set
# it has given the browser back its thread, the earliest the browser could show it), the next frame, the
# frame that first shows the ball (the page's first frame, or the program's), and when the page's
# WebAssembly instance is ready.
WATCH_MARKER = """
window.quorbBench = {marker: null, frame: null, ball: null, instantiated: null};
new MutationObserver(function () {
  var bench = window.quorbBench, root = document.documentElement;
  if (bench.marker === null && root.dataset.quorb === 'running') {
    bench.marker = performance.now();
    requestAnimationFrame(function () { bench.frame = performance.now(); });
  }
  // The ball is on the page from the first frame's paint, or the program's own when it comes first.
  if (bench.ball === null && (root.dataset.quorb === 'running' || root.dataset.quorbFirstFrame === 'drawn')) {
    bench.ball = 0;
    requestAnimationFrame(function () { bench.ball = performance.now(); });
  }
}).observe(document, {subtree: true, attributes: true, attributeFilter: ['data-quorb', 'data-quorb-first-frame']});
['instantiate', 'instantiateStreaming'].forEach(function (name) {
  var original = WebAssembly[name];
  WebAssembly[name] = function () {
    return original.apply(WebAssembly, arguments).then(function (result) {
      if (window.quorbBench.instantiated === null) window.quorbBench.instantiated = performance.now();
      return result;
    });
  };
});
"""

READ_LOAD = """
var bench = window.quorbBench || {};
var paints = {}, painted = {};
performance.getEntriesByType('paint').forEach(function (entry) {
  paints[entry.name] = entry.startTime;
  // When the frame was painted, where the browser tells it apart from when it was presented (startTime).
  painted[entry.name] = entry.paintTime === undefined ? entry.startTime : entry.paintTime;
});
if (bench.frame === null || bench.frame === undefined || !bench.ball || !('first-contentful-paint' in paints)) return null;
function fetched(suffix) {
  var found = performance.getEntriesByType('resource').filter(function (e) { return e.name.endsWith(suffix); });
  return found.length ? found[0].responseEnd : null;
}
return {marker: bench.marker, frame: bench.frame, ball: bench.ball, fp: paints['first-paint'], fcp: paints['first-contentful-paint'],
        fp_painted: painted['first-paint'], fcp_painted: painted['first-contentful-paint'],
        parsed: performance.getEntriesByType('navigation')[0].domContentLoadedEventStart, script: fetched('.js'),
        wasm: fetched('.wasm'), instantiated: bench.instantiated};
"""

READ_FETCHES = """
var names = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
  .map(function (entry) { return entry.name; });
var icons = Array.prototype.map.call(document.querySelectorAll('link[rel~=icon]'), function (l) { return l.href; });
return {fetched: names, icons: icons};
"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    # Connections kept open between requests, as any static server of the page would, and each reply
    # sent at once rather than held back for the client's acknowledgement of its headers.
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # The browser drops its open connections when it quits.
        if not isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            super().handle_error(request, client_address)


class Server:
    """A static server of build/web on a free port of 127.0.0.1, in a thread of this process."""

    def __init__(self, folder):
        handler = lambda *args, **kwargs: QuietHandler(*args, directory=folder, **kwargs)
        self.httpd = QuietServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.base = f"http://127.0.0.1:{self.httpd.server_address[1]}/"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def browser(scale):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--disable-background-networking", "--no-first-run", "--disable-gpu",
                 "--window-size=1024,768", f"--force-device-scale-factor={scale}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    # Every load a first visit: the page's service worker, which would answer the later ones, is bypassed.
    driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_MARKER})
    return driver


def load(driver, url, timeout=30.0):
    """Loads a page afresh; its figures once it has drawn and the browser has painted."""
    driver.get("about:blank")
    driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    driver.get(url)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        figures = driver.execute_script(READ_LOAD)
        if figures:
            return figures
        time.sleep(0.02)
    raise RuntimeError(f"{url} did not mark that it had drawn within {timeout:.0f} s")


# The steps of a page's start, in the order they come, as read by READ_LOAD.
MILESTONES = {"script": "script fetched", "parsed": "HTML parsed", "wasm": "wasm fetched",
              "instantiated": "wasm instantiated", "marker": "drawn (marker)", "fcp": "first contentful paint"}


def side_by_side(base, rounds):
    """Loads the pages alternately, after one warm-up load each; each page's figures, load by load."""
    driver = browser(1)
    try:
        results = {name: {key: [] for key in ("fp", "fcp", "fp_painted", "fcp_painted", "marker", "frame", "ball",
                                              *MILESTONES)} for name in PAGES}
        for page in PAGES.values():
            load(driver, base + page)
        # Each round starts with the next page, so that none always comes in the same place.
        names = list(PAGES)
        for round_ in range(rounds):
            for name in names[round_ % len(names):] + names[:round_ % len(names)]:
                figures = load(driver, base + PAGES[name])
                for key in results[name]:
                    results[name][key].append(figures[key])
        return results
    finally:
        driver.quit()


# Chromium's presets of slow networks, as its DevTools throttle a page: bytes per second each way, and the
# latency of each request in ms.
NETWORKS = {"Slow 3G": {"downloadThroughput": 50000, "uploadThroughput": 50000, "latency": 2000},
            "Fast 3G": {"downloadThroughput": 180000, "uploadThroughput": 84375, "latency": 562.5}}


def on_network(base, network, rounds):
    """Quorb and the bare page loaded alternately on a throttled network; each page's figures, load by load."""
    driver = browser(1)
    try:
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": False, **NETWORKS[network]})
        results = {name: {key: [] for key in ("fp", "fcp", "ball", "marker")} for name in (PROGRAM, BARE)}
        for round_ in range(rounds):
            for name in (PROGRAM, BARE) if round_ % 2 == 0 else (BARE, PROGRAM):
                figures = load(driver, base + PAGES[name], timeout=120)
                for key in results[name]:
                    results[name][key].append(figures[key])
        return results
    finally:
        driver.quit()


def fetched_files(base, scale):
    """The files each page fetches at a scale, as paths in build/web, from the browser's resource timing."""
    driver = browser(scale)
    try:
        files = {}
        for name, page in PAGES.items():
            load(driver, base + page)
            time.sleep(0.5)  # the rest of what the page asks for (e.g. the other pictures) arrives
            seen = driver.execute_script(READ_FETCHES)
            paths = []
            for url in seen["fetched"] + seen["icons"]:  # the icon is fetched by the browser, not the page
                parsed = urllib.parse.urlsplit(url)
                if not url.startswith(base):
                    continue
                path = urllib.parse.unquote(parsed.path.lstrip("/"))
                if path not in paths and os.path.isfile(os.path.join(WEB, path)):
                    paths.append(path)
            files[name] = paths
        return files
    finally:
        driver.quit()


def gzipped_size(path):
    with open(os.path.join(WEB, path), "rb") as file:
        return len(gzip.compress(file.read(), compresslevel=9, mtime=0))


def fmt(values):
    return f"{statistics.median(values):.1f} ({min(values):.1f}–{max(values):.1f})"


def main():
    global WEB
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=int(os.environ.get("QUORB_BENCH_PAIRS", "20")))
    parser.add_argument("--network-rounds", type=int, default=int(os.environ.get("QUORB_BENCH_NETWORK_ROUNDS", "3")),
                        help="loads of each page on each throttled network (0: none)")
    parser.add_argument("--uncompressed", action="store_true",
                        help="serve with Python's plain HTTP server, which compresses nothing")
    parser.add_argument("--web", default=WEB, help="the served folder (default: build/web)")
    args = parser.parse_args()
    WEB = args.web
    archives = sorted(glob.glob(os.path.join(WEB, "Quorb-*-web.zip")))
    for page in PAGES.values():
        if not os.path.exists(os.path.join(WEB, page)):
            raise SystemExit(f"build/web/{page} is missing: build the web preset first")
    if not archives:
        raise SystemExit("build/web holds no Quorb-VERSION-web.zip: build the web preset first")

    load_before = os.getloadavg()[0]
    # The page's own server, as scripts/run --web serves it (it gzips the text files), or one that does not.
    server = Server(WEB) if args.uncompressed else serve.Background(WEB)
    server.base = server.url if not args.uncompressed else server.base
    try:
        results = side_by_side(server.base, args.rounds)
        fetches = {scale: fetched_files(server.base, scale) for scale in (1, 2)}
        networks = {network: on_network(server.base, network, args.network_rounds)
                    for network in NETWORKS if args.network_rounds > 0}
    finally:
        server.close()

    out = [f"## The page's start (headless Chromium, {args.rounds} loads each, alternating, cache cleared and off)\n",
           f"Load average of the machine: {load_before:.1f} before, {os.getloadavg()[0]:.1f} after.\n"]
    out.append("| page | first paint, ms | first contentful paint, ms | the ball's first frame, ms | drawn (marker), ms "
               "| the marker's frame, ms |")
    out.append("|---|---|---|---|---|---|")
    for name in PAGES:
        r = results[name]
        out.append(f"| {name} | {fmt(r['fp'])} | {fmt(r['fcp'])} | {fmt(r['ball'])} | {fmt(r['marker'])} "
                   f"| {fmt(r['frame'])} |")
    out.append("\nAll figures: median (min–max), ms from the start of the navigation. The paints are the moments "
               "the browser presented their frames; when it painted them, before it composited and presented them:\n")
    out.append("| page | first paint painted, ms | first contentful paint painted, ms |")
    out.append("|---|---|---|")
    for name in PAGES:
        out.append(f"| {name} | {fmt(results[name]['fp_painted'])} | {fmt(results[name]['fcp_painted'])} |")
    out.append("\nThe steps of the start, medians in ms from the start of the navigation:\n")
    out.append("| page | " + " | ".join(MILESTONES.values()) + " |")
    out.append("|---|" + "---|" * len(MILESTONES))
    for name in PAGES:
        out.append(f"| {name} | " + " | ".join(f"{statistics.median(results[name][key]):.1f}" for key in MILESTONES) + " |")
    out.append("")
    out.append("| ratio | median of pair ratios | ratio of medians | goal |")
    out.append("|---|---|---|---|")
    # The ball's first paint is Quorb's first contentful paint: the window, its caption and its pictures come
    # at once (the page's first frame or the program's), and on 127.0.0.1 the starting line, the only other
    # content, never shows. On a slow network it does: there the ball's frame is compared (below).
    for base, key, base_key, label, goal in (
            (BARE, "fcp", "fp", "the ball's first paint (first contentful paint) against the first paint", "≤ 1.0"),
            (BARE, "fcp_painted", "fp_painted", "the same, as painted", ""),
            (BARE, "ball", "frame", "the ball's first frame against the marker's frame", ""),
            (BARE, "marker", "marker", "drawn (marker)", "≤ 1.3"),
            (BARE, "fcp", "fcp", "first contentful paint", ""),
            (BARE_ASYNCIFY, "marker", "marker", "drawn (marker)", "Asyncify's fixed share taken out"),
            (BARE_CONTENT, "marker", "marker", "drawn (marker)", "the content's share taken out"),
            (BARE_CONTENT, "fcp", "fcp", "first contentful paint", "the content's share taken out")):
        program, bare = results[PROGRAM][key], results[base][base_key]
        out.append(f"| {PROGRAM} / {base}, {label} | {statistics.median(a / b for a, b in zip(program, bare)):.3f} | "
                   f"{statistics.median(program) / statistics.median(bare):.3f} | {goal} |")

    if networks:
        out.append(f"\n## On a slow network (Chromium's throttling, {args.network_rounds} loads each, alternating)\n")
        out.append("| network | page | first paint, ms | first contentful paint, ms | the ball's first frame, ms "
                   "| drawn (marker), ms |")
        out.append("|---|---|---|---|---|---|")
        for network, results_on in networks.items():
            for name, r in results_on.items():
                out.append(f"| {network} | {name} | {fmt(r['fp'])} | {fmt(r['fcp'])} | {fmt(r['ball'])} "
                           f"| {fmt(r['marker'])} |")
        out.append("\n| network | ratio | median of pair ratios | ratio of medians | goal |")
        out.append("|---|---|---|---|---|")
        for network, results_on in networks.items():
            for key, base_key, label, goal in (("ball", "fp", "the ball's first frame against the first paint", "≤ 1.0"),
                                               ("marker", "marker", "drawn (marker)", "≤ 1.3")):
                program, bare = results_on[PROGRAM][key], results_on[BARE][base_key]
                out.append(f"| {network} | {PROGRAM} / {BARE}, {label} | "
                           f"{statistics.median(a / b for a, b in zip(program, bare)):.3f} | "
                           f"{statistics.median(program) / statistics.median(bare):.3f} | {goal} |")

    out.append("\n## What the page fetches, gzipped at level 9\n")
    out.append("| scale | file | bytes | gzipped, bytes |")
    out.append("|---|---|---|---|")
    totals = {}
    for scale in (1, 2):
        for name in PAGES:
            total = raw = 0
            for path in fetches[scale][name]:
                size, packed = os.path.getsize(os.path.join(WEB, path)), gzipped_size(path)
                raw += size
                total += packed
                if name == PROGRAM:
                    out.append(f"| {scale} | {path} | {size:,} | {packed:,} |")
            totals[(scale, name)] = (raw, total)
            if name == PROGRAM:
                out.append(f"| {scale} | **{PROGRAM}, total** | {raw:,} | **{total:,}** |")
    out.append("")
    out.append("| page | scale 1: bytes, gzipped | scale 2: bytes, gzipped | goal |")
    out.append("|---|---|---|---|")
    for name in PAGES:
        cells = " | ".join(f"{totals[(s, name)][0]:,}, {totals[(s, name)][1]:,}" for s in (1, 2))
        out.append(f"| {name} | {cells} | {'≤ 1,000,000 gzipped' if name == PROGRAM else ''} |")
    out.append(f"\n{os.path.basename(archives[-1])}: {os.path.getsize(archives[-1]):,} bytes")
    print("\n".join(out))


if __name__ == "__main__":
    sys.exit(main())
