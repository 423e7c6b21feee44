#!/usr/bin/env python3
"""Draws the program icon: an address book with a ring binding, index tabs
and a contact card with a person on its cover.

Writes res/icons/tabulo3.ico with 16, 32 and 48 pixel images (32-bit with
alpha, edges smoothed by sampling every pixel 8 x 8 times). Each size has its
own level of detail, so the small image stays readable.

    python3 tools/draw_icon.py                  # rebuild res/icons/tabulo3.ico
    python3 tools/draw_icon.py --preview x.png  # also a magnified sheet to look at
"""

import os
import struct
import sys
import zlib

SIZES = (16, 32, 48)
SAMPLES = 8

COVER = (60, 90, 130)        # the theme's base blue
COVER_DARK = (38, 60, 92)
SPINE = (30, 46, 72)
PAGES = (236, 236, 228)
CARD = (255, 255, 255)
PERSON = (60, 90, 130)
RING = (190, 196, 204)
RING_DARK = (110, 116, 126)
TABS = ((200, 60, 50), (230, 180, 30), (60, 150, 70))


def rounded_box(u, v, x0, y0, x1, y1, r):
    if not (x0 <= u <= x1 and y0 <= v <= y1):
        return False
    cx = min(max(u, x0 + r), x1 - r)
    cy = min(max(v, y0 + r), y1 - r)
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def disc(u, v, cx, cy, r):
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def layers(size):
    """The shapes from back to front, each (test, colour), for one size."""
    small = size <= 16
    out = []
    # Index tabs stand out at the right edge behind the cover.
    tab_count = 2 if small else 3
    for i in range(tab_count):
        top = (.20 if small else .16) + i * (.30 if small else .24)
        height = .22 if small else .17
        out.append((lambda u, v, t=top, h=height: rounded_box(u, v, .70, t, .97, t + h, .05), TABS[i]))
    # The pages show as a light edge beneath the cover.
    out.append((lambda u, v: rounded_box(u, v, .16, .08, .86, .96, .06), PAGES))
    # The cover with a darker spine along the binding.
    out.append((lambda u, v: rounded_box(u, v, .12, .04, .82, .92, .07), COVER))
    out.append((lambda u, v: rounded_box(u, v, .12, .04, .26, .92, .05), SPINE))
    if not small:
        out.append((lambda u, v: .80 <= u <= .82 and .06 <= v <= .90, COVER_DARK))
    # The card with a person on the cover.
    cx0, cy0, cx1, cy1 = (.32, .22, .76, .74) if small else (.34, .24, .74, .70)
    out.append((lambda u, v: rounded_box(u, v, cx0, cy0, cx1, cy1, .04), CARD))
    mid = (cx0 + cx1) / 2
    head_r = .09 if small else .075
    head_y = cy0 + (cy1 - cy0) * .36
    out.append((lambda u, v: disc(u, v, mid, head_y, head_r), PERSON))
    body_top = head_y + head_r + (.02 if small else .03)
    body_w = (cx1 - cx0) * .36
    out.append((lambda u, v: v >= body_top and v <= cy1 - .05
                and ((u - mid) / body_w) ** 2 + ((v - cy1 + .03) / (cy1 - .03 - body_top)) ** 2 <= 1,
                PERSON))
    if not small:
        # Two lines of text under the person.
        for line, width in ((cy1 + .06, .40), (cy1 + .12, .28)):
            out.append((lambda u, v, y=line, w=width: .34 <= u <= .34 + w and abs(v - y) <= .018, (214, 222, 234)))
    # Rings of the binding, sitting over the spine's edge.
    rings = 3 if small else (4 if size <= 32 else 5)
    for i in range(rings):
        y = .16 + i * (.68 / (rings - 1))
        r_out = .075 if small else .055
        r_in = .0 if small else .025
        out.append((lambda u, v, y=y, ro=r_out, ri=r_in:
                    ri * ri <= (u - .14) ** 2 + ((v - y) * 1.6) ** 2 <= ro * ro, RING))
        if not small:
            out.append((lambda u, v, y=y: abs(u - .14) <= .06 and abs(v - y - .03) <= .008, RING_DARK))
    return out


def render(size):
    """Rows top-down of (r, g, b, a) tuples."""
    shapes = layers(size)
    rows = []
    n = SAMPLES
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(n):
                for sx in range(n):
                    u = (x + (sx + .5) / n) / size
                    v = (y + (sy + .5) / n) / size
                    colour = None
                    for test, c in shapes:
                        if test(u, v):
                            colour = c
                    if colour is not None:
                        covered += 1
                        for k in range(3):
                            acc[k] += colour[k]
            if covered:
                row.append(tuple(int(round(acc[k] / covered)) for k in range(3)) + (int(round(255 * covered / (n * n))),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def dib(rows):
    """A 32-bit icon image: header, bottom-up BGRA pixels, AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    blobs = []
    for size, rows in images:
        blob = dib(rows)
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    return out + b"".join(blobs)


def png(path, width, height, pixel):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def preview(path, images):
    """Each size magnified 6 times on light grey and once on dark grey."""
    zoom = 6
    width = sum(s * zoom + 8 for s, _ in images) + sum(s + 8 for s, _ in images)
    height = max(s for s, _ in images) * zoom
    cells = []
    x = 0
    for size, rows in images:
        cells.append((x, size, rows, zoom, (230, 230, 230)))
        x += size * zoom + 8
    for size, rows in images:
        cells.append((x, size, rows, 1, (60, 60, 60)))
        x += size + 8

    def pixel(px, py):
        for left, size, rows, z, back in cells:
            if left <= px < left + size * z and py < size * z:
                r, g, b, a = rows[py // z][(px - left) // z]
                return tuple((c * a + k * (255 - a)) // 255 for c, k in zip((r, g, b), back))
        return (255, 255, 255)

    png(path, width, height, pixel)


def main(argv):
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    images = [(s, render(s)) for s in SIZES]
    target = os.path.join(root, "res", "icons", "tabulo3.ico")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(ico(images))
    if len(argv) > 2 and argv[1] == "--preview":
        preview(argv[2], images)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
