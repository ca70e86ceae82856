#!/usr/bin/python3
"""Checks for the committed pictures and icon in assets/.

Usage: test_pictures.py [assets-dir]

The determinism check needs PIL and the fonts (it reruns the generator), and
the numeral check needs PIL for the PNG icons; everything else reads the
files with struct.
"""

import hashlib
import math
import os
import runpy
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "..", "assets", "draw_pictures.py")
ASSETS = os.path.join(HERE, "..", "..", "assets")

PICTURES = [  # name, width, height, position in the picture box
    ("sign", 442, 215, (0, 0)),
    ("ball_top", 304, 66, (72, 62)),
    ("ball_middle", 304, 126, (72, 128)),
    ("ball_bottom", 304, 136, (72, 254)),
]
# The same pictures for screens of other scales: their sizes in device
# pixels. Each edge of a picture's box is the logical edge times the scale,
# rounded half up, so a size is the difference of two rounded edges.
SIZES = {
    1.25: [(553, 269), (380, 82), (380, 158), (380, 170)],
    1.5: [(663, 323), (456, 99), (456, 189), (456, 204)],
    2: [(884, 430), (608, 132), (608, 252), (608, 272)],
    3: [(1326, 645), (912, 198), (912, 378), (912, 408)],
}


def drawn_scales():
    """The scales that have sets, from the list the generator and the build
    read."""
    with open(os.path.join(ASSETS, "picture_scales.txt")) as f:
        values = [line.split("#")[0].strip() for line in f]
    return [float(v) if "." in v else int(v) for v in values if v]


SCALED = {scale: SIZES[scale] for scale in drawn_scales() if scale != 1}
ICON_PNGS = [48, 64, 128, 256]


def file_name(name, scale):
    return name + (".bmp" if scale == 1 else "@%gx.bmp" % scale)


def device(v, scale):
    return math.floor(v * scale + 0.5)


def pictures(scale):
    """(file, width, height, position) of each picture at scale."""
    if scale == 1:
        return [(file_name(n, 1), w, h, pos) for n, w, h, pos in PICTURES]
    return [(file_name(n, scale), w, h, (device(x, scale), device(y, scale)))
            for (n, _, _, (x, y)), (w, h) in zip(PICTURES, SCALED[scale])]


ALL_SCALES = [1] + sorted(SCALED)
OUTPUTS = ([file for scale in ALL_SCALES for file, _, _, _ in pictures(scale)]
           + ["quorb.ico"] + ["quorb-%d.png" % n for n in ICON_PNGS])

BOX_W, BOX_H = 441, 385
WINDOW = (224.5, 188.5, 52.5)  # centre and radius of the navy disc
NAVY = (0, 0, 64)


def read(name):
    with open(os.path.join(ASSETS, name), "rb") as f:
        return f.read()


def bmp_header(data):
    (magic, file_size, _, _, offset) = struct.unpack_from("<2sIHHI", data)
    (size, w, h, planes, bpp, comp, image_size, _, _, used,
     _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
    return dict(magic=magic, file_size=file_size, offset=offset, size=size,
                w=w, h=h, planes=planes, bpp=bpp, comp=comp, used=used)


def decode_bmp(data):
    """Rows of (r, g, b), top row first, of an 8 bpp bottom-up BMP."""
    hd = bmp_header(data)
    colours = hd["used"] or 256
    pal_at = 14 + hd["size"]
    palette = [(data[pal_at + 4 * i + 2], data[pal_at + 4 * i + 1],
                data[pal_at + 4 * i]) for i in range(colours)]
    w, h = hd["w"], hd["h"]
    stride = (w + 3) & ~3
    rows = []
    for y in range(h):
        at = hd["offset"] + (h - 1 - y) * stride
        rows.append([palette[i] for i in data[at:at + w]])
    return rows


def decode_ico(data):
    """Rows of (r, g, b) or None where transparent, top row first, of the
    one 32 x 32 16-colour image in an icon file."""
    offset = struct.unpack_from("<I", data, 6 + 12)[0]
    palette = [(data[offset + 40 + 4 * i + 2], data[offset + 40 + 4 * i + 1],
                data[offset + 40 + 4 * i]) for i in range(16)]
    xor = offset + 40 + 64
    mask = xor + 32 * 16
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            if data[mask + (31 - y) * 4 + x // 8] >> (7 - x % 8) & 1:
                row.append(None)
                continue
            byte = data[xor + (31 - y) * 16 + x // 2]
            row.append(palette[byte >> 4 if x % 2 == 0 else byte & 15])
        rows.append(row)
    return rows


def components(light, value, box):
    """The 4-connected sets of pixels inside box whose light flag is value."""
    x0, y0, x1, y1 = box
    seen, found = set(), []
    for y in range(y0, y1):
        for x in range(x0, x1):
            if light[y][x] != value or (x, y) in seen:
                continue
            seen.add((x, y))
            stack, part = [(x, y)], []
            while stack:
                a, b = stack.pop()
                part.append((a, b))
                for p in ((a + 1, b), (a - 1, b), (a, b + 1), (a, b - 1)):
                    if (x0 <= p[0] < x1 and y0 <= p[1] < y1
                            and p not in seen and light[p[1]][p[0]] == value):
                        seen.add(p)
                        stack.append(p)
            found.append(part)
    return found


def numeral(rows, seed):
    """The numeral on the white field that holds the pixel seed: how many
    holes its ink encloses, and how wide its ink is in its top and in its
    bottom quarter."""
    light = [[c is not None and sum(c) / 3 > 160 for c in row] for row in rows]
    field = next(c for c in components(light, True, (0, 0, len(rows[0]),
                                                       len(rows)))
                 if seed in c)
    box = (min(p[0] for p in field), min(p[1] for p in field),
           max(p[0] for p in field) + 1, max(p[1] for p in field) + 1)

    def inside(part):  # touches no edge of the field's box
        return all(box[0] < x < box[2] - 1 and box[1] < y < box[3] - 1
                   for x, y in part)

    ink = [p for part in components(light, False, box) if inside(part)
           for p in part]
    holes = [part for part in components(light, True, box)
             if inside(part) and seed not in part]
    top = min(y for _, y in ink)
    quarter = (max(y for _, y in ink) - top + 1) / 4

    def width(xs):
        return max(xs) - min(xs) + 1

    return (len(holes),
            width([x for x, y in ink if y < top + quarter]),
            width([x for x, y in ink if y >= top + 3 * quarter]))


def compose(scale=1):
    """The picture box as the program stacks it at scale, in device pixels:
    slices, sign, navy disc."""
    box_w, box_h = device(BOX_W, scale), device(BOX_H, scale)
    box = [[(255, 255, 255)] * box_w for _ in range(box_h)]
    for name, _, _, (px, py) in sorted(
            pictures(scale), key=lambda p: p[0].startswith("sign")):
        for y, row in enumerate(decode_bmp(read(name))):  # sign on top
            if py + y >= box_h:
                break
            for x, c in enumerate(row):
                if px + x < box_w:
                    box[py + y][px + x] = c
    cx, cy, r = (v * scale for v in WINDOW)
    for y in range(box_h):
        for x in range(box_w):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                box[y][x] = NAVY
    return box


def rim_edge(x, y, scale):
    """Whether device pixel (x, y) lies on an edge of the window's rim, which
    meets the glass 53.5 pixels from the window's centre and the ball's body
    at 60.5."""
    cx, cy, _ = WINDOW
    d = math.hypot((x + 0.5) / scale - cx, (y + 0.5) / scale - cy)
    return min(abs(d - 53.5), abs(d - 60.5)) < 1.5


def ink(row, columns):
    """How many pixels' worth of dark there is in row over columns: across
    the ball's edge, this moves with the edge to a fraction of a pixel."""
    return sum((765 - sum(row[x])) / 765 for x in columns)


def step(a, b):
    return max(abs(p - q) for p, q in zip(a, b))


class Files(unittest.TestCase):
    def test_pictures_are_8bpp_bmps_with_own_palette(self):
        for name, w, h, _ in (p for s in ALL_SCALES for p in pictures(s)):
            with self.subTest(name):
                data = read(name)
                hd = bmp_header(data)
                self.assertEqual(hd["magic"], b"BM")
                self.assertEqual(hd["file_size"], len(data))
                self.assertEqual(hd["size"], 40)
                self.assertEqual((hd["w"], hd["h"]), (w, h))  # h > 0: bottom-up
                self.assertEqual((hd["planes"], hd["bpp"], hd["comp"]),
                                 (1, 8, 0))
                self.assertIn(hd["used"], (0, 256))
                self.assertEqual(hd["offset"], 14 + 40 + 256 * 4)
                self.assertEqual(len(data),
                                 hd["offset"] + ((w + 3) & ~3) * h)
                # The background is pure white, not the nearest grey.
                self.assertEqual(decode_bmp(data)[0][0], (255, 255, 255))

    def test_icon_is_one_32x32_16_colour_image_with_mask(self):
        data = read("quorb.ico")
        self.assertEqual(struct.unpack_from("<HHH", data), (0, 1, 1))
        (w, h, colours, _, planes, bits, size,
         offset) = struct.unpack_from("<BBBBHHII", data, 6)
        self.assertEqual((w, h, colours, planes, bits), (32, 32, 16, 1, 4))
        self.assertEqual(size, 40 + 16 * 4 + 32 * 16 + 32 * 4)
        self.assertEqual(offset + size, len(data))
        (hsize, bw, bh, bplanes, bbits,
         comp) = struct.unpack_from("<IiiHHI", data, offset)
        self.assertEqual((hsize, bw, bh, bplanes, bbits, comp),
                         (40, 32, 64, 1, 4, 0))

        xor = offset + 40 + 64
        mask = xor + 32 * 16

        def transparent(x, y):  # y counted from the top
            byte = data[mask + (31 - y) * 4 + x // 8]
            return bool(byte >> (7 - x % 8) & 1)

        def index(x, y):
            byte = data[xor + (31 - y) * 16 + x // 2]
            return byte >> 4 if x % 2 == 0 else byte & 15

        # Round ball: the corners are see-through and black in the colour
        # bitmap (so the screen shows unchanged), the middle is solid.
        for x, y in ((0, 0), (31, 0), (0, 31), (31, 31)):
            self.assertTrue(transparent(x, y), (x, y))
            self.assertEqual(index(x, y), 0, (x, y))
        for x, y in ((16, 1), (1, 16), (16, 16), (30, 16), (16, 30)):
            self.assertFalse(transparent(x, y), (x, y))
        # Black rim of the ball, white oval at the side of the numeral.
        self.assertEqual(index(2, 16), 0)
        self.assertEqual(index(10, 16), 15)

    def test_icon_pngs_have_their_sizes(self):
        for n in ICON_PNGS:
            with self.subTest(n):
                data = read("quorb-%d.png" % n)
                self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
                length, kind, w, h, depth, colour = struct.unpack_from(
                    ">I4sIIBB", data, 8)
                self.assertEqual(kind, b"IHDR")
                self.assertEqual((w, h, depth, colour), (n, n, 8, 6))


class Composition(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.box = compose()
        cls.scaled = {scale: compose(scale) for scale in SCALED}

    def test_grey_rim_right_outside_the_navy_disc(self):
        cx, cy, _ = WINDOW
        for radius in (55.0, 57.0):
            for deg in range(0, 360, 5):
                a = math.radians(deg)
                x = int(cx + radius * math.cos(a))
                y = int(cy + radius * math.sin(a))
                c = self.box[y][x]
                with self.subTest(radius=radius, deg=deg, pixel=(x, y)):
                    self.assertTrue(all(90 <= v <= 210 for v in c), c)
                    self.assertLessEqual(max(c) - min(c), 16, c)

    def test_no_seam_where_the_pictures_meet(self):
        # Sign meets the middle slice at row 215, the middle slice meets the
        # bottom one at row 254. Over the ball's columns, the change across
        # the seam must be no larger than the change between neighbouring
        # rows inside either picture, allowing for the palettes.
        tolerance = 12
        for scale in ALL_SCALES:
            box = self.box if scale == 1 else self.scaled[scale]
            for k in (215, 254):
                with self.subTest(scale=scale, row=k):
                    self.check_seam(box, scale, device(k, scale), tolerance)

    def check_seam(self, box, scale, k, tolerance):
        rows = [box[k + d] for d in (-2, -1, 0, 1)]
        cols = range(device(84, scale), device(365, scale))
        seam = [step(rows[1][x], rows[2][x]) for x in cols]
        above = [step(rows[0][x], rows[1][x]) for x in cols]
        below = [step(rows[2][x], rows[3][x]) for x in cols]
        # Column by column: the edges of the window rim cross these
        # rows, so a whole-row maximum would hide a misplaced slice.
        # Where the rim's edges cross the seam they run so flat that
        # one row changes as much in a drawing without seams.
        excess, x = max((s - max(a, b), x) for s, a, b, x in
                        zip(seam, above, below, cols)
                        if not rim_edge(x, k, scale))
        self.assertLessEqual(excess, tolerance, "column %d" % x)
        # The seam really runs through the ball, not white paper.
        self.assertTrue(all(max(rows[2][x]) < 200 for x in range(
            device(130, scale), device(170, scale))))

    def test_no_step_in_the_balls_edge_at_a_seam(self):
        # Near the seams the ball's outline is almost upright, so the edge
        # moves by a small, steady amount from row to row; where a picture
        # is cut or placed a pixel off, the edge jumps at the seam.
        for scale in ALL_SCALES:
            box = self.box if scale == 1 else self.scaled[scale]
            for k in (215, 254):
                k = device(k, scale)
                for side, (a, b) in (("left", (62, 92)), ("right", (356, 386))):
                    with self.subTest(scale=scale, row=k, side=side):
                        cols = range(device(a, scale), device(b, scale))
                        edge = [ink(box[k + d], cols) for d in (-3, -2, -1, 0,
                                                               1, 2)]
                        moves = [q - p for p, q in zip(edge, edge[1:])]
                        across = moves[2]
                        inside = moves[:2] + moves[3:]
                        self.assertLessEqual(
                            abs(across - sum(inside) / len(inside)), 0.5,
                            "edge %s" % ["%.2f" % e for e in edge])


class Numeral(unittest.TestCase):
    """The ball and the icon bear a 7: ink that encloses no hole (an 8 has
    two, a 0, 6 or 9 one), with a wide bar at the top over a narrow foot."""

    def check(self, rows, seed):
        holes, top, bottom = numeral(rows, seed)
        self.assertEqual(holes, 0)
        self.assertGreaterEqual(top, 2 * bottom, (top, bottom))

    def test_on_the_disc_of_the_bottom_slice(self):
        self.check(decode_bmp(read("ball_bottom.bmp")), (52, 42))

    def test_in_the_oval_of_every_icon(self):
        with self.subTest(32):
            self.check(decode_ico(read("quorb.ico")), (10, 16))
        try:
            from PIL import Image
        except ImportError:
            self.skipTest("PIL is not installed")
        for n in ICON_PNGS:
            with self.subTest(n):
                img = Image.open(os.path.join(ASSETS, "quorb-%d.png" % n))
                img = img.convert("RGBA")
                rows = [[None if a < 128 else (r, g, b) for r, g, b, a in
                         (img.getpixel((x, y)) for x in range(n))]
                        for y in range(n)]
                self.check(rows, (int(n * 0.3), n // 2))


class Generator(unittest.TestCase):
    def test_rerun_gives_identical_files(self):
        try:
            import PIL  # noqa: F401
        except ImportError:
            self.skipTest("PIL is not installed")
        gen = runpy.run_path(GENERATOR, run_name="draw_pictures")
        # The committed files were made with the first font of each list.
        for fonts in (gen["SERIF_BOLD"], gen["SANS"]):
            if not os.path.exists(fonts[0]):
                self.skipTest("font not installed: " + fonts[0])
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, GENERATOR, out], check=True)
            for name in OUTPUTS:
                with self.subTest(name):
                    with open(os.path.join(out, name), "rb") as f:
                        fresh = hashlib.sha256(f.read()).hexdigest()
                    self.assertEqual(
                        fresh, hashlib.sha256(read(name)).hexdigest())


class CountingResult(unittest.TextTestResult):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.passed = 0

    def addSuccess(self, test):
        super().addSuccess(test)
        self.passed += 1


def main():
    global ASSETS
    if len(sys.argv) > 1:
        ASSETS = sys.argv[1]
    suite = unittest.defaultTestLoader.loadTestsFromModule(
        sys.modules[__name__])
    result = unittest.TextTestRunner(resultclass=CountingResult,
                                     verbosity=2).run(suite)
    # A test with failing subtests is listed once per subtest; count tests.
    failed = len({getattr(t, "test_case", t).id()
                  for t, _ in result.failures + result.errors})
    print("%d passed, %d failed, %d skipped"
          % (result.passed, failed, len(result.skipped)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
