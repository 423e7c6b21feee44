#!/usr/bin/env bash
# Test set-up for the PDF reader's render check under Wine: the test
# program writes its sample PDFs into <dir> (PdfRenderCorpus), then
# poppler renders every page at 100 dpi (<name>-<page>.ppm) and lists the
# words with their boxes (<name>.bbox), which the render test compares with
# its own drawing.
set -euo pipefail
exe="$1"
dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$dir"
mkdir -p "$dir"
TABULO_PDF_CORPUS="Z:$dir" "$here/wine-run.sh" "$exe" --gtest_filter='PdfRenderCorpus.*' >"$dir/write.log" 2>&1 ||
  { cat "$dir/write.log"; exit 1; }
shopt -s nullglob
pdfs=("$dir"/*.pdf)
[ ${#pdfs[@]} -gt 0 ] || { echo "no sample PDFs written"; cat "$dir/write.log"; exit 1; }
for pdf in "${pdfs[@]}"; do
  base="${pdf%.pdf}"
  pages="$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')"
  for ((p = 1; p <= pages; p++)); do
    pdftoppm -r 100 -f "$p" -l "$p" -singlefile "$pdf" "$base-$p"
  done
  pdftotext -bbox "$pdf" "$base.bbox"
done
touch "$dir/done"
