#!/usr/bin/python3
"""Screenshots of Quorb.exe under Wine and Xvfb, checked at a few pixels of its layout.

usage: screenshot_test.py WINE_SESSION STATE PROBE QUORB_EXE OUTPUT_FOLDER
The probe starts the program and steps it: the window as started, after a consultation, with Help open.
"""
import os
import shutil
import subprocess
import sys
import time

from PIL import Image

session, state, probe, program, out = sys.argv[1:6]
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
with open(os.path.join(state, "display")) as f:
    display = f.read().strip()

NAVY = (0, 0, 64)
WHITE = (255, 255, 255)
button_face = None  # as the session's scheme has it, which the probe reports


def wait_for(path, seconds=60):
    deadline = time.monotonic() + seconds
    while not os.path.exists(path):
        if time.monotonic() > deadline or driver.poll() is not None:
            sys.exit(f"FAIL: {os.path.basename(path)} never came")
        time.sleep(0.05)


def shoot(step):
    """The client area of the window the probe names, cut out of a screenshot of the whole screen."""
    global button_face
    wait_for(os.path.join(out, f"step{step}.txt"))
    with open(os.path.join(out, f"step{step}.txt")) as f:
        x, y, w, h, *face = (int(v) for v in f.read().split())
    button_face = tuple(face)
    screen = os.path.join(out, f"screen{step}.png")
    subprocess.run(["import", "-display", display, "-window", "root", screen], check=True)
    client = Image.open(screen).convert("RGB").crop((x, y, x + w, y + h))
    client.save(os.path.join(out, f"client{step}.png"))
    return client


failures = []


def expect(client, what, point, colour, tolerance=0):
    got = client.getpixel(point)
    if any(abs(a - b) > tolerance for a, b in zip(got, colour)):
        failures.append(f"{what} at {point}: {got}, expected {colour}")


def count(client, box, test):
    region = client.crop(box)
    return sum(1 for pixel in region.getdata() if test(pixel))


def go(step):
    open(os.path.join(out, f"go{step}.txt"), "w").close()


driver = subprocess.Popen([session, "run", state, probe, program, out])

main = shoot(1)
if main.size != (442, 384):
    failures.append(f"client area {main.size}, expected 442 x 384")
expect(main, "navy disc", (224, 150), NAVY)
expect(main, "white around the ball", (5, 300), WHITE)
expect(main, "white at the lower left", (20, 370), WHITE)
expect(main, "black ball", (100, 240), (0, 0, 0), tolerance=60)
expect(main, "credit line background", (430, 365), button_face)
expect(main, "strip of the window's own surface", (441, 100), WHITE)
# The session runs in Wine's own scheme, where the caption text Picture1 is painted in is black: the strips
# left and right of the ball's lower slices are white all the same.
for name, box in (("left of the lower slices", (0, 216, 72, 384)), ("right of the lower slices", (377, 216, 441, 358))):
    dark = count(main, box, lambda p: p != WHITE)
    if dark:
        failures.append(f"{dark} pixels not white {name}, in {box}")
if count(main, (328, 360, 433, 377), lambda p: max(p) < 100) < 40:
    failures.append("no dark text in the credit line")
if count(main, (184, 160, 265, 225), lambda p: p != NAVY) != 0:
    failures.append("the empty answer box is not all navy")
go(1)

answered = shoot(2)
white_text = count(answered, (184, 160, 265, 225), lambda p: min(p) > 160)
if white_text < 20:
    failures.append(f"no white answer text on navy ({white_text} light pixels)")
expect(answered, "navy behind the answer", (185, 224), NAVY)
go(2)

helped = shoot(3)
if helped.size != (227, 109):
    failures.append(f"help client area {helped.size}, expected 227 x 109")
expect(helped, "help background", (2, 106), button_face)
if count(helped, (8, 24, 177, 97), lambda p: max(p) < 100) < 200:
    failures.append("no help text in the frame")
# The help text's lines, as runs of rows with ink in Label1's box (8, 24, 169 x 73). Its last line
# "Quorb. It will reveal your destiny!!!" has ascenders and a descender like its first line, so it is whole
# when its ink is as tall as the first line's and ends above the box's bottom edge, where it would be cut.
label = helped.crop((8, 24, 177, 97))
inked = [any(max(label.getpixel((x, y))) < 100 for x in range(label.width)) for y in range(label.height)]
lines = []
for y, ink in enumerate(inked):
    if ink and (y == 0 or not inked[y - 1]):
        lines.append([y, y])
    elif ink:
        lines[-1][1] = y
heights = [last - first + 1 for first, last in lines]
if len(lines) != 5:
    failures.append(f"the help text takes {len(lines)} lines in its label (rows {lines}), expected 5")
elif heights[-1] != heights[0] or lines[-1][1] >= label.height - 1:
    failures.append(f"the help text's last line is cut: ink rows {lines[-1]} of {label.height}, "
                    f"{heights[-1]} rows tall against {heights[0]} for the first line")
go(3)

status = driver.wait(timeout=60)
if status != 0:
    failures.append(f"the probe ended with status {status}")
for failure in failures:
    print("FAIL:", failure)
print(f"screenshots in {out}")
sys.exit(1 if failures else 0)
