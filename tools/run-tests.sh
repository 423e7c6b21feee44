#!/usr/bin/env bash
# Runs every test of both builds: the native tests directly, the win tests
# under Wine on a private Xvfb display. Ends with the summary line.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"

source tools/at-exit.sh
source tools/wine-env.sh
source tools/xvfb.sh
source tools/cups.sh
cleanup() { wineserver -k 2>/dev/null || true; stop_xvfb; stop_cups; }
at_exit cleanup
# First, where the test printers' folders can go: CUPS's filters run as lp.
cups_place || exit 1

rm -f build/native/test-results/*.xml build/win/test-results/*.xml
rm -rf build/win/e2e

status=0
echo "== native tests"
ctest --test-dir build/native -j"$jobs" --output-on-failure || status=1
echo "== store fuzzers"
tools/fuzz/run.sh || status=1

# The test printers, before any Wine process (a new prefix's included)
# lists the printers.
start_cups "$root/build/win/cups" || status=1
tools/wineprefix.sh || exit 1
start_xvfb || exit 1
wineserver -p 2>/dev/null || true
# Start the Wine session helpers with no handles of ours.
wine cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 || true
echo "== win tests (Wine, display $DISPLAY)"
ctest --test-dir build/win -j"$jobs" --output-on-failure || status=1

echo
tools/test-summary.sh build/native build/win || status=1
exit $status
