#!/usr/bin/env bash
# Fails when the program imports at start a function of a DLL that is to be
# loaded at its first call: every DLL with a list in app/delayload/ must be
# missing from the ordinary import table of the program.
#   delay-imports-check.sh <program.exe> <delayload folder> <objdump> <report.xml>
# The report is a GoogleTest-like summary of one case for make test.
set -euo pipefail
exe="$1"
lists="$2"
objdump="$3"
report="$4"
imports="$("$objdump" -p "$exe")"
status=0
for def in "$lists"/*.def; do
  dll="$(basename "$def" .def).dll"
  # The functions listed under the DLL's ordinary import entry.
  names="$(awk -v dll="$dll" '
    /^[ \t]*DLL Name:/ { on = tolower($3) == tolower(dll); next }
    on && /^[ \t]*[0-9a-f]+[ \t]+[0-9]+[ \t]+[A-Za-z_]/ { print $3 }
  ' <<<"$imports" | sort -u | paste -sd ' ')"
  if grep -qiE "^[[:space:]]*DLL Name: $dll\$" <<<"$imports"; then
    echo "$dll is loaded at start for: ${names:-(its import entry)}; list them in $(basename "$def")"
    status=1
  fi
done
[ "$status" = 0 ] && echo "no DLL of $lists is imported at start"
mkdir -p "$(dirname "$report")"
if [ "$status" = 0 ]; then
  body='<testcase name="DelayLoadedDllsStayOutOfTheImportTable"/>'
else
  body='<testcase name="DelayLoadedDllsStayOutOfTheImportTable"><failure message="a delay-loaded DLL is imported at start"/></testcase>'
fi
printf '<?xml version="1.0"?>\n<testsuites tests="1" failures="%d" errors="0" disabled="0">%s</testsuites>\n' \
  "$status" "$body" >"$report"
exit "$status"
