#!/usr/bin/env bash
# Fails when the program imports at start a function of a DLL that is to be
# loaded at its first call: every DLL with a list in app/delayload/ must be
# missing from the ordinary import table of the program.
#   delay-imports-check.sh <program.exe> <delayload folder> <objdump>
set -euo pipefail
exe="$1"
lists="$2"
objdump="$3"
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
exit "$status"
