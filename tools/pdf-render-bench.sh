#!/usr/bin/env bash
# A manual page drawn at 900 pixels width, both sides timed inside their
# own process: the viewer's renderer under Wine (bench/pdfrender/
# pdfrender_timer.exe: the file loaded and the page drawn through GDI into
# a white memory bitmap) against poppler natively (pdfrender_poppler: its
# C++ library, the Splash renderer of pdftoppm, loading the same file and
# drawing the same page at the same resolution into an image in memory).
# Why so: the renderer draws through GDI and so runs only under Wine, and
# there is no Windows build of poppler here. As whole processes the Wine
# side paid Wine's process start (150 ms and more) that a native process
# does not, which is no work of the renderer's. Inside the process both
# time the same work from the same point, the program started and (ours)
# the screen there, as it is in the program when the viewer opens. Poppler
# draws as pdftoppm does by default (the same pixels), all text
# antialiased; GDI draws the body text without, as the face's own table
# asks at that size and as the viewer shows it.
# Each program prints three figures, compared one by one:
#   first   the first load and draw in the process, with what is set up
#           once (the font chosen and measured; poppler's fonts and their
#           configuration)
#   warm    the same again with a new document (median inside the process),
#           drawn into memory the process already has on both sides (ours:
#           the bitmap made before, cleared white; poppler: new images from
#           a heap told to keep its large blocks). Fresh pages of the system
#           cost far more here than the drawing (a poppler run took 5 or 35
#           ms as its heap happened to map its images anew or not).
#   redraw  the loaded page drawn again into a white bitmap (median)
# The two programs run in alternating pairs after a warm-up of each
# (bench_compare --reported, tools/benchcompare); each figure is the median
# over the pairs. Target: loading and drawing the page (warm) at most 1.5
# times poppler's. First both draw the page once and write it as PPM, so
# that the resolutions, sizes and drawn pixels show beside each other.
#   pdf-render-bench.sh <pdfrender_timer.exe> <manual.pdf> <bench_compare> <pdfrender_poppler> [page]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
timer="$1"
pdf="$2"
compare="$3"
poppler="$4"
page="${5:-2}"
width=900
runs=5  # inside each process, for warm and redraw
source "$here/wine-env.sh"
out="$(mktemp -d "${TMPDIR:-/tmp}/pdfrender-XXXXXX")"
trap 'rm -rf "$out"' EXIT
wpdf="$(winepath -w "$pdf" 2>/dev/null)"
wout="$(winepath -w "$out/own.ppm" 2>/dev/null)"
# Through wine-run.sh: Wine's server keeps a pipe open.
own="$("$here/wine-run.sh" "$timer" "$wpdf" "$page" "$width" 0 "$wout" | tr -d '\r' | grep '^dpi=')"
peer="$("$poppler" "$pdf" "$page" "$width" 0 "$out/poppler.ppm")"
echo "drawn once: own $own"
echo "drawn once: poppler $peer"
if [ "${own%% *}" != "${peer%% *}" ]; then
  echo "the two drew at different resolutions" >&2
  exit 1
fi
what="manual page ${width} px"
# The Windows paths go through the shell of the harness quoted.
"$compare" --reported "wine '$timer' '$wpdf' $page $width $runs </dev/null" \
  "'$poppler' '$pdf' $page $width $runs" --pairs 7 \
  --figure warm 1.5 "$what load+draw vs poppler (in process)" \
  --figure first 0 "$what, first in process, vs poppler" \
  --figure redraw 0 "$what redraw vs poppler (in process)"
