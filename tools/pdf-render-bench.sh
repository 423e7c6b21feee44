#!/usr/bin/env bash
# A manual page drawn at 900 pixels width by the viewer's renderer under
# Wine (bench/pdfrender), against poppler's pdftoppm at the same resolution.
# Two comparisons, each with a target of at most 1.5 times:
#   open+render  loading the file and drawing the page, in process, against
#                one pdftoppm run of that page (a whole process);
#   render       drawing a page of a loaded file, against pdftoppm's cost of
#                one more page (11 pages less 1 page, over 10; fewer for a short file).
#   pdf-render-bench.sh <pdfrender_timer.exe> <manual.pdf> [page]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
timer="$1"
pdf="$2"
page="${3:-2}"
source "$here/wine-env.sh"
line="$("$here/wine-run.sh" "$timer" "$(winepath -w "$pdf" 2>/dev/null)" "$page" 900 15 | tr -d '\r' | grep '^dpi=')"
echo "own: $line"
dpi="$(sed 's/.*dpi=\([0-9]*\).*/\1/' <<<"$line")"
own_open="$(sed 's/.*open+render=\([0-9.]*\).*/\1/' <<<"$line")"
own_render="$(sed 's/.* render=\([0-9.]*\).*/\1/' <<<"$line")"
/usr/bin/python3 - "$pdf" "$page" "$dpi" "$own_open" "$own_render" <<'PY'
import os, statistics, subprocess, sys, tempfile, time
pdf, page, dpi, own_open, own_render = sys.argv[1], int(sys.argv[2]), sys.argv[3], float(sys.argv[4]), float(sys.argv[5])
out = tempfile.mkdtemp(prefix="pdfrender-")
def run(first, last):
    times = []
    for _ in range(9):
        t = time.perf_counter()
        subprocess.run(["pdftoppm", "-r", dpi, "-f", str(first), "-l", str(last), pdf, os.path.join(out, "p")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append((time.perf_counter() - t) * 1000)
    return statistics.median(times)
info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
pages = int([l.split()[1] for l in info.splitlines() if l.startswith("Pages:")][0])
last = min(11, pages)
one = run(page, page)
per_page = max((run(1, last) - run(1, 1)) / max(last - 1, 1), 0.001)
subprocess.run(["rm", "-rf", out])
r1, r2 = own_open / one, own_render / per_page
print("pdftoppm: one page %.2f ms, one more page %.2f ms" % (one, per_page))
print("open+render %.2f ms = %.2f x pdftoppm (target <= 1.5)" % (own_open, r1))
print("render %.2f ms = %.2f x pdftoppm per page (target <= 1.5)" % (own_render, r2))
sys.exit(0 if r1 <= 1.5 and r2 <= 1.5 else 1)
PY
