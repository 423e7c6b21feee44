#!/usr/bin/env bash
# Adds up the GoogleTest XML reports of the given build folders and prints
# one line "N passed, N failed" (", N skipped" when any were skipped). A test
# program registered with ctest that left no report (it crashed or hung)
# counts as one failed test; set-up and clean-up steps (label "fixture")
# write none and are left out. Exit status 1 when anything failed.
set -uo pipefail
passed=0 failed=0 skipped=0
for build in "$@"; do
  [ -d "$build" ] || continue
  for exe in $(ctest --test-dir "$build" -N -LE fixture -FA '.*' 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: *//p'); do
    xml="$build/test-results/$exe.xml"
    if [ ! -s "$xml" ]; then
      echo "no report from $build: $exe" >&2
      failed=$((failed + 1))
      continue
    fi
    read -r t f e d s < <(awk '
      /<testsuites / {
        match($0, / tests="[0-9]+"/);    t = substr($0, RSTART + 8, RLENGTH - 9)
        match($0, / failures="[0-9]+"/); f = substr($0, RSTART + 11, RLENGTH - 12)
        match($0, / errors="[0-9]+"/);   e = substr($0, RSTART + 9, RLENGTH - 10)
        match($0, / disabled="[0-9]+"/); d = substr($0, RSTART + 11, RLENGTH - 12)
      }
      /<testcase .*result="skipped"/ { s++ }
      END { print t + 0, f + 0, e + 0, d + 0, s + 0 }' "$xml")
    passed=$((passed + t - f - e - d - s))
    failed=$((failed + f + e))
    skipped=$((skipped + s + d))
  done
done
line="$passed passed, $failed failed"
[ "$skipped" -gt 0 ] && line="$line, $skipped skipped"
echo "$line"
[ "$failed" -eq 0 ]
