#!/usr/bin/env python3
"""Draws the kit's bitmaps, image strips and hand cursor from simple shapes.

Also the about box's pictures. Writes 24-bit BMP files and one .cur file into res/bitmaps/ and the
resource script res/bitmaps.rc that names them. Strips are square images
laid side by side; transparent pixels are magenta (0x800080), monochrome
strips are white pictures on black. Command strips show what each command
does (image 27 is the check mark that checked menu items show); the other
strips hold plain shapes.

    python3 tools/draw_bitmaps.py          # rebuild everything in res/
"""

import math
import os
import re
import struct
import sys

MAGENTA = (128, 0, 128)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
COLOURS = [(60, 90, 130), (200, 80, 40), (40, 140, 60), (190, 150, 20),
           (140, 50, 150), (30, 130, 170), (170, 40, 60)]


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


# Building blocks of the command pictures, on the unit square (u right, v
# down). Each returns a test of whether a point is inside.
def circ(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 < r * r


def ring(cx, cy, r0, r1):
    return lambda u, v: r0 * r0 < (u - cx) ** 2 + (v - cy) ** 2 < r1 * r1


def box(x0, y0, x1, y1):
    return lambda u, v: x0 < u < x1 and y0 < v < y1


def frame(x0, y0, x1, y1, w):
    return minus(box(x0, y0, x1, y1), box(x0 + w, y0 + w, x1 - w, y1 - w))


def seg(ax, ay, bx, by, w):
    return lambda u, v: seg_dist2(u, v, ax, ay, bx, by) < (w / 2.0) ** 2


def poly(*points):
    def inside(u, v):
        n, hit = len(points), False
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > v) != (by > v) and u < ax + (v - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def arc(cx, cy, r, w, a0, a1):
    """A stroke along the circle from angle a0 to a1 (degrees, 0 = right,
    counted against the clock as seen on screen)."""
    def inside(u, v):
        d = math.hypot(u - cx, v - cy)
        if abs(d - r) >= w / 2.0:
            return False
        a = math.degrees(math.atan2(cy - v, u - cx)) % 360
        return (a - a0) % 360 <= (a1 - a0) % 360
    return inside


def union(*parts):
    return lambda u, v: any(p(u, v) for p in parts)


def minus(shape, *holes):
    return lambda u, v: shape(u, v) and not any(h(u, v) for h in holes)


def _disc(u, v, r=.4):
    return (u - .5) ** 2 + (v - .5) ** 2 < r * r


def _exclamation(u, v, top=.22, bottom=.6, dot=.73):
    return (abs(u - .5) < .06 and top < v < bottom) or (u - .5) ** 2 + (v - dot) ** 2 < .065 ** 2


def _info(u, v):
    return (u - .5) ** 2 + (v - .29) ** 2 < .075 ** 2 or (abs(u - .5) < .065 and .41 < v < .76)


def _question(u, v):
    ring = .11 ** 2 < (u - .5) ** 2 + (v - .37) ** 2 < .2 ** 2 and not (u < .5 and v > .37)
    stem = abs(u - .5) < .055 and .5 < v < .63
    return ring or stem or (u - .5) ** 2 + (v - .75) ** 2 < .06 ** 2


def _triangle(u, v):
    return .12 < v < .86 and abs(u - .5) < (v - .12) * .6


def _person(cx, top, scale=1.0):
    """Head and shoulders, the head's top at top."""
    r = .16 * scale
    head = circ(cx, top + r, r)
    body = lambda u, v: v < top + .74 * scale and (u - cx) ** 2 + (v - top - .86 * scale) ** 2 < (.34 * scale) ** 2
    return union(head, minus(body, circ(cx, top + r, r + .05 * scale)))


def _gear(u, v):
    d = math.hypot(u - .5, v - .5)
    a = math.degrees(math.atan2(v - .5, u - .5)) % 45
    tooth = d < .43 and (a < 11 or a > 34)
    return (d < .31 or tooth) and d > .13


def _arrow_left(u, v):
    return poly((.1, .5), (.46, .16), (.46, .37), (.88, .37), (.88, .63), (.46, .63), (.46, .84))(u, v)


def _tray(u, v):
    return union(box(.1, .62, .2, .9), box(.8, .62, .9, .9), box(.1, .8, .9, .9))(u, v)


_ARROW_DOWN = poly((.5, .66), (.22, .4), (.4, .4), (.4, .08), (.6, .08), (.6, .4), (.78, .4))
_ARROW_UP = poly((.5, .08), (.22, .34), (.4, .34), (.4, .68), (.6, .68), (.6, .34), (.78, .34))
_SHEET = poly((.2, .08), (.62, .08), (.82, .28), (.82, .92), (.2, .92))
_LINES = lambda x0, x1, ys, w=.06: union(*[box(x0, y - w / 2, x1, y + w / 2) for y in ys])

# What each command picture shows: image index -> (shape, colour, inner mark
# drawn white on the coloured picture and cut out of the monochrome one, or
# None). The indices are those the command-image tables give the commands;
# images not listed here keep a plain shape.
COMMAND_IMAGES = {
    0: (_arrow_left, (60, 90, 130), None),                                       # back (classic look)
    2: (circ(.5, .5, .42), (30, 110, 200), _info),                               # information
    3: (union(seg(.22, .22, .78, .78, .14), seg(.22, .78, .78, .22, .14)), (170, 40, 60), None),  # close
    4: (union(frame(.32, .14, .86, .62, .09), frame(.14, .38, .68, .86, .09)), (60, 90, 130), None),  # restore
    5: (box(.16, .7, .84, .84), (60, 90, 130), None),                            # minimise
    6: (union(minus(box(.12, .18, .88, .88), box(.2, .4, .8, .8)), box(.28, .08, .36, .26), box(.64, .08, .72, .26),
              box(.28, .48, .42, .6), box(.58, .48, .72, .6), box(.28, .66, .42, .76)), (200, 80, 40), None),  # appointment
    7: (union(minus(_person(.4, .1, .95), circ(.76, .72, .26)), seg(.76, .54, .76, .9, .12), seg(.58, .72, .94, .72, .12)),
        (40, 140, 60), None),                                                    # new contact
    9: (union(box(.26, .1, .74, .34), minus(box(.08, .36, .92, .7), box(.22, .56, .78, .62)), box(.26, .62, .74, .9)),
        (60, 90, 130), _LINES(.34, .66, (.72, .81), .045)),                      # print
    10: (union(minus(frame(.12, .08, .6, .66, .08), box(.36, .32, .9, .92)), frame(.38, .34, .86, .92, .08)),
         (60, 90, 130), None),                                                   # copy
    11: (poly((.5, .1), (.92, .5), (.8, .5), (.8, .88), (.2, .88), (.2, .5), (.08, .5)), (200, 80, 40),
         box(.42, .6, .58, .88)),                                                # home
    12: (union(minus(box(.16, .16, .84, .92), box(.26, .28, .74, .84)), box(.34, .08, .66, .26), _LINES(.34, .66, (.45, .58, .71))),
         (190, 150, 20), None),                                                  # paste
    13: (union(ring(.42, .42, .19, .31), seg(.62, .62, .88, .88, .15)), (60, 90, 130), None),  # search
    14: (union(*[circ(.18, y, .07) for y in (.26, .5, .74)] + [_LINES(.34, .88, (.26, .5, .74), .1)]),
         (60, 90, 130), None),                                                   # list
    15: (union(poly((.12, .88), (.18, .64), (.64, .18), (.82, .36), (.36, .82)), seg(.68, .14, .86, .32, .06)),
         (190, 150, 20), None),                                                  # edit
    17: (union(box(.14, .18, .86, .27), box(.38, .1, .62, .2), poly((.22, .31), (.78, .31), (.72, .9), (.28, .9))),
         (170, 40, 60), union(box(.36, .4, .42, .8), box(.58, .4, .64, .8))),  # delete
    18: (_SHEET, (60, 90, 130), union(_LINES(.3, .72, (.4, .54, .68, .8)), poly((.62, .08), (.62, .28), (.82, .28)))),  # details
    19: (_gear, (90, 100, 115), None),                                           # settings
    20: (_SHEET, (170, 40, 60), union(poly((.62, .08), (.62, .28), (.82, .28)), box(.28, .5, .74, .7))),  # PDF
    21: (union(_LINES(.12, .88, (.26, .5, .74), .07), circ(.34, .26, .11), circ(.66, .5, .11), circ(.42, .74, .11)),
         (140, 50, 150), None),                                                  # customise
    25: (_arrow_left, (60, 90, 130), None),                                      # back
    26: (union(arc(.5, .5, .3, .12, 110, 380), poly((.34, .06), (.5, .2), (.34, .36))), (40, 140, 60), None),  # update
    27: (check, (60, 90, 130), None),                                            # check mark
    28: (circ(.5, .5, .42), (40, 120, 190), _question),                         # question
    29: (circ(.5, .5, .42), (200, 40, 40), lambda u, v: SHAPES[7](u * 1.25 - .125, v * 1.25 - .125)),  # stop
    30: (_triangle, (230, 180, 20), lambda u, v: _exclamation(u, v, .38, .66, .76)),  # warning
    32: (union(arc(.5, .54, .3, .12, 120, 420), seg(.5, .1, .5, .5, .12)), (170, 40, 60), None),  # exit
    36: (union(poly((.06, .22), (.47, .3), (.47, .86), (.06, .78)), poly((.94, .22), (.53, .3), (.53, .86), (.94, .78))),
         (30, 130, 170), union(seg(.14, .4, .4, .45, .04), seg(.14, .54, .4, .59, .04), seg(.6, .45, .86, .4, .04),
                               seg(.6, .59, .86, .54, .04))),                   # manual
    39: (box(.1, .16, .9, .84), (40, 140, 60),
         union(*[box(x0, y0, x0 + .22, y0 + .14) for x0 in (.16, .42, .66) for y0 in (.24, .46, .66)])),  # CSV table
    41: (union(frame(.14, .08, .86, .92, .06), *[box(x0, y0, x0 + .24, y0 + .16) for x0 in (.24, .52) for y0 in (.18, .42, .66)]),
         (140, 50, 150), None),                                                  # label sheet
    42: (poly((.08, .3), (.62, .3), (.92, .5), (.62, .7), (.08, .7)), (140, 50, 150), circ(.66, .5, .07)),  # labels
    43: (_person(.5, .1), (60, 90, 130), None),                                  # contacts
    44: (union(arc(.66, .34, .42, .15, 180, 270), circ(.25, .36, .12), circ(.64, .76, .12)), (40, 140, 60), None),  # call
    45: (union(minus(_person(.34, .14, .85), circ(.66, .28, .2), box(.5, .5, 1, 1)), _person(.64, .18, .85)),
         (60, 90, 130), None),                                                   # groups
    46: (union(minus(frame(.44, .12, .9, .88, .09), box(.4, .38, .52, .62)),
               poly((.1, .42), (.42, .42), (.42, .28), (.64, .5), (.42, .72), (.42, .58), (.1, .58))), (200, 80, 40), None),  # take over
    47: (union(_tray, _ARROW_DOWN), (30, 130, 170), None),                      # restore, import
    48: (union(_tray, _ARROW_UP), (40, 140, 60), None),                         # backup
    49: (union(box(.12, .1, .7, .9), box(.72, .16, .88, .3), box(.72, .43, .88, .57), box(.72, .7, .88, .84)),
         (190, 150, 20), _LINES(.22, .6, (.3, .44, .58))),                      # register
    51: (union(frame(.06, .24, .94, .76, .08), poly((.18, .68), (.4, .4), (.55, .58), (.66, .46), (.84, .68))), (60, 90, 130), None),  # landscape
    52: (union(circ(.34, .6, .17), circ(.55, .45, .22), circ(.74, .6, .15), box(.34, .6, .74, .77)), (30, 130, 170), None),  # cloud
}


def _bust(cx, head_y, r):
    """A head and the shoulders under it, with a gap between them."""
    head = circ(cx, head_y, r)
    top = head_y + r * 1.5
    shoulders = lambda u, v: top < v < top + r * 2.2 and (u - cx) ** 2 + (v - top - r * 2.2) ** 2 < (r * 2.2) ** 2
    return union(head, shoulders)


# A desk telephone: the handset lying on the body, keys on its face.
_PHONE = union(arc(.5, .66, .38, .15, 28, 152), box(.08, .4, .32, .53), box(.68, .4, .92, .53),
               poly((.36, .52), (.64, .52), (.88, .9), (.12, .9)))
_PHONE_KEYS = union(*[box(x - .045, y - .04, x + .045, y + .04) for x in (.37, .5, .63) for y in (.66, .8)])


def telephone(size, colour, back):
    """The phone and mail block of the contact card: a telephone."""
    return render(lambda u, v: (2 if _PHONE_KEYS(u, v) else 1) if _PHONE(u, v) else 0, size, size,
                  colour, back, False, back)


def notice_pixels(index, size, mono):
    shape, colour, mark = COMMAND_IMAGES[index]
    return render(lambda u, v: (2 if mark and mark(u, v) else 1) if shape(u, v) else 0, size, size,
                  WHITE if mono else colour, BLACK if mono else WHITE, mono)


def render(kind, width, height, ink, inner, mono, back=None):
    """Samples kind (0 background, 1 ink, 2 inner mark) 4 x 4 times per pixel.
    Monochrome pictures get grey edges, which the themed loaders blend into
    the bar colour; coloured ones stay sharp, since their background is the
    transparent key."""
    if back is None:
        back = BLACK if mono else MAGENTA
    steps = [(i + .5) / 4 for i in range(4)]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            counts = [0, 0, 0]
            for sy in steps:
                for sx in steps:
                    counts[kind((x + sx) / width, (y + sy) / height)] += 1
            if mono:
                level = 255 * counts[1] // 16
                row.append((level, level, level))
            else:
                best = max(range(3), key=lambda k: counts[k])
                row.append((back, ink, inner)[best])
        rows.append(row)
    return rows


_IMAGE_CACHE = {}


def image_pixels(index, size, mono, commands):
    """One square image as rows of (r, g, b), top row first."""
    key = (index, size, mono, commands)
    if key not in _IMAGE_CACHE:
        _IMAGE_CACHE[key] = _image_pixels(index, size, mono, commands)
    return _IMAGE_CACHE[key]


def _image_pixels(index, size, mono, commands):
    if commands and index in COMMAND_IMAGES:
        return notice_pixels(index, size, mono)
    shape = SHAPES[index % len(SHAPES)]
    ink = WHITE if mono else COLOURS[(index // len(SHAPES) + index) % len(COLOURS)]
    back = BLACK if mono else MAGENTA
    rows = []
    for y in range(size):
        v = (y + .5) / size
        rows.append([ink if shape((x + .5) / size, v) else back for x in range(size)])
    return rows


def strip(count, size, mono=False, commands=False, first=0):
    rows = [[] for _ in range(size)]
    for i in range(count):
        img = image_pixels(first + i, size, mono, commands)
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


def cells(width, height, shapes, mono=False, colour=None, back=None):
    """One image per shape, each width x height, side by side."""
    ink_back = (WHITE, BLACK) if mono else (colour or COLOURS[0], back or MAGENTA)
    rows = []
    for y in range(height):
        row = []
        v = (y + .5) / height
        for shape in shapes:
            for x in range(width):
                row.append(ink_back[0] if shape((x + .5) / width, v) else ink_back[1])
        rows.append(row)
    return rows


def _bands(colours, vertical=False, weights=None):
    weights = weights or [1] * len(colours)
    total = float(sum(weights))

    def colour(u, v):
        t, edge = (u if vertical else v), 0.0
        for c, w in zip(colours, weights):
            edge += w / total
            if t < edge:
                return c
        return colours[-1]
    return colour


def _union_flag(u, v):
    blue, red = (1, 33, 105), (200, 16, 46)
    dx, dy = abs(u - .5), abs(v - .5)
    if dx < .08 or dy < .12:
        return red
    if dx < .16 or dy < .22:
        return WHITE
    on_diagonal = abs(dx * .6 - dy) < .07
    return WHITE if on_diagonal else blue


# The flags of the languages in index order (German, Dutch, English, French,
# Spanish, Italian, Polish); further images are plain grey flags.
FLAG_COLOURS = [
    _bands([(0, 0, 0), (221, 0, 0), (255, 206, 0)]),
    _bands([(174, 28, 40), WHITE, (33, 70, 139)]),
    _union_flag,
    _bands([(0, 35, 149), WHITE, (237, 41, 57)], vertical=True),
    _bands([(170, 21, 27), (241, 191, 0), (170, 21, 27)], weights=[1, 2, 1]),
    _bands([(0, 146, 70), WHITE, (206, 43, 55)], vertical=True),
    _bands([WHITE, (220, 20, 60)]),
]


def flags(count, size):
    """Flags of 3:2 with a thin dark border, centred on the transparent
    colour."""
    rows = [[] for _ in range(size)]
    top = (size - size * 2 // 3) // 2
    bottom = top + size * 2 // 3
    for i in range(count):
        colour = FLAG_COLOURS[i] if i < len(FLAG_COLOURS) else (lambda u, v: (200, 200, 200))
        for y in range(size):
            for x in range(size):
                if not (0 <= x < size and top <= y < bottom):
                    rows[y].append(MAGENTA)
                elif x in (0, size - 1) or y in (top, bottom - 1):
                    rows[y].append((90, 90, 90))
                else:
                    u = (x - .5) / (size - 2.0)
                    v = (y - top - .5) / (bottom - top - 2.0)
                    rows[y].append(colour(u, v))
    return rows


def globe(size, colour):
    """The language picture: a globe of meridians and parallels."""
    shape = union(ring(.5, .5, .36, .44),
                  lambda u, v: .36 ** 2 > (u - .5) ** 2 + (v - .5) ** 2 and
                  (abs(u - .5) < .04 or abs(v - .5) < .04 or abs(v - .3) < .03 or abs(v - .7) < .03 or
                   abs(((u - .5) / .2) ** 2 + ((v - .5) / .4) ** 2 - 1) < .2))
    return render(lambda u, v: 1 if shape(u, v) else 0, size, size, colour, WHITE, False)


def calendar(size, colour):
    """The date-format picture: a calendar sheet."""
    shape, _, _ = COMMAND_IMAGES[6]
    return render(lambda u, v: 1 if shape(u, v) else 0, size, size, colour, WHITE, False)


# The settings page's tiles: each tile's command picture index, or None for
# the globe of the language settings. Their places in the strip come from
# app/settingstiles.h; places not named there stay plain.
SETTINGS_TILE_PICTURES = {
    "CLOUD": 52, "BASIC_SETTINGS": 19, "CONTACT_GROUPS": 45, "CUSTOMIZE_VIEW": 21, "PRINT_OPTIONS": 9,
    "IMPORT_CONTACTS": 47, "INTERNET_UPDATE": 26, "CUSTOMIZE_HOME": 11, "TAKE_OVER_DATA": 46, "LANGUAGE": None,
    "BACKUP_OR_RESTORE": 48, "MANUAL": 36,
}


def read_settings_tile_places():
    """Tile image index -> picture index, from the page's table of places."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(root, "app", "settingstiles.h")) as f:
        places = {name: int(value) for name, value in re.findall(r"TILE_IMAGE_(\w+) = (\d+)", f.read())}
    if set(places) != set(SETTINGS_TILE_PICTURES):
        raise SystemExit("app/settingstiles.h and SETTINGS_TILE_PICTURES name different tiles")
    return {places[name]: picture for name, picture in SETTINGS_TILE_PICTURES.items()}


SETTINGS_TILES = read_settings_tile_places()


def settings_tiles(count, size):
    """The tile pictures of the settings page, coloured on the key colour."""
    rows = [[] for _ in range(size)]
    for i in range(count):
        command = SETTINGS_TILES.get(i, -1)
        if command is None:
            img = globe(size, (30, 110, 170))
        elif command >= 0:
            img = notice_pixels(command, size, False)
        else:
            img = image_pixels(i, size, False, False)
        for y in range(size):
            rows[y].extend(img[y])
    return rows


def command_picture(index, size):
    """A dialog's picture: one command image drawn large on white."""
    shape, colour, _ = COMMAND_IMAGES[index]
    return render(lambda u, v: 1 if shape(u, v) else 0, size, size, colour, WHITE, False)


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
    (24605, "commands_16.bmp", "command strip, 84 images of 16", lambda: strip(84, 16, commands=True)),
    (24576, "commands_24.bmp", "command strip, 84 images of 24", lambda: strip(84, 24, commands=True)),
    (24624, "commands_18.bmp", "command strip, 84 images of 18", lambda: strip(84, 18, commands=True)),
    (24664, "commands_22.bmp", "command strip, 84 images of 22", lambda: strip(84, 22, commands=True)),
    (24633, "tiles64_32.bmp", "64 images of 32", lambda: strip(64, 32)),
    (24607, "options49_32.bmp", "49 images of 32", lambda: strip(49, 32)),
    (24700, "options49_flat_32.bmp", "49 images of 32 (flat theme)", lambda: strip(49, 32)),
    (24615, "banner_120x25.bmp", "120 x 25 banner", lambda: picture(120, 25, (150, 120, 100))),
    # Command strips of 32-pixel images, each two bitmaps joined side by side.
    (24697, "cmd_colour_a_32.bmp", "coloured command strip, first 64", lambda: strip(64, 32, commands=True)),
    (24699, "cmd_colour_b_32.bmp", "coloured command strip, second 64", lambda: strip(64, 32, first=64)),
    (24696, "cmd_mono_a_32.bmp", "monochrome command strip, first 64", lambda: strip(64, 32, mono=True, commands=True)),
    (24698, "cmd_mono_b_32.bmp", "monochrome command strip, second 64", lambda: strip(64, 32, mono=True, first=64)),
    (24676, "cmd_classic_a_32.bmp", "classic coloured command strip, first 64", lambda: strip(64, 32, commands=True)),
    (24693, "cmd_classic_b_32.bmp", "classic coloured command strip, last 17", lambda: strip(17, 32, first=64)),
    (24671, "cmd_classic_mono_a_32.bmp", "classic monochrome command strip, first 64", lambda: strip(64, 32, mono=True, commands=True)),
    (24692, "cmd_classic_mono_b_32.bmp", "classic monochrome command strip, last 17", lambda: strip(17, 32, mono=True, first=64)),
    (24579, "menu_arrows_10.bmp", "button-bar arrows up, down, right, 3 images of 10", lambda: cells(10, 10, [TRI_UP, TRI_DOWN, TRI_RIGHT])),
    (24581, "language_32.bmp", "language picture, 32 x 32", lambda: globe(32, (30, 110, 170))),
    (24583, "date_32.bmp", "date-format picture, 32 x 32", lambda: calendar(32, (60, 90, 130))),
    (24584, "flags_16.bmp", "language flags, 18 images of 16", lambda: flags(18, 16)),
    (24660, "help_toggle_16.bmp", "help pane toggle, 2 images of 16", lambda: cells(16, 16, [TRI_RIGHT, TRI_LEFT])),
    (24675, "dropdown_arrows_16x8.bmp", "drop-down arrows, 2 images of 16 x 8, white on black", lambda: cells(16, 8, [TRI_DOWN, TRI_DOWN], mono=True)),
    (24691, "arrows_32.bmp", "left and right arrows, 2 images of 32, white on black", lambda: cells(32, 32, [TRI_LEFT, TRI_RIGHT], mono=True)),
    (24694, "checkbox_16.bmp", "check-box cells, 9 images of 16", lambda: check_boxes(16)),
    (24695, "inline_icons_32.bmp", "inline icon strip, 42 images of 32, white on black", lambda: strip(42, 32, mono=True)),
    (24710, "rating_32.bmp", "rating images, 5 of 32", lambda: strip(5, 32)),
    (142, "settings_tiles_32.bmp", "settings page tiles, 18 images of 32", lambda: settings_tiles(18, 32)),
    (133, "about_112.bmp", "about-box picture, 112 x 112", lambda: about_picture(112)),
    (24613, "maker_logo_120x28.bmp", "maker's logo, 120 x 28", lambda: maker_logo(120, 28)),
    (279, "backup_48.bmp", "backup picture, 48 x 48", lambda: command_picture(48, 48)),
    (280, "restore_48.bmp", "restore picture, 48 x 48", lambda: command_picture(47, 48)),
    (284, "autobackup_48.bmp", "automatic backup picture, 48 x 48", lambda: command_picture(6, 48)),
    (192, "takeover_48.bmp", "take-over picture, 48 x 48", lambda: command_picture(46, 48)),
    # The contact card's block pictures (drawn as they are on the card's
    # white panel, so on white), the photo placeholders and the editor's
    # arrows that show and hide the second company line.
    (152, "card_address_32.bmp", "card block name and address, 32 x 32", lambda: cells(32, 32, [_person(.5, .14)], back=WHITE)),
    (258, "card_contact_32.bmp", "card block phone and mail, 32 x 32", lambda: telephone(32, COLOURS[1], WHITE)),
    (155, "card_more_32.bmp", "card block birthday and extra fields, 32 x 32", lambda: calendar(32, (40, 140, 60))),
    (159, "photo_none_90x110.bmp", "no photo placeholder, 90 x 110", lambda: cells(90, 110, [_person(.5, .25)], colour=(200, 200, 200))),
    (213, "photo_none_en_90x110.bmp", "no photo placeholder (English), 90 x 110", lambda: cells(90, 110, [_person(.5, .25)], colour=(190, 200, 215))),
    (259, "line_show_10.bmp", "show the second company line, 10 x 10", lambda: cells(10, 10, [TRI_DOWN])),
    (260, "line_hide_10.bmp", "hide the second company line, 10 x 10", lambda: cells(10, 10, [TRI_UP])),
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
