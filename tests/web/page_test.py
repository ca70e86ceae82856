#!/usr/bin/python3
"""The page in a real headless browser: its pictures, the shake, the pop-up menu, Help, Exit and the keys.

usage: page_test.py BUILD_DIR SOURCE_DIR HOMEPAGE EMAIL BROWSER [unittest options]
BUILD_DIR is the web build's folder: the page it serves is BUILD_DIR/page (index.html, quorb.js,
pictures/...), the answers the build wrote are BUILD_DIR/tests/web/texts.json; SOURCE_DIR the repository, whose assets/ hold the generator's pictures;
HOMEPAGE and EMAIL the addresses the build put into the program; BROWSER chromium or firefox.
"""
import math
import os
import sys
import time
import unittest

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import texts  # noqa: E402

BUILD, SOURCE, HOMEPAGE, EMAIL, BROWSER = sys.argv[1:6]
SERVED = os.path.join(BUILD, "page")
OUT = os.path.join(BUILD, "tests", "web", "screenshots", BROWSER)  # the build tree of tests/web

MAIN = "section.form[data-form=Main]"
HELP = "section.form[data-form=Help]"
# Main's pictures in its client area (CSS px: left, top, width, height), back-most first, and what lies in
# front of them: the navy disc with the answer box in it, and the credit line.
PICTURES = [("ball_top", (72, 62, 304, 66)), ("ball_middle", (72, 128, 304, 126)),
            ("ball_bottom", (72, 254, 304, 136)), ("sign", (0, 0, 442, 215))]
PICTURE1 = (441, 384)  # what of Picture1 the client area shows
COVERED = [(168, 136, 113, 105), (328, 360, 105, 17)]


def drawn_scales():
    """The scales that have sets, from the list the generator and the build read."""
    with open(os.path.join(SOURCE, "assets", "picture_scales.txt")) as f:
        values = [line.split("#")[0].strip() for line in f]
    return [float(v) if "." in v else int(v) for v in values if v]


# The generator's file names of each scale's set.
SETS = {scale: "" if scale == 1 else "@%gx" % scale for scale in drawn_scales()}
# What the page fetched from its pictures folder: each file's name and its size in bytes as it came.
FETCHED = """
return performance.getEntriesByType('resource').filter((e) => new URL(e.name).pathname.startsWith('/pictures/'))
  .map((e) => [new URL(e.name).pathname.slice('/pictures/'.length), e.encodedBodySize]);
"""
BALL = (224, 310)  # a point on the ball's bottom slice, clear of the disc and the credit line
# Help's label in its client area: Label1 in Frame1 at the client's corner.
HELP_LABEL = (8, 24, 169, 73)
# The viewports a user may give the page (px of the screen, and the zoom): a 1200 x 760 window at 100, 150 and
# 200 %, a phone upright and sideways, and the 480 x 270 a phone held sideways lays the page out in.
VIEWPORTS = [("100%", 1200, 760, 1), ("150%", 1200, 760, 1.5), ("200%", 1200, 760, 2),
             ("phone_upright", 360, 640, 1), ("phone_sideways", 640, 360, 1), ("phone_sideways_480", 480, 270, 1)]
# Where each window lies in the desktop's own coordinates (those it scrolls in), and the desktop's view.
WINDOWS = """
const d = document.getElementById('desktop'), at = d.getBoundingClientRect();
return {view: [d.scrollLeft, d.scrollTop, d.clientWidth, d.clientHeight], extent: [d.scrollWidth, d.scrollHeight],
        windows: [...document.querySelectorAll('section.form:not([hidden])')].map((s) => {
          const r = s.getBoundingClientRect();
          return [s.dataset.form, r.left - at.left + d.scrollLeft, r.top - at.top + d.scrollTop, r.width, r.height]; })};
"""


# Records Main's position as each frame paints it and every position the page writes into its style, the
# frame by which the answer box, empty until then, shows an answer, and the frame by which the pop-up menu
# shows; returns once two frames are recorded, so that what the test does next starts after the first. A
# position is read once all of the frame's animation-frame callbacks have run and the page is laid out for
# the paint: by a resize observation of a probe that each frame's callback resizes.
RECORDER = """
const main = document.querySelector(arguments[0]);
const box = main.querySelector('textarea[data-control=txtAnswear]');
const at = (style) => { const s = document.createElement('div').style; s.cssText = style || '';
                        return [parseFloat(s.left), parseFloat(s.top)]; };
const record = window.quorbRecord = {frames: [], writes: [], stop: false};
new MutationObserver((changes) => {
  for (const change of changes) record.writes.push(at(change.oldValue));
  record.writes.push(at(main.getAttribute('style')));
}).observe(main, {attributes: true, attributeFilter: ['style'], attributeOldValue: true});
const started = arguments[arguments.length - 1];
const probe = document.createElement('div');
probe.style.cssText = 'position: fixed; left: 0; top: 0; width: 1px; height: 1px; visibility: hidden;';
document.body.appendChild(probe);
const painted = new ResizeObserver(() => {
  if (record.stop) return;
  record.frames.push([parseFloat(main.style.left), parseFloat(main.style.top)]);
  if (record.answerAt === undefined && box.value) record.answerAt = record.frames.length;
  if (record.menuAt === undefined && document.querySelector('[role=menu].popup-menu')) {
    record.menuAt = record.frames.length;
  }
  if (record.frames.length === 2) started();
});
painted.observe(probe);
const frame = () => {
  if (record.stop) { painted.disconnect(); probe.remove(); return; }
  probe.style.width = (probe.style.width === '1px' ? 2 : 1) + 'px';
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
"""

# Keeps, for every context menu event, whether the browser's own menu was kept from opening: known once
# the event's listeners have all run, in a task after it; null until then.
CONTEXT_MENUS = """
window.quorbContextMenus = [];
window.addEventListener('contextmenu', (e) => {
  const at = window.quorbContextMenus.push(null) - 1;
  setTimeout(() => { window.quorbContextMenus[at] = e.defaultPrevented; }, 0);
}, true);
"""

# How many lines each text was laid out in when the page last painted it, from the page's own drawText.
TEXT_LINES = """
window.quorbTextLines = {};
const drawText = QuorbPage.drawText;
QuorbPage.drawText = function (...args) {
  const lines = drawText.apply(this, args);
  window.quorbTextLines[args[4]] = lines;
  return lines;
};
"""


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(OUT, exist_ok=True)
        cls.server = browser.Server(SERVED)
        cls.browser = browser.start(BROWSER)
        cls.answers = texts.answers(BUILD)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def setUp(self):
        self.began = time.monotonic()

    def tearDown(self):
        print(f"{BROWSER} {self._testMethodName}: {time.monotonic() - self.began:.1f} s", flush=True)

    # --- helpers ---
    def start(self, b=None):
        b = b or self.browser
        b.load(self.server.url + "index.html")
        b.wait_for("document.documentElement.dataset.quorb === 'running'", timeout=60)
        b.run(CONTEXT_MENUS)
        return b

    def rect(self, selector, b=None):
        """The element's box in the viewport, CSS px: left, top, width, height (None when absent)."""
        return (b or self.browser).run(
            "const e = document.querySelector(arguments[0]); if (!e) return null;"
            "const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];", selector)

    def client(self, b=None):
        return self.rect(f"{MAIN} > .client[data-control=Main]", b)

    def press_in_client(self, x, y, button="left"):
        left, top, _, _ = self.client()
        self.browser.press(left + x, top + y, button)

    def press_centre(self, selector, button="left"):
        left, top, width, height = self.rect(selector)
        self.browser.press(left + width / 2, top + height / 2, button)

    def text(self, selector):
        return self.browser.run("const e = document.querySelector(arguments[0]); return e ? e.textContent : null;",
                                selector)

    def answer(self):
        return self.browser.run(f"return document.querySelector('{MAIN} textarea[data-control=txtAnswear]').value;")

    def focused(self):
        return self.browser.run("const e = document.activeElement;"
                                "return [e.dataset.control || null, e.getAttribute('role'), e.textContent];")

    def record(self):
        self.browser.run_async(RECORDER, MAIN)

    def recorded(self, settle_frames=10):
        """Main's positions at each frame and as written, once a few frames have passed with no write."""
        b = self.browser
        b.run_async("""
            const done = arguments[arguments.length - 1], record = window.quorbRecord;
            let quiet = 0, writes = record.writes.length;
            const frame = () => {
              if (record.writes.length !== writes) { writes = record.writes.length; quiet = 0; }
              if (++quiet >= arguments[0]) { record.stop = true; done(); } else requestAnimationFrame(frame);
            };
            requestAnimationFrame(frame);""", settle_frames)
        return b.run("return window.quorbRecord;")

    def check_shake(self, record, start):
        frames = [tuple(p) for p in record["frames"]]
        writes = [tuple(p) for p in record["writes"]]
        moves = [(a, b) for a, b in zip(frames, frames[1:]) if a != b]
        self.assertEqual(frames[0], start, "the recording starts where Main is")
        self.assertEqual(len(moves), texts.shake_moves(BUILD), f"Main's positions frame by frame: {frames}")
        self.assertEqual(frames[-1], start, "the shake ends where it started")
        # Up and down first, then left and right, by about 100 twips each time.
        for i, (a, b) in enumerate(moves):
            axis = 1 if i < texts.shake_moves_per_direction(BUILD) else 0
            self.assertEqual(a[1 - axis], b[1 - axis], f"move {i + 1} {a} -> {b} is off its axis")
            self.assertTrue(6 <= abs(a[axis] - b[axis]) <= 7, f"move {i + 1} {a} -> {b} is not about 6.67 px")
        away = set(frames) - {start}
        self.assertTrue(any(p[1] != start[1] for p in away) and any(p[0] != start[0] for p in away), away)
        unseen = set(writes) - set(frames)
        self.assertFalse(unseen, f"positions written but shown in no frame: {unseen}")

    def consult(self):
        """A consultation by a press on the ball, recorded from an empty answer box until it is over."""
        self.browser.run(f"document.querySelector('{MAIN} textarea[data-control=txtAnswear]').value = '';")
        self.record()
        self.press_in_client(*BALL)
        self.browser.wait_for("window.quorbRecord.answerAt !== undefined")
        return self.recorded()

    def open_menu_by_press(self):
        self.press_in_client(*BALL, button="right")
        self.browser.wait_for("document.querySelector('[role=menu].popup-menu')")

    def menu_items(self):
        return self.browser.run("return [...document.querySelectorAll('[role=menu].popup-menu [role=menuitem]')]"
                                ".map(e => e.textContent.trim());")

    def choose(self, item):
        self.press_centre(f"[role=menu].popup-menu [role=menuitem]:nth-child({self.menu_items().index(item) + 1})")

    def context_menus(self):
        self.browser.wait_for("!window.quorbContextMenus.includes(null)")
        return self.browser.run("return window.quorbContextMenus;")

    def save(self, image, name):
        image.save(os.path.join(OUT, name + ".png"))

    def check_pictures(self, b, scale, name):
        """The client area on the screen against the generator's set for the scale."""
        left, top, width, height = self.client(b)
        self.assertEqual((width, height), (442, 384))
        shot = b.screenshot()
        self.save(shot, name)
        box = tuple(round(v * scale) for v in (left, top, left + PICTURE1[0], top + PICTURE1[1]))
        got = shot.crop(box)
        expected = Image.new("RGB", got.size, (255, 255, 255))
        mask = Image.new("L", got.size, 0)
        for picture_name, (x, y, w, h) in PICTURES:
            picture = Image.open(os.path.join(SOURCE, "assets", picture_name + SETS[scale] + ".bmp")).convert("RGB")
            self.assertEqual(picture.size, (w * scale, h * scale), picture_name)
            expected.paste(picture, (x * scale, y * scale))
            mask.paste(255, (x * scale, y * scale, (x + w) * scale, (y + h) * scale))
        for x, y, w, h in COVERED:
            mask.paste(0, (x * scale, y * scale, (x + w) * scale, (y + h) * scale))
        # Drawn one device pixel to one, each pixel is the set's own.
        difference = ImageChops.difference(got, expected)
        compared = sum(1 for m in mask.getdata() if m)
        off = sum(1 for d, m in zip(difference.getdata(), mask.getdata()) if m and max(d))
        print(f"{name}: {off} of {compared} picture pixels differ from the set's")
        if off:
            self.save(got, f"client-{name}")
            self.save(expected, f"expected-{name}")
            self.fail(f"{name}: {off} of {compared} pixels differ from the pictures (screenshots in {OUT})")

    # --- the cases ---
    def test_pictures_at_scales_1_2_and_3(self):
        # Each screen gets the set drawn for its scale, and only that set is fetched.
        for scale in (1, 2, 3):
            with self.subTest(scale=scale), browser.start(BROWSER, scale=scale) as b:
                self.start(b)
                self.assertEqual(b.run("return document.title;"), texts.main_caption(BUILD))
                self.assertEqual(b.run("return window.devicePixelRatio;"), scale)
                self.check_pictures(b, scale, f"main@{scale}")
                fetched = b.run(FETCHED)
                print(f"at scale {scale} the page fetched {sum(size for _, size in fetched)} bytes of pictures: "
                      + ", ".join(f"{name} {size}" for name, size in fetched))
                self.assertEqual(sorted(name for name, _ in fetched),
                                 sorted(name + SETS[scale] + ".png" for name, _ in PICTURES))

    def test_a_ratio_just_above_a_sets_takes_the_next_larger_set(self):
        # Between two sets, the larger one is drawn scaled down: the smaller scaled up would be blurred.
        scales = drawn_scales()
        for below, expected in ((scales[0], scales[1]), (scales[-2], scales[-1])):
            with self.subTest(ratio=below + 0.05), browser.start(BROWSER, scale=below + 0.05) as b:
                self.start(b)
                # Firefox rounds the ratio to its own units of a CSS px: 1.05 comes as 1.053.
                seen = b.run("return window.devicePixelRatio;")
                self.assertTrue(below < seen < below + 0.1, f"the ratio {seen} is not just above {below}")
                # The marker start() waits for comes with Main's first paint, which waits for the set.
                self.assertEqual(sorted(name for name, _ in b.run(FETCHED)),
                                 sorted(name + SETS[expected] + ".png" for name, _ in PICTURES))

    def test_every_answer_fits_the_answer_box_at_scales_1_to_3(self):
        # The box shows no scroll bars: what its lines need beyond its client area is cut off. Each
        # answer is written into it as the program writes it, and measured as the browser lays it out.
        measure = """
            const box = document.querySelector(arguments[0]);
            return arguments[1].map((text) => { box.value = text;
              return [box.scrollWidth, box.scrollHeight, box.clientWidth, box.clientHeight]; });"""
        for scale in (1, 1.5, 2, 3):
            with self.subTest(scale=scale), browser.start(BROWSER, scale=scale) as b:
                self.start(b)
                self.assertEqual(b.run("return window.devicePixelRatio;"), scale)
                sizes = b.run(measure, f"{MAIN} textarea[data-control=txtAnswear]", self.answers)
                self.assertEqual(len(sizes), len(self.answers))
                for text, (needs_width, needs_height, width, height) in zip(self.answers, sizes):
                    self.assertLessEqual(needs_height, height, f"{text!r} needs {needs_height} px of {height}")
                    self.assertLessEqual(needs_width, width, f"{text!r} needs {needs_width} px of {width}")

    @unittest.skipUnless(BROWSER == "chromium", "the screen's scale is changed through Chromium's DevTools protocol")
    def test_a_new_scale_repaints_with_its_set(self):
        # As a zoom or a move to a screen of scale 2 or 3 does: the page is painted again with that set. Each
        # from 1 in a browser of its own: a second change of the emulated scale reaches the page by no event.
        for scale in (2, 3):
            with self.subTest(scale=scale), browser.start(BROWSER, scale=1) as b:
                self.start(b)
                b.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": browser.WINDOW[0], "height": browser.WINDOW[1], "deviceScaleFactor": scale,
                    "mobile": False})
                # Painted again at the new scale: the canvas is sized, filled and drawn on in one go.
                b.wait_for("document.querySelector('[data-control=Picture1] > canvas').width === "
                           f"{PICTURE1[0] * scale}")
                self.check_pictures(b, scale, f"main@1-then-{scale}")

    def test_left_press_shakes_and_answers(self):
        self.start()
        start = tuple(self.browser.run(f"const s = document.querySelector('{MAIN}').style;"
                                       "return [parseFloat(s.left), parseFloat(s.top)];"))
        self.assertEqual(self.answer(), "")
        self.record()
        self.press_in_client(*BALL)
        self.browser.wait_for(f"document.querySelector('{MAIN} textarea[data-control=txtAnswear]').value")
        self.check_shake(self.recorded(), start)
        answer = self.answer()
        self.assertIn(answer, self.answers)
        self.browser.wait_for("document.getElementById('announcer').textContent.trim()")
        self.assertEqual(self.text("#announcer").strip(), answer)
        self.assertEqual(self.focused()[0], "txtGetFocas")
        self.assertEqual(self.context_menus(), [])

    # This test turns the browser's preference for less motion on for itself, as it is what the test is
    # about; before it and once it is back to the browser's own, the panel shakes.
    def test_less_motion_holds_the_panel_still_for_the_frames_of_a_shake(self):
        b = self.start()
        start = tuple(b.run(f"const s = document.querySelector('{MAIN}').style;"
                            "return [parseFloat(s.left), parseFloat(s.top)];"))
        reduced = "matchMedia('(prefers-reduced-motion: reduce)').matches"
        self.assertFalse(b.run(f"return {reduced};"), "the browser's own setting")
        self.check_shake(self.consult(), start)
        moves = texts.shake_moves(BUILD)
        b.prefer_reduced_motion(True)
        try:
            b.wait_for(reduced)
            still = self.consult()
            self.assertEqual({tuple(p) for p in still["frames"]}, {start}, "the panel never moves")
            self.assertEqual(still["writes"], [], "no position is written")
            self.assertGreater(still["answerAt"], moves, "the answer comes after a frame for each move")
            self.assertIn(self.answer(), self.answers)
            self.assertEqual(self.focused()[0], "txtGetFocas")
        finally:
            b.prefer_reduced_motion(False)
        b.wait_for(f"!{reduced}")
        self.check_shake(self.consult(), start)

    def test_right_press_menu_help_locks_main_until_back(self):
        self.start()
        left, top, _, _ = self.client()
        self.open_menu_by_press()
        self.assertEqual(self.menu_items(), ["Help", "Exit"])
        menu = self.rect("[role=menu].popup-menu")
        self.assertLessEqual(abs(menu[0] - (left + BALL[0])) + abs(menu[1] - (top + BALL[1])), 4,
                             f"the menu at {menu[:2]}, the press at {(left + BALL[0], top + BALL[1])}")
        self.assertEqual(self.context_menus(), [True], "the browser's own menu was not kept from opening")
        self.save(self.browser.screenshot(), "menu")
        # Escape dismisses it, and so does a press outside it, which does nothing else.
        for name, dismiss in (("Escape", lambda: self.browser.key("Escape")),
                              ("a press outside", lambda: self.browser.press(4, 4))):
            with self.subTest(dismissed_by=name):
                if name != "Escape":
                    # 10 px from the last press, so that it is no double-click's second.
                    self.press_in_client(BALL[0] + 10, BALL[1], button="right")
                    self.browser.wait_for("document.querySelector('[role=menu].popup-menu')")
                dismiss()
                self.browser.wait_for("!document.querySelector('[role=menu].popup-menu')", timeout=5)
                self.assertIsNone(self.rect(HELP))
                self.assertEqual(self.answer(), "")
                self.assertEqual(self.focused()[0], "txtGetFocas")
        # Nor does it open on the title strip, where the program has no menu.
        self.press_centre(f"{MAIN} > .title-strip .caption", button="right")
        self.browser.wait_for("window.quorbContextMenus.length === 3")
        self.assertEqual(self.context_menus(), [True, True, True], "the browser's own menu on the title strip")
        self.assertIsNone(self.rect("[role=menu].popup-menu"))

        self.open_menu_by_press()

        self.choose("Help")
        self.browser.wait_for(f"document.querySelector('{HELP}')")
        # The menu went from sight with the choice, and goes once a reader has heard the focus move on.
        self.assertTrue(self.browser.run("const c = document.querySelector('.menu-cover');"
                                         "return !c || getComputedStyle(c).opacity === '0';"))
        self.browser.wait_for("!document.querySelector('[role=menu].popup-menu')")
        self.assertEqual(self.browser.run(f"return document.querySelector('{HELP}').getAttribute('role');"),
                         "dialog")
        # Disabled at once; out of a reader's way once the focus on Back has been told.
        self.assertTrue(self.browser.run(f"return document.querySelector('{MAIN}').classList.contains('disabled');"))
        self.browser.wait_for(f"document.querySelector('{MAIN}').inert")
        self.save(self.browser.screenshot(), "help")
        # A press on the ball, away from Help, does nothing while Help is open.
        help_box = self.rect(HELP)
        point = next((left + x, top + y) for x, y in [BALL, (100, 300), (340, 300), (224, 370)]
                     if not (help_box[0] <= left + x <= help_box[0] + help_box[2]
                             and help_box[1] <= top + y <= help_box[1] + help_box[3]))
        self.record()
        self.browser.press(*point)
        frames = self.recorded(settle_frames=30)["frames"]
        self.assertEqual(len(set(map(tuple, frames))), 1, f"Main moved while Help was open: {frames}")
        self.assertEqual(self.answer(), "")

        self.press_centre(f"{HELP} button[data-control=cmdBack]")
        self.browser.wait_for(f"!document.querySelector('{HELP}')")
        self.assertFalse(self.browser.run(f"const m = document.querySelector('{MAIN}');"
                                          "return m.inert || m.classList.contains('disabled');"))
        self.press_in_client(*BALL)
        self.browser.wait_for(f"document.querySelector('{MAIN} textarea[data-control=txtAnswear]').value")
        self.assertIn(self.answer(), self.answers)

    def check_reachable(self, b, name):
        """Every part of every window lies where the desktop scrolls, and a window that fits is wholly in view."""
        seen = b.run(WINDOWS)
        left, top, width, height = seen["view"]
        for form, x, y, w, h in seen["windows"]:
            self.assertGreaterEqual(min(x, y), 0, f"{name}: {form} at {x, y} lies past the desktop's near edge")
            self.assertLessEqual(x + w, seen["extent"][0], f"{name}: {form}'s right edge is out of reach {seen}")
            self.assertLessEqual(y + h, seen["extent"][1], f"{name}: {form}'s bottom is out of reach {seen}")
            if w <= width:
                self.assertTrue(left <= x and x + w <= left + width, f"{name}: {form} fits across but is not in view {seen}")
            if h <= height:
                self.assertTrue(top <= y and y + h <= top + height, f"{name}: {form} fits down but is not in view {seen}")

    # The test's own browser changes its viewport, as the user's zoom and a phone's turn do: that is what it is about.
    def test_every_part_of_main_and_help_is_reached_at_each_zoom_and_viewport(self):
        with browser.start(BROWSER) as b:
            b.viewport(*VIEWPORTS[0][1:])
            self.start(b)
            for name, width, height, zoom in VIEWPORTS + VIEWPORTS[:1]:
                with self.subTest(viewport=name):
                    b.viewport(width, height, zoom)
                    b.wait_for(f"innerWidth === {round(width / zoom)} && Math.abs(innerHeight - {height / zoom}) < 1"
                               f" && devicePixelRatio === {zoom}")
                    # The page hears of the change as the next frame is drawn.
                    b.run_async("requestAnimationFrame(() => requestAnimationFrame(arguments[arguments.length - 1]));")
                    self.check_reachable(b, name)
                    # As a user gets there: the wheel scrolls to the desktop's far corner, where Main's lower right
                    # is then in view, and a press on the ball consults it with the page's scrolling kept.
                    b.wheel(20, 20, 2000, 2000)
                    b.wait_for("((d) => d.scrollLeft + d.clientWidth >= d.scrollWidth - 1 && d.scrollTop + d.clientHeight"
                               " >= d.scrollHeight - 1)(document.getElementById('desktop'))", timeout=5)
                    client = self.client(b)
                    corner = (client[0] + client[2] - 1, client[1] + client[3] - 1)
                    self.assertEqual(b.run("const e = document.elementFromPoint(arguments[0], arguments[1]);"
                                           "return e && e.closest('section.form').dataset.form;", *corner),
                                     "Main", f"{name}: Main's lower right corner at {corner} is not in view")
                    self.save(b.screenshot(), f"viewport_{name}")
                    before = b.run(WINDOWS)
                    b.run(f"document.querySelector('{MAIN} textarea[data-control=txtAnswear]').value = '';")
                    b.press(client[0] + BALL[0], client[1] + BALL[1])
                    b.wait_for(f"document.querySelector('{MAIN} textarea[data-control=txtAnswear]').value")
                    self.assertEqual(b.run(WINDOWS), before, f"{name}: the shake changed the page's scrolling")
                    b.wheel(20, 20, -2000, -2000)
            # Help, shown on a phone held sideways, is kept in view beside Main.
            b.viewport(*VIEWPORTS[4][1:])
            b.wait_for(f"innerWidth === {VIEWPORTS[4][1]}")
            b.run_async("requestAnimationFrame(() => requestAnimationFrame(arguments[arguments.length - 1]));")
            client = self.client(b)
            b.press(client[0] + BALL[0], client[1] + 100, "right")
            b.wait_for("document.querySelector('[role=menu].popup-menu')")
            item = self.rect("[role=menu].popup-menu [role=menuitem]", b)
            b.press(item[0] + item[2] / 2, item[1] + item[3] / 2)
            b.wait_for(f"document.querySelector('{HELP}')")
            self.check_reachable(b, "Help on a phone held sideways")
            self.save(b.screenshot(), "viewport_phone_sideways_help")

    def test_the_focus_stays_in_the_window_on_top(self):
        b = self.start()
        sink = ["txtGetFocas", None, ""]
        # Presses that take no focus leave it on the sink: the title strip, Main's bare surface, the page.
        strip = self.rect(f"{MAIN} > .title-strip .caption")
        left, top, _, _ = self.client()
        for where, point in (("title strip", (strip[0] + 10, strip[1] + strip[3] / 2)),
                             ("bare surface", (left + 20, top + 300)), ("page", (4, 4))):
            for button in ("left", "right"):
                b.press(*point, button)
                self.assertEqual(self.focused(), sink, f"after a {button} press on the {where}")
        b.key("Enter")
        b.wait_for(f"document.querySelector('{MAIN} textarea[data-control=txtAnswear]').value")
        # Tab and Shift+Tab go round Main's two boxes.
        for shift, control in ((False, "txtAnswear"), (False, "txtGetFocas"), (True, "txtAnswear"), (True, "txtGetFocas")):
            b.key("Tab", shift=shift)
            self.assertEqual(self.focused()[0], control, f"Tab{' with Shift' if shift else ''}")

        b.context_menu_key()
        b.wait_for("document.querySelector('[role=menu].popup-menu')")
        b.key("Enter")
        b.wait_for(f"document.querySelector('{HELP}')")
        back = ["cmdBack", None, "Back"]
        self.assertEqual(self.focused(), back)
        help_box = self.rect(HELP)
        help_client = self.rect(f"{HELP} > .client")
        ball = next((left + x, top + y) for x, y in [BALL, (100, 300), (340, 300), (224, 370)]
                    if not (help_box[0] <= left + x <= help_box[0] + help_box[2]
                            and help_box[1] <= top + y <= help_box[1] + help_box[3]))
        for where, point in (("locked Main", ball), ("Help's surface", (help_client[0] + 4, help_client[1] + help_client[3] - 4)),
                             ("Help's title strip", (help_box[0] + 40, help_box[1] + 10)), ("page", (4, 4))):
            b.press(*point)
            self.assertEqual(self.focused(), back, f"after a press on {where}")
        for shift in (False, True):
            b.key("Tab", shift=shift)
            self.assertEqual(self.focused(), back, f"Tab{' with Shift' if shift else ''} in Help")
        b.key("Enter")
        b.wait_for(f"!document.querySelector('{HELP}')")
        self.assertEqual(self.focused(), sink)

    def test_a_ring_around_the_ball_shows_the_sinks_focus_from_the_keyboard_only(self):
        b = self.start()
        ratio = b.run("return window.devicePixelRatio;")
        left, top, _, _ = self.client()
        # Points just outside the ball, which is as tall as its slices are wide, all round it.
        x, y, w, _ = PICTURES[0][1]
        centre, radius = (left + x + w / 2, top + y + w / 2), w / 2 + 4.5
        points = [(centre[0] + radius * math.cos(a * math.pi / 36), centre[1] + radius * math.sin(a * math.pi / 36))
                  for a in range(72)]

        def ringed(shot):
            return sum(1 for px, py in points
                       if max(abs(p - q) for p, q in zip(shot.getpixel((int(px * ratio), int(py * ratio))),
                                                        first.getpixel((int(px * ratio), int(py * ratio))))) > 60)

        first = b.screenshot()
        b.press(left + BALL[0], top + BALL[1])
        b.wait_for(f"document.querySelector('{MAIN} textarea[data-control=txtAnswear]').value")
        self.assertEqual(self.focused()[0], "txtGetFocas")
        self.assertEqual(ringed(b.screenshot()), 0, "a ring after a press")
        b.key("Enter")
        b.wait_for(f"document.querySelector('{MAIN} textarea[data-control=txtAnswear]').value !== {self.answer()!r}")
        shot = b.screenshot()
        self.save(shot, "focus_ring")
        self.assertGreater(ringed(shot), len(points) * 0.9, "no ring around the ball after Return")
        b.press(4, 4)
        self.assertEqual(ringed(b.screenshot()), 0, "the ring stays after a press on the page")
        self.assertEqual(self.focused()[0], "txtGetFocas")

    def test_presses_count_as_the_desktop_counts_them(self):
        # The second press of a double-click is no press, a third is one again; presses too slow or too far
        # apart are each a press.
        self.start()
        moves = texts.shake_moves(BUILD)
        left, top, _, _ = self.client()
        for name, count, pause, step, consultations in (("ten 60 ms apart", 10, 60, 0, 5),
                                                        ("three 700 ms apart", 3, 700, 0, 3),
                                                        ("four 60 ms and 10 px apart", 4, 60, 10, 4)):
            with self.subTest(presses=name):
                self.record()
                self.browser.clicks([(left + BALL[0] + i * step, top + BALL[1]) for i in range(count)], pause)
                frames = [tuple(p) for p in self.recorded(settle_frames=45)["frames"]]
                shaken = sum(1 for a, b in zip(frames, frames[1:]) if a != b)
                self.assertEqual(shaken, consultations * moves, f"{name}: moves {shaken}, {moves} a consultation")

    def test_presses_during_a_shake_are_taken_in_turn(self):
        # A left press on the ball and then a right press, both while a shake runs: the second consultation
        # comes first, then the menu.
        self.start()
        moves = texts.shake_moves(BUILD)
        left, top, _, _ = self.client()
        self.record()
        self.press_in_client(*BALL)
        self.browser.wait_for("new Set(window.quorbRecord.frames.map(String)).size > 1")
        self.browser.run("window.quorbPressedAt = []; addEventListener('mousedown',"
                         " () => window.quorbPressedAt.push(window.quorbRecord.frames.length), true);")
        # 10 px apart, so that the second left press is no double-click's second.
        self.browser.clicks([(left + BALL[0] + 10, top + BALL[1]), (left + BALL[0] + 10, top + BALL[1], "right")], 30)
        self.browser.wait_for("window.quorbRecord.menuAt !== undefined")
        record = self.recorded()
        pressed = self.browser.run("return window.quorbPressedAt;")
        self.assertEqual(len(pressed), 2)
        self.assertLess(max(pressed), record["answerAt"], "the presses came after the first shake")
        frames = [tuple(p) for p in record["frames"][:record["menuAt"]]]
        shaken = sum(1 for a, b in zip(frames, frames[1:]) if a != b)
        self.assertEqual(shaken, 2 * moves, f"moves before the menu showed, {moves} a consultation")
        self.assertEqual(self.menu_items(), ["Help", "Exit"])
        self.browser.key("Escape")
        self.browser.wait_for("!document.querySelector('[role=menu].popup-menu')")

    def test_help_text_fits_its_label(self):
        self.start()
        self.browser.run(TEXT_LINES)
        self.open_menu_by_press()
        self.choose("Help")
        self.browser.wait_for(f"document.querySelector('{HELP}')")
        text = self.text(f"{HELP} [data-element=Label1]").strip()
        self.assertEqual(text, texts.help_window(BUILD)["text"])
        lines = self.browser.wait_for(f"window.quorbTextLines[{text!r}]")
        self.assertEqual(lines, 5, "the help text's lines")
        # And all of them in the label's box: five runs of rows with ink in the screenshot, the last one whole.
        left, top, _, _ = self.rect(f"{HELP} > .client")
        x, y, w, h = HELP_LABEL
        ratio = self.browser.run("return window.devicePixelRatio;")
        label = self.browser.screenshot().crop(tuple(round(v * ratio) for v in (left + x, top + y,
                                                                              left + x + w, top + y + h)))
        self.save(label, "help_label")
        # Ink: a pixel well darker than the label's light face; WebKit smooths text lighter than the others,
        # so that some rows inside its lines have no pixel darker than 100.
        inked = [any(max(label.getpixel((i, j))) < 160 for i in range(label.width)) for j in range(label.height)]
        runs = [j for j in range(len(inked)) if inked[j] and (j == 0 or not inked[j - 1])]
        self.assertEqual(len(runs), 5, f"runs of inked rows start at {runs}")
        self.assertFalse(inked[-1], "ink on the label's bottom row: its last line is cut")

    def test_exit_farewell_ends_and_reload_starts_again(self):
        self.start()
        self.open_menu_by_press()
        self.choose("Exit")
        self.browser.wait_for("document.querySelector('dialog.message-box[open]')")
        self.assertEqual(self.text("dialog.message-box .caption"), "ZORVIX Quorb")
        self.assertEqual(self.text("dialog.message-box .text"),
                         f"Please visit the ZORVIX homepage at {HOMEPAGE} or drop us a line at {EMAIL}")
        self.assertIsNone(self.browser.run("return window.quorbExitStatus;"))
        self.save(self.browser.screenshot(), "farewell")
        self.press_centre("dialog.message-box button.ok")
        self.browser.wait_for("window.quorbExitStatus !== undefined")
        self.assertEqual(self.browser.run("return window.quorbExitStatus;"), 0)
        self.assertEqual(self.browser.run("return document.querySelectorAll('section.form, dialog[open]').length;"), 0)
        ended = self.browser.run("const e = document.getElementById('ended');"
                                 "return [e.hidden, getComputedStyle(e).display, e.getBoundingClientRect().height,"
                                 "e.textContent];")
        self.assertFalse(ended[0])
        self.assertNotEqual(ended[1], "none")
        self.assertGreater(ended[2], 0)
        self.assertRegex(ended[3], r"(?i)ended")
        self.assertRegex(ended[3], r"(?i)reload")
        self.save(self.browser.screenshot(), "ended")

        self.browser.reload()
        self.browser.wait_for("document.documentElement.dataset.quorb === 'running'", timeout=60)
        self.assertIsNone(self.browser.run("return window.quorbExitStatus;"))
        self.assertTrue(self.browser.run("return document.getElementById('ended').hidden;"))
        self.assertIsNotNone(self.client())

    def test_keys_consult_open_the_menu_and_dismiss_it(self):
        self.start()
        self.assertEqual(self.focused()[0], "txtGetFocas")
        self.browser.key("Enter")
        self.browser.wait_for(f"document.querySelector('{MAIN} textarea[data-control=txtAnswear]').value")
        self.assertIn(self.answer(), self.answers)
        self.assertEqual(self.focused()[0], "txtGetFocas")
        for name, press in (("the menu key", self.browser.context_menu_key),
                            ("Shift+F10", lambda: self.browser.key("F10", shift=True))):
            with self.subTest(key=name):
                press()
                self.browser.wait_for("document.querySelector('[role=menu].popup-menu')")
                self.assertEqual(self.menu_items(), ["Help", "Exit"])
                self.assertEqual(self.focused()[1:], ["menuitem", "Help"])
                self.browser.key("Escape")
                self.browser.wait_for("!document.querySelector('[role=menu].popup-menu')")
                self.assertIsNone(self.rect(HELP))
                self.assertEqual(self.focused()[0], "txtGetFocas", "the focus after the menu")
        self.assertTrue(all(self.context_menus()), "the browser's own menu was not kept from opening")


if __name__ == "__main__":
    began = time.monotonic()
    result = unittest.main(argv=[sys.argv[0]] + sys.argv[6:], verbosity=2, exit=False).result
    print(f"{BROWSER}: {time.monotonic() - began:.1f} s")
    sys.exit(0 if result.wasSuccessful() else 1)
