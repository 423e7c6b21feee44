#!/usr/bin/python3
"""Writes the "KIX Barcode" TrueType font: 0-9 and A-Z as four bars each.

Character k of 0-9A-Z (k = 6 x row + column) takes the ascender pattern of
its row and the descender pattern of its column from 0011, 0101, 0110, 1001,
1010, 1100 (first digit = first bar). No start or stop bars, no check digit.
At 10 pt (em 3.528 mm, 1000 units): bar 0.50 mm, pitch 1.154 mm (22 bars per
inch), full bar 5.00 mm, tracker 1.25 mm. The geometry is the one print/kix.h
gives the PDF back end.

usage: gen-kix-font.py OUT.ttf
"""
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS = 1000
PITCH = 327
BAR = 142
FULL = 1417
TRACKER_BOTTOM = 531
TRACKER_TOP = 886
ASCENT = 1450
DESCENT = 50
PATTERNS = ["0011", "0101", "0110", "1001", "1010", "1100"]
CHARS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def rect(pen, left, bottom, right, top):
    pen.moveTo((left, bottom))
    pen.lineTo((left, top))
    pen.lineTo((right, top))
    pen.lineTo((right, bottom))
    pen.closePath()


def bars_glyph(index):
    up, down = PATTERNS[index // 6], PATTERNS[index % 6]
    pen = TTGlyphPen(None)
    for bar in range(4):
        left = bar * PITCH + (PITCH - BAR) // 2
        bottom = 0 if down[bar] == "1" else TRACKER_BOTTOM
        top = FULL if up[bar] == "1" else TRACKER_TOP
        rect(pen, left, bottom, left + BAR, top)
    return pen.glyph()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    names = [".notdef", "space"] + ["bars" + c for c in CHARS]
    fb = FontBuilder(UNITS, isTTF=True)
    fb.setupGlyphOrder(names)
    cmap = {ord(" "): "space"}
    for c in CHARS:
        cmap[ord(c)] = "bars" + c
        if c.isalpha():
            cmap[ord(c.lower())] = "bars" + c
    fb.setupCharacterMap(cmap)
    empty = TTGlyphPen(None)
    glyphs = {".notdef": empty.glyph(), "space": TTGlyphPen(None).glyph()}
    for k, c in enumerate(CHARS):
        glyphs["bars" + c] = bars_glyph(k)
    fb.setupGlyf(glyphs)
    advance = 4 * PITCH
    metrics = {name: (advance, 0) for name in names}
    for k, c in enumerate(CHARS):
        metrics["bars" + c] = (advance, (PITCH - BAR) // 2)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable({"familyName": "KIX Barcode", "styleName": "Regular",
                       "uniqueFontIdentifier": "KIX Barcode Regular 1.0",
                       "fullName": "KIX Barcode", "psName": "KIXBarcode-Regular",
                       "version": "Version 1.000"})
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=DESCENT, fsType=0,
                achVendID="TBLN", usWeightClass=400)
    fb.setupPost()
    # Fixed stamps (seconds since 1904) keep the file the same on every build.
    fb.setupHead(unitsPerEm=UNITS, created=3786825600, modified=3786825600)
    fb.save(sys.argv[1])


if __name__ == "__main__":
    main()
