#!/usr/bin/env bash
# A manual page drawn at 900 pixels width, as whole processes of the same
# kind on both sides: the viewer's renderer under Wine (bench/pdfrender,
# one process loading the file, drawing the page and writing it as a PPM
# file) against poppler's pdftoppm writing the same page at the same
# resolution as PPM. Both started by the comparison harness
# (tools/benchcompare); the Wine side pays its process start, as the
# program does. Target: at most 1.5 times. Then, for information, the
# timer's in-process figures (open+render and a re-render of a loaded page).
#   pdf-render-bench.sh <pdfrender_timer.exe> <manual.pdf> <bench_compare> [page]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
timer="$1"
pdf="$2"
compare="$3"
page="${4:-2}"
source "$here/wine-env.sh"
line="$("$here/wine-run.sh" "$timer" "$(winepath -w "$pdf" 2>/dev/null)" "$page" 900 15 | tr -d '\r' | grep '^dpi=')"
echo "in process: $line"
dpi="$(sed 's/.*dpi=\([0-9]*\).*/\1/' <<<"$line")"
out="$(mktemp -d "${TMPDIR:-/tmp}/pdfrender-XXXXXX")"
trap 'rm -rf "$out"' EXIT
wpdf="$(winepath -w "$pdf" 2>/dev/null)"
wout="$(winepath -w "$out/own.ppm" 2>/dev/null)"
# The Windows paths go through the shell of the harness quoted.
"$compare" "manual page at $dpi dpi vs pdftoppm (processes)" 1.5 \
  "wine '$timer' '$wpdf' $page 900 0 '$wout'" \
  "pdftoppm -r $dpi -f $page -l $page '$pdf' '$out/p'"
# Both drew a page of about the same size.
echo "page pixels: own $(sed -n 2p "$out/own.ppm"), pdftoppm $(sed -n 2p "$out"/p*.ppm)"
