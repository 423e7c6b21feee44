#!/usr/bin/env bash
# ctest's emulator for the win build: runs a Windows program under Wine.
# The program's output goes to a file first and is then printed: Wine's
# helper processes (services, the desktop) outlive the program and inherit
# its output handles, and a pipe they hold open would never reach EOF for
# ctest.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/wine-env.sh"
log="$(mktemp "${TMPDIR:-/tmp}/tabulo-wine.XXXXXX")"
wine "$@" </dev/null >"$log" 2>&1
rc=$?
cat "$log"
rm -f "$log"
exit $rc
