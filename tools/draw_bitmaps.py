#!/usr/bin/env python3
"""Draws the kit's bitmaps, image strips and hand cursor from simple shapes.

Also the about box's pictures. Writes 24-bit BMP files and one .cur file into res/bitmaps/ and the
resource script res/bitmaps.rc that names them. Strips are square images
laid side by side; transparent pixels are magenta (0x800080), monochrome
strips are white pictures on black. Image 27 of every command strip is the
check mark that checked menu items show.

    python3 tools/draw_bitmaps.py          # rebuild everything in res/
"""

import os
import struct
import sys

MAGENTA = (128, 0, 128)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
COLOURS = [(60, 90, 130), (200, 80, 40), (40, 140, 60), (190, 150, 20),
           (140, 50, 150), (30, 130, 170), (170, 40, 60)]
CHECK_IMAGE = 27


def seg_dist2(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return qx * qx + qy * qy


def check(u, v):
    w = 0.09
    return (seg_dist2(u, v, 0.2, 0.5, 0.42, 0.72) < w * w
            or seg_dist2(u, v, 0.42, 0.72, 0.8, 0.28) < w * w)


# Shapes on the unit square (u right, v down); each says whether a point is
# inside. They leave a margin so neighbouring images never touch.
SHAPES = [
    lambda u, v: (u - .5) ** 2 + (v - .5) ** 2 < .36 ** 2,                                   # disc
    lambda u, v: .2 ** 2 < (u - .5) ** 2 + (v - .5) ** 2 < .38 ** 2,                          # ring
    lambda u, v: .18 < u < .82 and .18 < v < .82,                                            # square
    lambda u, v: .15 < u < .85 and .15 < v < .85 and not (.3 < u < .7 and .3 < v < .7),      # frame
    lambda u, v: .2 < v < .8 and abs(u - .5) < (v - .2) * .55,                               # triangle
    lambda u, v: abs(u - .5) + abs(v - .5) < .36,                                            # diamond
    lambda u, v: (abs(u - .5) < .1 and .15 < v < .85) or (abs(v - .5) < .1 and .15 < u < .85),  # plus
    lambda u, v: (abs(u - v) < .12 or abs(u + v - 1) < .12) and .15 < u < .85,               # cross
    lambda u, v: .15 < u < .85 and any(abs(v - c) < .07 for c in (.3, .5, .7)),              # bars
    lambda u, v: (u - .5) ** 2 + (v - .35) ** 2 < .36 ** 2 and v > .35,                     # half disc
    lambda u, v: (abs(v - .5) < .1 and .15 < u < .6) or (.55 < u < .85 and abs(v - .5) < (.85 - u)),  # arrow
    lambda u, v: (.25 < u < .75 and .45 < v < .82) or (v > .18 and v < .47 and abs(u - .5) < (v - .18) * 1.1),  # house
]


def _disc(u, v, r=.4):
    return (u - .5) ** 2 + (v - .5) ** 2 < r * r


def _exclamation(u, v, top=.22, bottom=.6, dot=.73):
    return (abs(u - .5) < .06 and top < v < bottom) or (u - .5) ** 2 + (v - dot) ** 2 < .065 ** 2


def _question(u, v):
    ring = .11 ** 2 < (u - .5) ** 2 + (v - .37) ** 2 < .2 ** 2 and not (u < .5 and v > .37)
    stem = abs(u - .5) < .055 and .5 < v < .63
    return ring or stem or (u - .5) ** 2 + (v - .75) ** 2 < .06 ** 2


def _triangle(u, v):
    return .12 < v < .86 and abs(u - .5) < (v - .12) * .6


# The message-box and notice images of the command strips, the same at
# every size: (shape, colour, inner mark drawn white on it, or None).
NOTICE_IMAGES = {
    2: (_disc, (30, 110, 200), _exclamation),                              # information
    28: (_disc, (40, 120, 190), _question),                                # question
    29: (_disc, (200, 40, 40), lambda u, v: SHAPES[7](u * 1.25 - .125, v * 1.25 - .125)),  # stop
    30: (_triangle, (230, 180, 20), lambda u, v: _exclamation(u, v, .38, .66, .76)),       # warning
}


def notice_pixels(index, size, mono):
    shape, colour, mark = NOTICE_IMAGES[index]
    back = BLACK if mono else MAGENTA
    ink = WHITE if mono else colour
    inner = BLACK if mono else (WHITE if index != 30 else (20, 20, 20))
    rows = []
    for y in range(size):
        v = (y + .5) / size
        row = []
        for x in range(size):
            u = (x + .5) / size
            row.append((inner if mark(u, v) else ink) if shape(u, v) else back)
        rows.append(row)
    return rows


def image_pixels(index, size, mono, with_check):
    """One square image as rows of (r, g, b), top row first."""
    if with_check and index in NOTICE_IMAGES:
        return notice_pixels(index, size, mono)
    shape = check if (with_check and index == CHECK_IMAGE) else SHAPES[index % len(SHAPES)]
    ink = WHITE if mono else COLOURS[(index // len(SHAPES) + index) % len(COLOURS)]
    back = BLACK if mono else MAGENTA
    rows = []
    for y in range(size):
        v = (y + .5) / size
        rows.append([ink if shape((x + .5) / size, v) else back for x in range(size)])
    return rows


def strip(count, size, mono=False, with_check=False, first=0):
    rows = [[] for _ in range(size)]
    for i in range(count):
        img = image_pixels(first + i, size, mono, with_check)
        for y in range(size):
            rows[y].extend(img[y])
    return rows


def picture(width, height, colour, mono=False):
    """A plain picture: a framed band with a dot, on the transparent colour."""
    back = BLACK if mono else MAGENTA
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            edge = x == 0 or y == 0 or x == width - 1 or y == height - 1
            dot = (x - height / 2.0) ** 2 + (y - height / 2.0) ** 2 < (height / 3.0) ** 2
            row.append(colour if edge or dot else back)
        rows.append(row)
    return rows


def check_marks(size):
    """Two check-box images: empty box, checked box (white inside)."""
    rows = [[] for _ in range(size)]
    for checked in (False, True):
        for y in range(size):
            for x in range(size):
                u, v = (x + .5) / size, (y + .5) / size
                border = x in (1, size - 2) and 1 <= y <= size - 2 or y in (1, size - 2) and 1 <= x <= size - 2
                if border:
                    p = (90, 90, 90)
                elif 1 < x < size - 2 and 1 < y < size - 2:
                    p = (60, 90, 130) if checked and check(u, v) else WHITE
                else:
                    p = MAGENTA
                rows[y].append(p)
    return rows


TRI_UP = lambda u, v: .25 < v < .75 and abs(u - .5) < (v - .25) * .9
TRI_DOWN = lambda u, v: .25 < v < .75 and abs(u - .5) < (.75 - v) * .9
TRI_RIGHT = lambda u, v: .25 < u < .75 and abs(v - .5) < (.75 - u) * .9
TRI_LEFT = lambda u, v: .25 < u < .75 and abs(v - .5) < (u - .25) * .9


def cells(width, height, shapes, mono=False, colour=None):
    """One image per shape, each width x height, side by side."""
    ink_back = (WHITE, BLACK) if mono else (colour or COLOURS[0], MAGENTA)
    rows = []
    for y in range(height):
        row = []
        v = (y + .5) / height
        for shape in shapes:
            for x in range(width):
                row.append(ink_back[0] if shape((x + .5) / width, v) else ink_back[1])
        rows.append(row)
    return rows


def flags(count, size):
    rows = [[] for _ in range(size)]
    for i in range(count):
        stripes = [COLOURS[(i + k) % len(COLOURS)] for k in range(3)]
        for y in range(size):
            for x in range(size):
                inside = 1 <= x < size - 1 and 3 <= y < size - 3
                rows[y].append(stripes[min(2, (y - 3) * 3 // (size - 6))] if inside else MAGENTA)
    return rows


def check_boxes(size):
    """Nine cells: unchecked, checked, indeterminate, in three looks (the
    last two disabled and enabled)."""
    rows = [[] for _ in range(size)]
    looks = [((120, 120, 120), WHITE, (60, 90, 130)), ((170, 170, 170), (240, 240, 240), (150, 150, 150)),
             ((90, 90, 90), WHITE, (60, 90, 130))]
    for frame, inside, mark in looks:
        for state in range(3):
            for y in range(size):
                for x in range(size):
                    u, v = (x + .5) / size, (y + .5) / size
                    border = (x in (1, size - 2) and 1 <= y <= size - 2) or (y in (1, size - 2) and 1 <= x <= size - 2)
                    if border:
                        p = frame
                    elif 1 < x < size - 2 and 1 < y < size - 2:
                        on = (state == 1 and check(u, v)) or (state == 2 and .3 < u < .7 and .3 < v < .7)
                        p = mark if on else inside
                    else:
                        p = MAGENTA
                    rows[y].append(p)
    return rows


def about_picture(size):
    """The program's picture: an address card with a person and text lines
    on a blue tile, opaque."""
    tile, card, line, head = (60, 90, 130), WHITE, (170, 185, 205), (200, 80, 40)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = x / float(size), y / float(size)
            p = tile
            if .14 < u < .86 and .24 < v < .76:
                p = card
                if (u - .32) ** 2 + (v - .40) ** 2 < .075 ** 2:
                    p = head
                elif (u - .32) ** 2 + (v - .62) ** 2 < .13 ** 2 and v < .68:
                    p = head
                elif .48 < u < .80 and any(abs(v - t) < .022 for t in (.38, .48, .58)):
                    p = line
            if .18 < u < .82 and .76 <= v < .79:
                p = (40, 60, 90)
            row.append(p)
        rows.append(row)
    return rows


def maker_logo(width, height):
    """The maker's logo: a round mark and word-like bars on the transparent
    colour."""
    mark, bars = (30, 130, 170), (60, 90, 130)
    rows = []
    r = height / 2.0
    for y in range(height):
        row = []
        for x in range(width):
            d2 = (x - r) ** 2 + (y - r) ** 2
            p = MAGENTA
            if d2 < (r - 1) ** 2 and not (d2 < (r * .45) ** 2 and x > r):
                p = mark
            elif height + 4 <= x < width - 2 and abs(y - r) < height * .16:
                p = bars
            elif height + 4 <= x < height + 4 + (width - height) // 3 and r + height * .24 < y < r + height * .36:
                p = (200, 80, 40)
            row.append(p)
        rows.append(row)
    return rows


def write_bmp(path, rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        pixels += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def write_hand_cursor(path):
    """32 x 32 monochrome cursor: a pointing finger, hot spot at its tip."""
    size = 32

    def inside(x, y):
        finger = 11 <= x <= 15 and 1 <= y <= 16
        palm = 6 <= x <= 24 and 14 <= y <= 28 and not (x <= 8 and y <= 16)
        return finger or palm

    def outline(x, y):
        return inside(x, y) and any(not inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    xor_rows, and_rows = [], []
    for y in range(size):
        xr, ar = 0, 0
        for x in range(size):
            bit = 1 << (31 - x)
            if inside(x, y):
                if not outline(x, y):
                    xr |= bit  # white inside, black outline
            else:
                ar |= bit  # transparent
        xor_rows.append(xr)
        and_rows.append(ar)
    body = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    body += bytes((0, 0, 0, 0, 255, 255, 255, 0))
    for r in reversed(xor_rows):
        body += struct.pack(">I", r)
    for r in reversed(and_rows):
        body += struct.pack(">I", r)
    head = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", size, size, 2, 0, 13, 1, len(body), 22)
    with open(path, "wb") as f:
        f.write(head + body)


# id, file name, what the kit reads it as, how to draw it
BITMAPS = [
    (24578, "picture_117x13.bmp", "117 x 13 picture", lambda: picture(117, 13, (60, 90, 130))),
    (24577, "checkmarks_16.bmp", "check marks, 2 images of 16", lambda: check_marks(16)),
    (24614, "symbols6_16.bmp", "6 images of 16", lambda: strip(6, 16)),
    (24634, "symbols_small_16.bmp", "small symbol strip, 42 images of 16", lambda: strip(42, 16)),
    (137, "symbols_16.bmp", "symbol strip, 42 images of 16", lambda: strip(42, 16)),
    (138, "symbols_32.bmp", "symbol strip, 42 images of 32", lambda: strip(42, 32)),
    (139, "symbols_48.bmp", "symbol strip, 42 images of 48", lambda: strip(42, 48)),
    (24701, "symbols_large_32.bmp", "large symbol strip, 42 images of 32", lambda: strip(42, 32)),
    (24605, "commands_16.bmp", "command strip, 84 images of 16", lambda: strip(84, 16, with_check=True)),
    (24576, "commands_24.bmp", "command strip, 84 images of 24", lambda: strip(84, 24, with_check=True)),
    (24624, "commands_18.bmp", "command strip, 84 images of 18", lambda: strip(84, 18, with_check=True)),
    (24664, "commands_22.bmp", "command strip, 84 images of 22", lambda: strip(84, 22, with_check=True)),
    (24633, "tiles64_32.bmp", "64 images of 32", lambda: strip(64, 32)),
    (24607, "options49_32.bmp", "49 images of 32", lambda: strip(49, 32)),
    (24700, "options49_flat_32.bmp", "49 images of 32 (flat theme)", lambda: strip(49, 32)),
    (24615, "banner_120x25.bmp", "120 x 25 banner", lambda: picture(120, 25, (150, 120, 100))),
    # Command strips of 32-pixel images, each two bitmaps joined side by side.
    (24697, "cmd_colour_a_32.bmp", "coloured command strip, first 64", lambda: strip(64, 32, with_check=True)),
    (24699, "cmd_colour_b_32.bmp", "coloured command strip, second 64", lambda: strip(64, 32, first=64)),
    (24696, "cmd_mono_a_32.bmp", "monochrome command strip, first 64", lambda: strip(64, 32, mono=True, with_check=True)),
    (24698, "cmd_mono_b_32.bmp", "monochrome command strip, second 64", lambda: strip(64, 32, mono=True, first=64)),
    (24676, "cmd_classic_a_32.bmp", "classic coloured command strip, first 64", lambda: strip(64, 32, with_check=True)),
    (24693, "cmd_classic_b_32.bmp", "classic coloured command strip, last 17", lambda: strip(17, 32, first=64)),
    (24671, "cmd_classic_mono_a_32.bmp", "classic monochrome command strip, first 64", lambda: strip(64, 32, mono=True, with_check=True)),
    (24692, "cmd_classic_mono_b_32.bmp", "classic monochrome command strip, last 17", lambda: strip(17, 32, mono=True, first=64)),
    (24579, "menu_arrows_10.bmp", "button-bar arrows up, down, right, 3 images of 10", lambda: cells(10, 10, [TRI_UP, TRI_DOWN, TRI_RIGHT])),
    (24581, "language_32.bmp", "language picture, 32 x 32", lambda: cells(32, 32, [SHAPES[1]], colour=(170, 110, 40))),
    (24583, "date_32.bmp", "date-format picture, 32 x 32", lambda: cells(32, 32, [SHAPES[3]], colour=(60, 90, 130))),
    (24584, "flags_16.bmp", "language flags, 18 images of 16", lambda: flags(18, 16)),
    (24660, "help_toggle_16.bmp", "help pane toggle, 2 images of 16", lambda: cells(16, 16, [TRI_RIGHT, TRI_LEFT])),
    (24675, "dropdown_arrows_16x8.bmp", "drop-down arrows, 2 images of 16 x 8, white on black", lambda: cells(16, 8, [TRI_DOWN, TRI_DOWN], mono=True)),
    (24691, "arrows_32.bmp", "left and right arrows, 2 images of 32, white on black", lambda: cells(32, 32, [TRI_LEFT, TRI_RIGHT], mono=True)),
    (24694, "checkbox_16.bmp", "check-box cells, 9 images of 16", lambda: check_boxes(16)),
    (24695, "inline_icons_32.bmp", "inline icon strip, 42 images of 32, white on black", lambda: strip(42, 32, mono=True)),
    (24710, "rating_32.bmp", "rating images, 5 of 32", lambda: strip(5, 32)),
    (133, "about_112.bmp", "about-box picture, 112 x 112", lambda: about_picture(112)),
    (24613, "maker_logo_120x28.bmp", "maker's logo, 120 x 28", lambda: maker_logo(120, 28)),
]
HAND_CURSOR = 24597


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "res", "bitmaps")
    os.makedirs(out, exist_ok=True)
    lines = ["// Kit bitmaps, image strips and the hand cursor; drawn by tools/draw_bitmaps.py.", ""]
    for rid, name, what, draw in BITMAPS:
        write_bmp(os.path.join(out, name), draw())
        lines.append('%-6d BITMAP "bitmaps/%s"  // %s' % (rid, name, what))
    write_hand_cursor(os.path.join(out, "hand.cur"))
    lines.append('%-6d CURSOR "bitmaps/hand.cur"  // hand cursor' % HAND_CURSOR)
    with open(os.path.join(root, "res", "bitmaps.rc"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
