#!/usr/bin/env bash
# Runs one Windows test program under Wine in a private, throw-away prefix,
# for tests that need a process-wide setting of their own: the screen DPI
# (LogPixels, read at process start) or the user locale (LC_ALL). The shared
# prefix is never changed, so tests running beside this one are not touched.
#
# The private prefix borrows the shared prefix's drive C through a symbolic
# link and gets copies of its registry files; it has its own wineserver,
# which is ended here, and is removed afterwards.
#
# Usage: wine-isolated.sh NAME EXE RESULTS_DIR [--dpi N] [--locale L] [VAR=VALUE ...]
#   NAME        test name; the GoogleTest report is RESULTS_DIR/NAME.xml
#   --dpi N     LogPixels of the private prefix
#   --locale L  LC_ALL of the Wine process (e.g. nl_NL.UTF-8)
#   VAR=VALUE   environment of the test program
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/wine-env.sh"

name="$1" exe="$2" results="$3"
shift 3
dpi="" locale="" vars=()
while [ $# -gt 0 ]; do
  case "$1" in
    --dpi) dpi="$2"; shift 2 ;;
    --locale) locale="$2"; shift 2 ;;
    *) vars+=("$1"); shift ;;
  esac
done

shared="$WINEPREFIX"
if [ ! -f "$shared/system.reg" ] || [ ! -d "$shared/drive_c" ]; then
  echo "no Wine prefix in $shared (run tools/wineprefix.sh)" >&2
  exit 1
fi

root="$(dirname "$shared")/isolated"
mkdir -p "$root"
private="$(mktemp -d "$root/$name.XXXXXX")"
log="$(mktemp "${TMPDIR:-/tmp}/tabulo-isolated.XXXXXX")"
cleanup() {
  WINEPREFIX="$private" wineserver -k 2>/dev/null || true
  rm -rf -- "$private"
  rm -f -- "$log"
}
trap cleanup EXIT

mkdir "$private/dosdevices"
ln -s "$shared/drive_c" "$private/drive_c"
ln -s ../drive_c "$private/dosdevices/c:"
ln -s / "$private/dosdevices/z:"
cp "$shared/system.reg" "$shared/user.reg" "$shared/userdef.reg" "$shared/.update-timestamp" "$private/"
export WINEPREFIX="$private"
[ -n "$locale" ] && export LC_ALL="$locale"

if [ -n "$dpi" ]; then
  reg="$private/dpi.reg"
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' "$dpi" > "$reg"
  wine regedit /S "Z:${reg//\//\\}" </dev/null >/dev/null 2>&1
fi

work="$(pwd)/$name"
mkdir -p "$work"
cd "$work"
env "${vars[@]}" wine "$exe" --gtest_filter="Isolated*" "--gtest_output=xml:Z:$results/$name.xml" </dev/null >"$log" 2>&1
rc=$?
cat "$log"
exit $rc
