#!/usr/bin/python3
"""Draw Quorb's pictures and program icon.

Writes, into the output folder (default: the folder of this script):
  sign.bmp         442 x 215  title arch over the upper half of the ball
  ball_top.bmp     304 x 66   top cap of the ball
  ball_middle.bmp  304 x 126  middle band with the round window
  ball_bottom.bmp  304 x 136  lower part with the numeral disc and the shadow
  sign@1.25x.bmp, sign@1.5x.bmp, ... and likewise for the slices: the same
                   pictures for each screen scale of picture_scales.txt
  quorb.ico        32 x 32, 16 colours
  quorb-48.png, quorb-64.png, quorb-128.png, quorb-256.png
and previews into <output>/preview/ (not committed).

The ball is drawn once, as one scene in the coordinates of the main window's
picture box, and every picture is cut from that scene, so the slices meet
without seams. For a scale above 1 the scene is reduced to that scale's
device pixels and cut at the box edges in device pixels, each edge rounded
as the backends round a logical position (half up, as MulDiv does), so the
slices meet there too. The BMPs are written by hand (8 bpp, own 256-colour palette)
and nothing depends on time or randomness, so a rerun gives identical bytes.

Usage: draw_pictures.py [output-folder]
"""

import math
import os
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

# Supersampling factor: the scene is drawn this much larger, then reduced.
SS = 4

# Scene size: wide enough for the sign, tall enough for the bottom slice.
SCENE_W, SCENE_H = 442, 390

# The ball fills the 304 x 328 slice area at x 72..376, y 62..390; the lowest
# rows hold its shadow.
BALL_CX, BALL_CY, BALL_R = 224.0, 213.0, 151.0

# The answer window. The program paints a navy disc of diameter 105 centred
# here (pixels x 172..276, y 136..240); the glass is one pixel larger all
# round, so the grey rim begins right outside that disc and frames it.
WIN_CX, WIN_CY = 224.5, 188.5
WIN_GLASS_R = 53.5
WIN_RIM_R = 60.5


def read_scales(path=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                  "picture_scales.txt")):
    """The screen scales that get pictures of their own, from the list the
    build reads too."""
    with open(path) as f:
        lines = [line.split("#")[0].strip() for line in f]
    return [float(v) if "." in v else int(v) for v in lines if v]


# The screen scales that get pictures of their own, besides 1.
SCALES = [v for v in read_scales() if v != 1]

# Where each picture sits in the main window's picture box.
SIGN_BOX = (0, 0, 442, 215)
TOP_BOX = (72, 62, 376, 128)
MIDDLE_BOX = (72, 128, 376, 254)
BOTTOM_BOX = (72, 254, 376, 390)

TITLE = "Quorb"
# The numeral on the ball and in the icon.
NUMERAL = "7"

SERIF_BOLD = [
    "/usr/share/fonts/opentype/urw-base35/C059-Bold.otf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf",
]
SANS = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
]

# The standard 16-colour Windows palette, in index order.
WINDOWS_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def find_font(candidates):
    for path in candidates:
        if os.path.exists(path):
            return path
    raise SystemExit("no usable font found; tried: " + ", ".join(candidates))


# ---------------------------------------------------------------------------
# Drawing helpers (all in supersampled pixels)

def s(v):
    return v * SS


def ellipse_mask(size, box, blur=0):
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).ellipse(box, fill=255)
    if blur:
        m = m.filter(ImageFilter.GaussianBlur(blur))
    return m


def circle_box(cx, cy, r):
    return (s(cx - r), s(cy - r), s(cx + r), s(cy + r))


def scale_mask(mask, factor):
    return mask.point(lambda v: int(v * factor + 0.5))


def paint(img, colour, mask):
    """Lay a flat colour over img through mask."""
    img.paste(Image.new("RGB", img.size, colour), (0, 0), mask)


def radial_glow(size, cx, cy, rx, ry):
    """An L image that is 255 at (cx, cy) and fades to 0 at the ellipse rim."""
    g = Image.radial_gradient("L")  # 0 at the centre, 255 at radius 128
    g = ImageChops.invert(g)
    w, h = int(2 * rx), int(2 * ry)
    g = g.resize((w, h), Image.BICUBIC)
    out = Image.new("L", size, 0)
    out.paste(g, (int(cx - rx), int(cy - ry)))
    return out


def linear_ramp(size, box, angle_deg):
    """An L image, 0 outside box; inside box it ramps from 0 to 255 along
    the direction angle_deg (0 = left to right, 90 = top to bottom)."""
    x0, y0, x1, y1 = [int(v) for v in box]
    w, h = x1 - x0, y1 - y0
    d = int(math.hypot(w, h)) + 4
    g = Image.linear_gradient("L").rotate(90)  # 0 at the left, 255 right
    g = g.resize((d, d), Image.BICUBIC)
    g = g.rotate(-angle_deg, resample=Image.BICUBIC)
    left, top = (d - w) // 2, (d - h) // 2
    out = Image.new("L", size, 0)
    out.paste(g.crop((left, top, left + w, top + h)), (x0, y0))
    return out


# ---------------------------------------------------------------------------
# The ball scene

def draw_ball_scene():
    """The whole ball, supersampled (SS times the picture box size)."""
    size = (s(SCENE_W), s(SCENE_H))
    img = Image.new("RGB", size, (255, 255, 255))

    # Soft shadow on the ground, a little to the lower right of the ball.
    # It stays clear of the bottom slice's right edge (x 376), so it fades
    # out instead of being cut.
    shadow = ellipse_mask(size, (s(118), s(349), s(354), s(383)), blur=s(5))
    paint(img, (140, 140, 140), scale_mask(shadow, 0.7))

    ball = ellipse_mask(size, circle_box(BALL_CX, BALL_CY, BALL_R))
    paint(img, (2, 2, 3), ball)

    # A broad, dim sheen towards the upper left lets the ball read as round
    # while it stays black; a power curve on the fall-off keeps it smooth.
    glow = radial_glow(size, s(BALL_CX - 58), s(BALL_CY - 64),
                       s(BALL_R * 1.3), s(BALL_R * 1.3))
    glow = glow.point(lambda v: int(255 * (v / 255) ** 1.6 + 0.5))
    glow = ImageChops.multiply(glow, ball)
    paint(img, (66, 66, 74), glow)

    # Light bounced from the ground along the lower right edge.
    edge = ImageChops.subtract(
        ball, ellipse_mask(size, circle_box(BALL_CX - 22, BALL_CY - 26,
                                            BALL_R + 4)))
    edge = edge.filter(ImageFilter.GaussianBlur(s(12)))
    edge = ImageChops.multiply(edge, ball)
    paint(img, (104, 108, 122), scale_mask(edge, 0.5))

    draw_window(img, size)
    draw_numeral_disc(img, size, ball)
    draw_highlight(img, size, ball)
    return img


def draw_window(img, size):
    # A slight dark bevel outside the rim lifts it off the black body.
    bevel = ellipse_mask(size, circle_box(WIN_CX, WIN_CY, WIN_RIM_R + 2.5),
                         blur=s(1.5))
    paint(img, (0, 0, 0), bevel)

    rim = ellipse_mask(size, circle_box(WIN_CX, WIN_CY, WIN_RIM_R))
    # Brushed-metal rim: lighter at the upper left, darker at the lower right.
    ramp = linear_ramp(size, circle_box(WIN_CX, WIN_CY, WIN_RIM_R), 50)
    light = Image.new("RGB", size, (206, 206, 210))
    dark = Image.new("RGB", size, (112, 112, 118))
    metal = Image.composite(dark, light, ramp)
    img.paste(metal, (0, 0), rim)
    # A thin bright line along the upper left of the rim's outer edge.
    lip = ImageChops.subtract(
        rim, ellipse_mask(size, circle_box(WIN_CX + 1.2, WIN_CY + 1.2,
                                           WIN_RIM_R - 0.6)))
    paint(img, (226, 226, 230), scale_mask(lip, 0.6))

    glass_box = circle_box(WIN_CX, WIN_CY, WIN_GLASS_R)
    glass = ellipse_mask(size, glass_box)
    paint(img, (0, 0, 58), glass)
    depth = radial_glow(size, s(WIN_CX), s(WIN_CY + 10),
                        s(WIN_GLASS_R), s(WIN_GLASS_R))
    depth = ImageChops.multiply(depth, glass)
    paint(img, (14, 18, 104), scale_mask(depth, 0.7))
    # The rim casts a shadow into the top of the glass.
    inner = ImageChops.subtract(
        glass, ellipse_mask(size, circle_box(WIN_CX, WIN_CY + 3,
                                             WIN_GLASS_R - 1),
                            blur=s(1.5)))
    paint(img, (0, 0, 20), scale_mask(inner, 0.8))


def draw_numeral_disc(img, size, ball):
    """A white disc with the numeral on the lower left of the sphere."""
    cx, cy, r = 146.0, 296.0, 31.0
    # The sphere turns away from the viewer there, so the disc is squeezed
    # along the line from the ball's centre to the disc.
    radial = math.degrees(math.atan2(cx - BALL_CX, cy - BALL_CY))  # from down
    squeeze = 0.84

    side = int(s(2 * r + 16))
    disc = Image.new("L", (side, side), 0)
    ImageDraw.Draw(disc).ellipse((s(8), s(8), side - s(8), side - s(8)),
                                 fill=255)
    face = Image.new("RGB", (side, side), (252, 252, 252))
    shade = radial_glow((side, side), side / 2 - s(9), side / 2 - s(10),
                        s(r + 14), s(r + 14))
    face = Image.composite(face, Image.new("RGB", (side, side),
                                           (190, 190, 198)), shade)
    glyph = Image.new("L", (side, side), 0)
    font = ImageFont.truetype(find_font(SERIF_BOLD), s(42))
    ImageDraw.Draw(glyph).text((side / 2, side / 2), NUMERAL, font=font,
                               fill=255, anchor="mm")
    face.paste((10, 10, 12), (0, 0), glyph)
    face.putalpha(disc)

    # Turn the radial direction to vertical, squeeze, turn back.
    face = face.rotate(radial, resample=Image.BICUBIC, expand=True)
    face = face.resize((face.width, int(face.height * squeeze)),
                       Image.BICUBIC)
    face = face.rotate(-radial, resample=Image.BICUBIC, expand=True)

    x = int(s(cx) - face.width / 2)
    y = int(s(cy) - face.height / 2)
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    layer.paste(face, (x, y))
    mask = ImageChops.multiply(layer.getchannel("A"), ball)
    img.paste(layer.convert("RGB"), (0, 0), mask)


def draw_highlight(img, size, ball):
    # The broad soft gloss of the light source, upper left...
    w, h = s(92), s(50)
    gloss = Image.new("L", (w + s(40), h + s(40)), 0)
    ImageDraw.Draw(gloss).ellipse((s(20), s(20), s(20) + w, s(20) + h),
                                  fill=255)
    gloss = gloss.filter(ImageFilter.GaussianBlur(s(9)))
    gloss = gloss.rotate(38, resample=Image.BICUBIC, expand=True)
    layer = Image.new("L", size, 0)
    layer.paste(gloss, (int(s(138) - gloss.width / 2),
                        int(s(128) - gloss.height / 2)))
    layer = ImageChops.multiply(layer, ball)
    paint(img, (236, 238, 244), scale_mask(layer, 0.62))

    # ...and a small bright spot inside it.
    w, h = s(30), s(16)
    spot = Image.new("L", (w + s(20), h + s(20)), 0)
    ImageDraw.Draw(spot).ellipse((s(10), s(10), s(10) + w, s(10) + h),
                                 fill=255)
    spot = spot.filter(ImageFilter.GaussianBlur(s(3)))
    spot = spot.rotate(38, resample=Image.BICUBIC, expand=True)
    layer = Image.new("L", size, 0)
    layer.paste(spot, (int(s(130) - spot.width / 2),
                       int(s(120) - spot.height / 2)))
    layer = ImageChops.multiply(layer, ball)
    paint(img, (255, 255, 255), scale_mask(layer, 0.9))


# ---------------------------------------------------------------------------
# The title arch

# Arch of the title: letters stand on a circle around this centre.
ARCH_CX, ARCH_CY, ARCH_R = 221.0, 238.0, 192.0
ARCH_SPAN = 100.0       # degrees between the first and the last letter
TITLE_SIZE = 78         # font size in pixels
SHADOW_OFFSET = 3
SHADOW_GREY = (150, 150, 150)


def draw_title(big):
    """Set the title along the arch onto the supersampled sign, in place."""
    size = big.size
    font = ImageFont.truetype(find_font(SERIF_BOLD), s(TITLE_SIZE))

    # Letters keep their own advance widths with equal extra tracking
    # between them; the tracking is chosen so that the first and the last
    # letter sit at the ends of the arch.
    widths = [font.getlength(ch) / SS for ch in TITLE]
    inner = sum(widths) - widths[0] / 2 - widths[-1] / 2
    track = (math.radians(ARCH_SPAN) * ARCH_R - inner) / (len(TITLE) - 1)
    angles = []
    run = -math.radians(ARCH_SPAN) / 2 * ARCH_R
    for i, w in enumerate(widths):
        if i:
            run += widths[i - 1] / 2 + track + w / 2
        angles.append(math.degrees(run / ARCH_R))

    ink = Image.new("L", size, 0)
    for ch, ang in zip(TITLE, angles):
        # Glyph with its baseline centre at the middle of a square tile.
        tile_side = s(TITLE_SIZE * 2)
        tile = Image.new("L", (tile_side, tile_side), 0)
        ImageDraw.Draw(tile).text((tile_side / 2, tile_side / 2), ch,
                                  font=font, fill=255, anchor="ms")
        tile = tile.rotate(-ang, resample=Image.BICUBIC, center=(
            tile_side / 2, tile_side / 2))
        a = math.radians(ang)
        bx = ARCH_CX + ARCH_R * math.sin(a)
        by = ARCH_CY - ARCH_R * math.cos(a)
        ink.paste(255, (int(s(bx) - tile_side / 2),
                        int(s(by) - tile_side / 2)), tile)

    shadow = Image.new("L", size, 0)
    shadow.paste(ink, (s(SHADOW_OFFSET), s(SHADOW_OFFSET)))
    shadow = shadow.filter(ImageFilter.GaussianBlur(s(0.6)))
    paint(big, SHADOW_GREY, shadow)
    paint(big, (0, 0, 0), ink)


# ---------------------------------------------------------------------------
# Other scales

def device(v, scale):
    """A logical position in device pixels at scale, rounded half up the
    way both backends place a picture (MulDiv on Win32, qRound on Qt)."""
    return math.floor(v * scale + 0.5)


def device_box(box, scale):
    return tuple(device(v, scale) for v in box)


def scale_name(name, scale):
    return "%s@%gx" % (name, scale)


def reduce_to(big, scale):
    """The supersampled scene in device pixels at scale: device pixel i
    covers scene pixels SS * i / scale up to SS * (i + 1) / scale, averaged.
    The scene is padded with white so the last, partly covered device pixel
    still has paper under it."""
    w, h = device(SCENE_W, scale), device(SCENE_H, scale)
    src = (w * SS / scale, h * SS / scale)
    padded = Image.new("RGB", (math.ceil(src[0]) + SS, math.ceil(src[1]) + SS),
                       (255, 255, 255))
    padded.paste(big, (0, 0))
    return padded.resize((w, h), Image.BOX, box=(0, 0) + src)


def scaled_pictures(big, scale):
    """The four pictures at scale, cut from one reduction of the scene (and
    one of the scene with the title) at the box edges in device pixels."""
    titled = big.copy()
    draw_title(titled)
    scene = reduce_to(big, scale)
    sign_scene = reduce_to(titled, scale)
    return {
        "sign": sign_scene.crop(device_box(SIGN_BOX, scale)),
        "ball_top": scene.crop(device_box(TOP_BOX, scale)),
        "ball_middle": scene.crop(device_box(MIDDLE_BOX, scale)),
        "ball_bottom": scene.crop(device_box(BOTTOM_BOX, scale)),
    }


# ---------------------------------------------------------------------------
# Palette and BMP output

def to_palette(img):
    """Reduce an RGB image to 256 colours of its own by median cut. Pure
    white and pure black in the drawing stay exact: the palette entry that
    each of them falls into is set to the exact colour. Returns (palette as
    256 (r, g, b) tuples, one index byte per pixel, top row first)."""
    q = img.quantize(colors=256, method=Image.Quantize.MEDIANCUT,
                     dither=Image.Dither.NONE)
    pal = q.getpalette()[:768]
    pal += [0] * (768 - len(pal))
    colours = [tuple(pal[i:i + 3]) for i in range(0, 768, 3)]
    indices = q.tobytes()
    exact = {(255, 255, 255), (0, 0, 0)}
    for colour, index in zip(img.getdata(), indices):
        if colour in exact:
            colours[index] = colour
    return colours, indices


def bmp_bytes(img):
    colours, pixels = to_palette(img)
    w, h = img.size
    stride = (w + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):  # bottom-up
        row = pixels[y * w:(y + 1) * w]
        rows.append(row + b"\0" * (stride - w))
    data = b"".join(rows)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(data),
                       2835, 2835, 256, 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return head + info + palette + data


# ---------------------------------------------------------------------------
# Icon

def draw_icon(n):
    """The program icon at n x n pixels, RGBA, antialiased."""
    k = 8 if n <= 64 else 4
    big = n * k
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    ball = Image.new("L", (big, big), 0)
    ImageDraw.Draw(ball).ellipse((0, 0, big - 1, big - 1), fill=255)

    body = Image.new("RGB", (big, big), (6, 6, 8))
    glow = radial_glow((big, big), big * 0.36, big * 0.34,
                       big * 0.62, big * 0.62)
    paint(body, (64, 64, 72), scale_mask(glow, 0.8))

    # Gleam at the upper left, clear of the oval.
    gw, gh = int(big * 0.24), int(big * 0.11)
    gleam = Image.new("L", (gw * 2, gw * 2), 0)
    ImageDraw.Draw(gleam).ellipse(
        (gw - gw // 2, gw - gh // 2, gw + gw // 2, gw + gh // 2), fill=255)
    gleam = gleam.filter(ImageFilter.GaussianBlur(big * 0.015))
    gleam = gleam.rotate(42, resample=Image.BICUBIC)
    layer = Image.new("L", (big, big), 0)
    layer.paste(gleam, (int(big * 0.25) - gw, int(big * 0.23) - gw))
    paint(body, (235, 235, 240), scale_mask(layer, 0.85))

    # White oval in the middle.
    ow, oh = big * 0.50, big * 0.56
    ox, oy = (big - ow) / 2, (big - oh) / 2
    oval = Image.new("L", (big, big), 0)
    ImageDraw.Draw(oval).ellipse((ox, oy, ox + ow, oy + oh), fill=255)
    paint(body, (255, 255, 255), oval)

    # The numeral. At small sizes it is set at final size with the font's
    # hinting and no smoothing, which keeps its strokes on whole pixels.
    crisp = n <= 32
    if not crisp:
        font = ImageFont.truetype(find_font(SERIF_BOLD), int(big * 0.42))
        glyph = Image.new("L", (big, big), 0)
        ImageDraw.Draw(glyph).text((big / 2, big / 2), NUMERAL, font=font,
                                   fill=255, anchor="mm")
        paint(body, (0, 0, 0), glyph)

    img.paste(body, (0, 0), ball)
    img.putalpha(ball)
    img = img.reduce(k)
    if crisp:
        font = ImageFont.truetype(find_font(SERIF_BOLD), round(n * 0.42))
        d = ImageDraw.Draw(img)
        d.fontmode = "1"
        d.text((n / 2, n / 2), NUMERAL, font=font, fill=(0, 0, 0, 255),
               anchor="mm")
    return img


def ico_bytes():
    n = 32
    art = draw_icon(n)
    px = art.load()
    index = []
    mask_bits = []
    for y in range(n):
        row_i, row_m = [], []
        for x in range(n):
            r, g, b, a = px[x, y]
            if a < 128:
                row_i.append(0)
                row_m.append(1)
                continue
            # Only the four neutral colours: the drawing is black and white,
            # and a coloured entry would show as a stray dot.
            best = min((0, 8, 7, 15), key=lambda i: sum(
                (p - q) ** 2 for p, q in zip(WINDOWS_16[i], (r, g, b))))
            row_i.append(best)
            row_m.append(0)
        index.append(row_i)
        mask_bits.append(row_m)

    xor_rows, and_rows = [], []
    for y in range(n - 1, -1, -1):  # bottom-up
        row = index[y]
        packed = bytes((row[x] << 4) | row[x + 1] for x in range(0, n, 2))
        xor_rows.append(packed + b"\0" * ((-len(packed)) % 4))
        bits = mask_bits[y]
        packed = bytes(
            sum(bits[x + i] << (7 - i) for i in range(8))
            for x in range(0, n, 8))
        and_rows.append(packed + b"\0" * ((-len(packed)) % 4))
    xor = b"".join(xor_rows)
    andm = b"".join(and_rows)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in WINDOWS_16)
    info = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 4, 0,
                       len(xor) + len(andm), 0, 0, 0, 0)
    image = info + palette + xor + andm
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", n, n, 16, 0, 1, 4, len(image), 6 + 16)
    return head + entry + image, art, index


# ---------------------------------------------------------------------------
# Previews

def preview_main_window(pictures, out):
    """The main window's picture box as the program composes it."""
    box = Image.new("RGB", (441, 385), (255, 255, 255))
    for name, (x, y, _, _) in (("ball_top", TOP_BOX),
                               ("ball_middle", MIDDLE_BOX),
                               ("ball_bottom", BOTTOM_BOX),
                               ("sign", SIGN_BOX)):
        box.paste(pictures[name], (x, y))
    d = ImageDraw.Draw(box)
    d.ellipse((172, 136, 277, 241), fill=(0, 0, 64), outline=(0, 0, 0))
    d.rectangle((184, 160, 184 + 81 - 1, 160 + 65 - 1), fill=(0, 0, 64))
    font = ImageFont.truetype(find_font(SANS), 11)
    lines = wrap("How the hell am i supposed to know?!", font, 77, d)
    line_h = 13
    top = 160 + (65 - line_h * len(lines)) / 2
    for i, line in enumerate(lines):
        d.text((184 + 81 / 2, top + i * line_h), line, font=font,
               fill=(255, 255, 255), anchor="ma")
    d.rectangle((328, 360, 328 + 105 - 1, 360 + 17 - 1), fill=(240, 240, 240))
    d.text((329, 362), "written by Tavrick", font=font, fill=(0, 0, 0))
    box.save(os.path.join(out, "main_window.png"))


def wrap(text, font, width, draw):
    lines, line = [], ""
    for word in text.split():
        trial = (line + " " + word).strip()
        if draw.textlength(trial, font=font) <= width or not line:
            line = trial
        else:
            lines.append(line)
            line = word
    lines.append(line)
    return lines


def preview_icons(art32, index32, pngs, out):
    scale = 4
    ico = Image.new("RGB", (32 * scale, 32 * scale), (255, 255, 255))
    px = ico.load()
    for y in range(32):
        for x in range(32):
            if art32.getpixel((x, y))[3] < 128:
                continue
            c = WINDOWS_16[index32[y][x]]
            for dy in range(scale):
                for dx in range(scale):
                    px[x * scale + dx, y * scale + dy] = c
    sheet_w = ico.width + sum(p.width for p in pngs.values()) + 20 * 6
    sheet = Image.new("RGB", (sheet_w, 276), (255, 255, 255))
    x = 20
    sheet.paste(ico, (x, 10))
    x += ico.width + 20
    for n in sorted(pngs):
        sheet.paste(pngs[n], (x, 10), pngs[n])
        x += n + 20
    sheet.save(os.path.join(out, "icons.png"))


# ---------------------------------------------------------------------------

def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.dirname(os.path.abspath(
        __file__))
    os.makedirs(out, exist_ok=True)
    preview = os.path.join(out, "preview")
    os.makedirs(preview, exist_ok=True)

    big = draw_ball_scene()
    scene = big.reduce(SS)
    # The sign starts as the scene's upper part; every box edge is a whole
    # pixel, so outside the title its pixels equal the slices' pixels.
    sign_big = big.crop(tuple(s(v) for v in SIGN_BOX))
    draw_title(sign_big)
    sign = sign_big.reduce(SS)
    pictures = {
        "sign": sign,
        "ball_top": scene.crop(TOP_BOX),
        "ball_middle": scene.crop(MIDDLE_BOX),
        "ball_bottom": scene.crop(BOTTOM_BOX),
    }
    decoded = {}
    for name, img in pictures.items():
        data = bmp_bytes(img)
        path = os.path.join(out, name + ".bmp")
        with open(path, "wb") as f:
            f.write(data)
        decoded[name] = Image.open(path).convert("RGB")
        decoded[name].save(os.path.join(preview, name + ".png"))

    for scale in SCALES:
        for name, img in scaled_pictures(big, scale).items():
            path = os.path.join(out, scale_name(name, scale) + ".bmp")
            with open(path, "wb") as f:
                f.write(bmp_bytes(img))

    ico, art32, index32 = ico_bytes()
    with open(os.path.join(out, "quorb.ico"), "wb") as f:
        f.write(ico)
    pngs = {}
    for n in (48, 64, 128, 256):
        pngs[n] = draw_icon(n)
        pngs[n].save(os.path.join(out, "quorb-%d.png" % n), optimize=True)

    preview_main_window(decoded, preview)
    preview_icons(art32, index32, pngs, preview)
    scene.save(os.path.join(preview, "scene.png"))


if __name__ == "__main__":
    main(sys.argv)
