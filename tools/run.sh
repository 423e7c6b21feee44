#!/usr/bin/env bash
# Starts the program under Wine in its program folder build/run, laid out on
# first use; the data there persist between runs (FRESH=1 starts empty).
# Uses $DISPLAY when set, else a private Xvfb display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source tools/wine-env.sh
source tools/xvfb.sh
tools/wineprefix.sh

run="$root/build/run"
[ "${FRESH:-0}" = 1 ] && rm -rf "$run"
mkdir -p "$run"/{daten,bilder,backup,tmp,manual}
cp -p build/win/dist/* "$run/"
# The manual and the update notes, laid out by the native build.
cp -p build/native/manual/* "$run/manual/"

if [ -z "${DISPLAY:-}" ]; then
  start_xvfb
  trap stop_xvfb EXIT
  echo "No DISPLAY set: running on a private Xvfb display $DISPLAY"
fi
cd "$run"
set +e
wine tabulo3.exe "$@"
rc=$?
set -e
exit $rc
