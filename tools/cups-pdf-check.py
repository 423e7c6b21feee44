#!/usr/bin/env python3
"""cups-pdf post-processing of the test queues: reads every printed PDF with
the outside readers and leaves their findings beside it as <file>.check, a
text the Windows tests read (they cannot start these programs themselves):

  pages N
  page I W H                 size in points as shown (pdfinfo, rotation applied)
  ink I x0 y0 x1 y1          dark pixels' box at 300 dpi, or "ink I none"
  dark I x y 0|1             whether the pixel is dark, for PROBE points
  word I xMin yMin text      pdftotext -bbox
  bar I left top right bottom at 600 dpi, the column runs of the page's
                             lowest band of ink; only for jobs whose fonts
                             include the KIX barcode face
  stderr <text>              anything pdftoppm complained about
  done
"""
import os
import re
import subprocess
import sys
import tempfile

pdf = sys.argv[1]
out = []


def run(*args):
    p = subprocess.run(args, capture_output=True)
    return p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


info, _ = run("pdfinfo", "-f", "1", "-l", "999", pdf)
pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1)) if "Pages:" in info else 0
out.append("pages %d" % pages)
rotations = {m.group(1): int(m.group(2)) for m in re.finditer(r"^Page\s+(\d+) rot:\s+(\d+)", info, re.M)}
for m in re.finditer(r"^Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+)", info, re.M):
    index, w, h = m.groups()
    if rotations.get(index, 0) % 180 == 90:
        w, h = h, w
    out.append("page %s %s %s" % (index, w, h))

with tempfile.TemporaryDirectory() as tmp:
    _, err = run("pdftoppm", "-r", "300", "-gray", pdf, os.path.join(tmp, "p"))
    if err.strip():
        out.append("stderr " + err.strip().replace("\n", " | "))
    dark = bytes(1 if i < 128 else 0 for i in range(256))
    for name in sorted(os.listdir(tmp)):
        index = int(re.search(r"(\d+)\.pgm$", name).group(1))
        with open(os.path.join(tmp, name), "rb") as f:
            data = f.read()
        header = data.split(b"\n", 3)
        width, height = map(int, header[1].split())
        pixels = header[3]
        x0, y0, x1, y1 = width, height, -1, -1
        for y in range(height):
            row = pixels[y * width:(y + 1) * width].translate(dark)
            first = row.find(b"\x01")
            if first < 0:
                continue
            last = row.rfind(b"\x01")
            x0, x1 = min(x0, first), max(x1, last)
            y0 = min(y0, y)
            y1 = y
        out.append("ink %d none" % index if x1 < 0 else "ink %d %d %d %d %d" % (index, x0, y0, x1, y1))

def lowest_band_bars(path):
    """Column runs of the lowest band of ink rows (the barcode sits last)."""
    with open(path, "rb") as f:
        data = f.read()
    header = data.split(b"\n", 3)
    width, height = map(int, header[1].split())
    pixels = header[3]
    dark = bytes(1 if i < 128 else 0 for i in range(256))
    rows = [pixels[y * width:(y + 1) * width].translate(dark) for y in range(height)]
    inked = [b"\x01" in row for row in rows]
    bottom = max((y for y in range(height) if inked[y]), default=-1)
    if bottom < 0:
        return []
    top = bottom
    while top > 0 and inked[top - 1]:
        top -= 1
    columns = [0] * width
    for y in range(top, bottom + 1):
        row = rows[y]
        x = row.find(b"\x01")
        while x >= 0:
            columns[x] = 1
            x = row.find(b"\x01", x + 1)
    bars = []
    x = 0
    while x < width:
        if not columns[x]:
            x += 1
            continue
        left = x
        while x < width and columns[x]:
            x += 1
        ys = [y for y in range(top, bottom + 1) if b"\x01" in rows[y][left:x]]
        bars.append((left, ys[0], x - 1, ys[-1]))
    return bars


fonts, _ = run("pdffonts", pdf)
if "kix" in fonts.lower():
    with tempfile.TemporaryDirectory() as tmp:
        run("pdftoppm", "-r", "600", "-gray", pdf, os.path.join(tmp, "p"))
        for name in sorted(os.listdir(tmp)):
            index = int(re.search(r"(\d+)\.pgm$", name).group(1))
            for bar in lowest_band_bars(os.path.join(tmp, name)):
                out.append("bar %d %d %d %d %d" % ((index,) + bar))

html, _ = run("pdftotext", "-bbox", pdf, "-")
page = 0
for line in html.splitlines():
    if "<page " in line:
        page += 1
    m = re.search(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>', line)
    if m:
        out.append("word %d %s %s %s" % (page, m.group(1), m.group(2), m.group(3)))

out.append("done")
with open(pdf + ".check.tmp", "w") as f:
    f.write("\n".join(out) + "\n")
os.rename(pdf + ".check.tmp", pdf + ".check")
