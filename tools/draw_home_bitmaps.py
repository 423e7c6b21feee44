#!/usr/bin/env python3
"""Draws the pictures of the home page, the settings tiles and the small
dialogs of the shell, with the helpers of draw_bitmaps.py: the five
background pictures, the white-on-black symbol strip and options button of
the home canvas, the settings page's tile strip and the pictures of the
notice and offer dialogs. Writes the BMP files into res/bitmaps/ and the
resource script res/homebitmaps.rc that names them.

    python3 tools/draw_home_bitmaps.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_bitmaps as db  # noqa: E402

BG_W, BG_H = 480, 300


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def background(pixel):
    return [[pixel(x / (BG_W - 1.0), y / (BG_H - 1.0)) for x in range(BG_W)] for y in range(BG_H)]


def globe_bg(u, v):
    base = lerp((10, 30, 70), (20, 70, 130), v)
    d = math.hypot((u - .62) * 1.6, v - .5)
    if d < .42:
        lon = math.degrees(math.atan2(v - .5, (u - .62) * 1.6))
        on_line = abs(((d / .42) * 6) % 1 - .5) < .04 or abs((lon % 30) - 15) < .6
        return lerp((40, 110, 180), (90, 170, 230), 1 - d / .42) if not on_line else (200, 225, 245)
    return base


def book_bg(u, v):
    paper = lerp((236, 226, 200), (214, 200, 170), u)
    if abs(u - .5) < .01:
        return (150, 120, 90)
    if (v * 24) % 1 < .06 and .08 < u < .92:
        return (190, 170, 140)
    return paper


def sky_bg(u, v):
    sky = lerp((90, 150, 220), (225, 240, 252), v)
    for cx, cy, r in ((.25, .3, .1), (.33, .27, .08), (.7, .45, .12), (.8, .42, .09)):
        if (u - cx) ** 2 + ((v - cy) * 1.8) ** 2 < r * r:
            return (248, 250, 252)
    return sky


def abstract_bg(u, v):
    band = int((u * 3 + v * 2) * 2.5) % 4
    colours = [(40, 60, 110), (70, 40, 100), (30, 90, 120), (55, 75, 140)]
    c = colours[band]
    shade = .75 + .25 * math.sin(u * 7 + v * 3)
    return tuple(int(x * shade) for x in c)


def landscape_bg(u, v):
    hill1 = .62 + .08 * math.sin(u * 5.5)
    hill2 = .75 + .06 * math.sin(u * 8 + 1)
    if v > hill2:
        return lerp((60, 120, 50), (40, 90, 35), (v - hill2) / (1 - hill2 + 1e-9))
    if v > hill1:
        return lerp((110, 160, 80), (80, 140, 60), (v - hill1) / (hill2 - hill1 + 1e-9))
    return lerp((120, 170, 225), (230, 240, 250), v / hill1)


def options_button(size):
    return db.render(lambda u, v: 1 if db._gear(u, v) else 0, size, size, db.WHITE, db.BLACK, True)


def document_picture(size):
    """The word-processor offer: a written page with a folded corner on a
    blue tile, opaque like the program's own picture."""
    tile, page, ink = (60, 90, 130), db.WHITE, (170, 185, 205)
    sheet = db.poly((.24, .1), (.62, .1), (.78, .26), (.78, .9), (.24, .9))
    fold = db.poly((.62, .1), (.62, .26), (.78, .26))
    writing = db.union(db.box(.32, .2, .54, .25), db._LINES(.32, .7, (.36, .45, .54, .63, .72), .04),
                       db.box(.32, .79, .56, .83))
    mark = lambda u, v: (2 if fold(u, v) or writing(u, v) else 1) if sheet(u, v) else 0
    return db.render(mark, size, size, page, ink, False, tile)


# The home canvas's own pictures, after the symbols in both strips: what a
# tile of all contacts and a group tile show (app/hometile.h names the
# places). An address book with a person on its cover; people.
_BOOK = db.union(db.box(.22, .08, .8, .92), *[db.box(.14, y, .3, y + .06) for y in (.2, .4, .6, .8)],
                 *[db.box(.8, y, .9, y + .12) for y in (.18, .4, .62)])
_BOOK_MARK = db.union(db._person(.51, .18, .64), db._LINES(.34, .68, (.8,), .05),
                      *[db.box(.22, y, .26, y + .06) for y in (.2, .4, .6, .8)])
HOME_PICTURES = [
    (_BOOK, _BOOK_MARK, (60, 90, 130)),                          # all contacts
    (db.COMMAND_IMAGES[45][0], None, db.COMMAND_IMAGES[45][1]),  # a group
]


def home_pictures(size, mono):
    """The home pictures side by side, coloured on the key colour or white
    on black."""
    rows = [[] for _ in range(size)]
    for shape, mark, colour in HOME_PICTURES:
        img = db.render(lambda u, v: (2 if mark and mark(u, v) else 1) if shape(u, v) else 0, size, size,
                        db.WHITE if mono else colour, db.BLACK if mono else db.WHITE, mono)
        for y in range(size):
            rows[y].extend(img[y])
    return rows


def notice_picture(size):
    mark = lambda u, v: (2 if db._info(u, v) else 1) if db._disc(u, v) else 0
    return db.render(mark, size, size, (30, 110, 170), db.WHITE, False)


BITMAPS = [
    (247, "home_sky.bmp", "home background \"Himmel\"", lambda: background(sky_bg)),
    (248, "home_globe.bmp", "home background \"Globus\"", lambda: background(globe_bg)),
    (250, "home_book.bmp", "home background \"Adressbuch\"", lambda: background(book_bg)),
    (251, "home_abstract.bmp", "home background \"Abstrakt\"", lambda: background(abstract_bg)),
    (252, "home_landscape.bmp", "home background \"Landschaft\"", lambda: background(landscape_bg)),
    (244, "home_symbols_48.bmp", "home symbol strip, 42 images of 48, white on black", lambda: db.strip(42, 48, mono=True)),
    (290, "home_pictures_48.bmp", "home pictures, 2 images of 48", lambda: home_pictures(48, False)),
    (291, "home_pictures_white_48.bmp", "home pictures, 2 images of 48, white on black", lambda: home_pictures(48, True)),
    (245, "home_options_48.bmp", "home options button, 48 x 48, white on black", lambda: options_button(48)),
    (221, "offer_text_64.bmp", "word-processor offer picture, 64 x 64", lambda: document_picture(64)),
    (274, "offer_calendar_64.bmp", "calendar offer picture, 64 x 64", lambda: db.calendar(64, (60, 90, 130))),
    (283, "notice_48.bmp", "notice picture, 48 x 48", lambda: notice_picture(48)),
]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "res", "bitmaps")
    os.makedirs(out, exist_ok=True)
    lines = ["// Pictures of the home page, the settings tiles and the shell's small dialogs;",
             "// drawn by tools/draw_home_bitmaps.py.", ""]
    for rid, name, what, draw in BITMAPS:
        db.write_bmp(os.path.join(out, name), draw())
        lines.append('%-6d BITMAP "bitmaps/%s"  // %s' % (rid, name, what))
    with open(os.path.join(root, "res", "homebitmaps.rc"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
