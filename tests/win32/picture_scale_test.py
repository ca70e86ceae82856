#!/usr/bin/python3
"""The main window's pictures as Quorb.exe shows them under Wine on a screen of some dpi: drawn one to one
from the generator's set for that dpi, or at a dpi without a set the next larger set averaged down as one
image, and no step in the ball's outline where one picture meets the next.

usage: picture_scale_test.py WINE_SESSION STATE PROBE QUORB_EXE PICTURES DPI OUTPUT_FOLDER
PICTURES is the folder of the generator's BMPs (sign.bmp, sign@2x.bmp, ...).
"""
import os
import shutil
import subprocess
import sys
import time

from PIL import Image, ImageChops

session, state, probe, program, pictures, dpi, out = sys.argv[1:8]
dpi = int(dpi)
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
with open(os.path.join(state, "display")) as f:
    display = f.read().strip()



def drawn_scales():
    """The scales that have sets, from the list the generator and the build read."""
    with open(os.path.join(pictures, "picture_scales.txt")) as f:
        values = [line.split("#")[0].strip() for line in f]
    return [float(v) if "." in v else int(v) for v in values if v]


# The sets by the dpi they are drawn for and the generator's file names; a dpi without one shows the next
# larger set.
SETS = {round(96 * scale): "" if scale == 1 else "@%gx" % scale for scale in drawn_scales()}
SET_DPI = min((d for d in SETS if d >= dpi), default=max(SETS))
SUFFIX = SETS[SET_DPI]
# The layout's boxes in logical pixels (left, top, width, height), the pictures back-most first.
PICTURE1 = (0, 0, 441, 385)
PICTURES = [("ball_top", (72, 62, 304, 66)), ("ball_middle", (72, 128, 304, 126)),
            ("ball_bottom", (72, 254, 304, 136)), ("sign", (0, 0, 442, 215))]
# What lies in front of the pictures: the navy disc (with the answer box in it) and the credit line.
COVERED = [(168, 136, 113, 105), (328, 360, 105, 17)]
BALL_CX, BALL_CY, BALL_R = 224, 213, 151
# Where the lower picture takes over from the one above it, on the ball: the sign's bottom edge in the
# middle slice, and the middle slice's in the bottom slice.
JOINS = {"sign / middle": 215, "middle / bottom": 254}


def device(v, at=dpi):
    """Logical pixels to device pixels as Windows scales them: MulDiv(v, at, 96), rounded half up."""
    return (v * at + 48) // 96


def device_box(box, at=dpi):
    left, top, width, height = box
    return device(left, at), device(top, at), device(left + width, at), device(top + height, at)


def shoot():
    """The main window's client area, cut out of a screenshot of the whole screen."""
    step = os.path.join(out, "step1.txt")
    deadline = time.monotonic() + 60
    while not os.path.exists(step):
        if time.monotonic() > deadline or driver.poll() is not None:
            sys.exit("FAIL: the probe never showed the main window")
        time.sleep(0.05)
    with open(step) as f:
        x, y, w, h, *_ = (int(v) for v in f.read().split())  # then the button face
    screen = os.path.join(out, "screen.png")
    subprocess.run(["import", "-display", display, "-window", "root", screen], check=True)
    return Image.open(screen).convert("RGB").crop((x, y, x + w, y + h))


def composed(size):
    """The picture box at the set's dpi as the set's pictures make it up at their boxes on its white
    background."""
    image = Image.new("RGB", size, (255, 255, 255))
    for name, box in PICTURES:
        left, top, right, bottom = device_box(box, SET_DPI)
        picture = Image.open(os.path.join(pictures, name + SUFFIX + ".bmp")).convert("RGB")
        if picture.size != (right - left, bottom - top):
            failures.append(f"{name}{SUFFIX}.bmp is {picture.size}, its box {right - left} x {bottom - top}")
        image.paste(picture.crop((0, 0, right - left, bottom - top)), (left, top))
    return image


def footprints(count, limit):
    """For each device pixel along one axis, the set pixels under it and how much of each, in 1/dpi-th
    parts: device pixel k covers set pixels k * SET_DPI / dpi up to (k + 1) * SET_DPI / dpi."""
    taps = []
    for k in range(count):
        start, end = k * SET_DPI, (k + 1) * SET_DPI
        taps.append([(i, min(end, (i + 1) * dpi) - max(start, i * dpi))
                     for i in range(start // dpi, min(limit - 1, (end - 1) // dpi) + 1)])
    return taps


def averaged(image, size):
    """The set's picture box averaged down to the dpi as one image: each device pixel the mean of what
    lies under it."""
    width, height = size
    columns, rows = footprints(width, image.width), footprints(height, image.height)
    source = list(image.getdata())
    across = []
    for y in range(image.height):
        row = source[y * image.width:(y + 1) * image.width]
        across.append([tuple(sum(w * row[i][c] for i, w in taps) / sum(w for _, w in taps) for c in range(3))
                       for taps in columns])
    out = []
    for taps in rows:
        total = sum(w for _, w in taps)
        for x in range(width):
            out.append(tuple(int(sum(w * across[i][x][c] for i, w in taps) / total + 0.5) for c in range(3)))
    result = Image.new("RGB", size)
    result.putdata(out)
    return result


def darkness(image, x, y):
    return 255 - sum(image.getpixel((x, y))) / 3


def edge(image, y, side):
    """Where the ball's outline crosses row y on one side (-1 left, +1 right), to a fraction of a pixel: the
    first white pixel outward, less what the four pixels inside it lack of the darkness further in."""
    x = device(BALL_CX) + side * device(100)
    while darkness(image, x, y) >= 8:
        x += side
    inside = sum(darkness(image, x - i * side, y) for i in range(5, 9)) / 4
    covered = sum(darkness(image, x - i * side, y) for i in range(1, 5)) / inside
    return x + (side < 0) - side * (4 - covered)


def circle(y, side):
    """The outline of the drawn ball at the middle of row y."""
    k = dpi / 96
    return BALL_CX * k + side * ((BALL_R * k) ** 2 - (y + 0.5 - BALL_CY * k) ** 2) ** 0.5


def offsets(image, join, side, rows):
    """How far the outline lies from the drawn circle in the rows about a join, the first below it at rows."""
    return [edge(image, join + i, side) - circle(join + i, side) for i in range(-rows, rows)]


failures = []
driver = subprocess.Popen([session, "run", state, probe, program, out])
client = shoot()
# The probe goes on through its other steps (a press, Help) and closes the program.
for n in (1, 2, 3):
    open(os.path.join(out, f"go{n}.txt"), "w").close()
client.save(os.path.join(out, "client.png"))
if client.size != (device(442), device(384)):
    failures.append(f"client area {client.size}, expected {device(442)} x {device(384)} at {dpi} dpi")

# One to one: every pixel the pictures show is the set's own. A copy of an 8-bit bitmap to the 24-bit
# screen changes no colour, so the only tolerance is none. At a dpi without a set, the set's picture box
# averaged as one image: each picture is averaged on its own, so the device pixels next to a picture's edge,
# whose footprint it only partly covers, are left out, and the rest may differ by the rounding of a mean.
size = (min(client.width, device(PICTURE1[2])), min(client.height, device(PICTURE1[3])))
shown = client.crop((0, 0) + size)
drawn = composed((device(PICTURE1[2], SET_DPI), device(PICTURE1[3], SET_DPI)))
expected = drawn if SET_DPI == dpi else averaged(drawn, size)
tolerance = 0 if SET_DPI == dpi else 1
mask = Image.new("L", size, 255)
for box in COVERED:
    left, top, right, bottom = device_box(box)
    mask.paste(0, (left - 1, top - 1, right + 1, bottom + 1))
if SET_DPI != dpi:
    for _, box in PICTURES:
        left, top, right, bottom = device_box(box)
        for x in (left, right):
            mask.paste(0, (x - 1, top - 1, x + 1, bottom + 1))
        for y in (top, bottom):
            mask.paste(0, (left - 1, y - 1, right + 1, y + 1))
difference = ImageChops.difference(shown, expected).convert("L")
compared = sum(1 for m in mask.getdata() if m)
differing = [d for d, m in zip(difference.getdata(), mask.getdata()) if m and d > tolerance]
Image.composite(difference.point(lambda d: min(255, d * 8)), mask, mask).save(os.path.join(out, "difference.png"))
mean = sum(d for d, m in zip(difference.getdata(), mask.getdata()) if m) / compared
print(f"{dpi} dpi: {len(differing)} of {compared} pixels differ by more than {tolerance} from the"
      f" set{SUFFIX or ' at 1x'}{'' if SET_DPI == dpi else ' averaged'}"
      f" (largest {max(differing, default=0)}, mean {mean:.2f} of 255)")
if differing:
    failures.append(f"{len(differing)} pixels are not the set's; see difference.png")
# Averaged, each mean goes to the nearest level: a channel is one off only where its mean lies so close to
# halfway between two levels that the order of the sums tips it (about 1 in 100 here, the program's below
# this test's). Means cut off to the level below instead leave about 1 in 5 below.
if SET_DPI != dpi:
    pairs = [(s, e) for s, e, m in zip(shown.getdata(), expected.getdata(), mask.getdata()) if m]
    below = sum(1 for s, e in pairs for c in range(3) if s[c] < e[c])
    above = sum(1 for s, e in pairs for c in range(3) if s[c] > e[c])
    print(f"{dpi} dpi: of {3 * compared} channels {below} are below the nearest level, {above} above")
    if max(below, above) > 3 * compared // 20:
        failures.append(f"{below} channels below and {above} above the nearest level: the means are not rounded")

# The outline at the joins, against the circle the ball is drawn as. Row by row the estimate wanders by up
# to a quarter of a pixel even where nothing is joined (the 256 colours of each picture hold few of the
# outline's blends of black and white, and at 288 dpi a device pixel holds few of the drawing's four-times
# samples), so the step between the pictures is taken over three logical rows on each side, and a notch (a
# row or two out of line at the join) is a row's distance from the median of them all. Composed from the
# drawn sets without Wine, steps stay within 0.16 px and notches within 0.41, so 0.2 and 0.45 fail what
# shows: each 96-dpi picture stretched on its own stepped 0.26 px at 120 dpi, 1.0 at 144 and 1.9 at 192.
rows = device(3)
for what, logical in JOINS.items():
    for side, name in ((-1, "left"), (1, "right")):
        r = offsets(client, device(logical), side, rows)
        step = sum(r[rows:]) / rows - sum(r[:rows]) / rows
        middle = sorted(r)[len(r) // 2]
        notch = max((r[i] - middle for i in range(rows - 2, rows + 2)), key=abs)
        print(f"{dpi} dpi, {what} join, {name} edge: step {step:+.2f} px, notch {notch:+.2f} px"
              f" (rows {device(logical) - rows}..{device(logical) + rows - 1} off the circle by "
              + " ".join(f"{v:+.2f}" for v in r) + ")")
        if abs(step) > 0.2 or abs(notch) > 0.45:
            failures.append(f"the ball's {name} edge is out of line at the {what} join")

status = driver.wait(timeout=60)
if status != 0:
    failures.append(f"the probe ended with status {status}")
for failure in failures:
    print("FAIL:", failure)
print(f"screenshots in {out}")
sys.exit(1 if failures else 0)
