#!/usr/bin/env bash
# The test printers of tools/cups.sh wherever the checkout lies: from a
# checkout below a folder closed to others (root's home is drwx------) a
# three-page job arrives whole and is read; the daemon's folder and its
# cups-pdf configuration are gone after stop_cups and after a run ended by
# INT or TERM; a place lp cannot use is refused with a message.
# Usage: printers_test.sh REPORT.xml (GoogleTest-like summary for make test).
set -uo pipefail
report="$1"
src="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cases=0 failures=0 body=""

record() { # name, failure text ("" when passed)
  cases=$((cases + 1))
  local msg="${2//[\"<>&]/ }"
  if [ -n "$msg" ]; then
    failures=$((failures + 1))
    echo "FAILED $1: $msg" >&2
    body+="<testcase name=\"$1\"><failure message=\"$msg\"/></testcase>"
  else
    echo "ok $1"
    body+="<testcase name=\"$1\"/>"
  fi
}
write_report() {
  mkdir -p "$(dirname "$report")"
  printf '<?xml version="1.0"?>\n<testsuites tests="%d" failures="%d" errors="0" disabled="0">%s</testsuites>\n' \
    "$cases" "$failures" "$body" >"$report"
}

if [ "$(id -u)" != 0 ] || [ ! -x /usr/sbin/cupsd ]; then
  # The daemon's cups-pdf configuration goes to /etc/cups.
  cases=1
  body='<testcase name="TestPrinters" result="skipped"/>'
  write_report
  echo "skipped: needs root and cups"
  exit 0
fi

# A checkout in a folder closed to others.
closed="$work/home"
mkdir -p "$closed/tree/build/win"
chmod 700 "$closed"

# Three pages of text, as PostScript.
job="$work/three.ps"
{
  echo '%!PS'
  echo '/Helvetica findfont 24 scalefont setfont'
  for n in 1 2 3; do echo "72 700 moveto (Seite$n) show showpage"; done
} >"$job"

# Waits (at most 120 s) until the job's findings are complete.
wait_check() {
  local i f
  for i in $(seq 1 1200); do
    for f in "$TABULO_PRINT_OUT"/*.check; do
      [ -f "$f" ] && tail -n 1 "$f" | grep -qx done && { echo "$f"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# 1. A whole job from a closed checkout, and nothing left behind.
(
  source "$src/tools/cups.sh"
  start_cups "$closed/tree/build/win/cups" || { echo "start_cups failed"; exit 1; }
  dir="${TABULO_CUPS_DIR:-}" conf="$TABULO_CUPS_CONF" pid="$TABULO_CUPSD_PID"
  fail=""
  case "$dir" in "$closed"/*) fail="the daemon's folder is in the checkout" ;; esac
  lp -d PDF "$job" >/dev/null || fail="lp failed"
  check="$(wait_check)" || fail="no findings within 120 s: $(tail -n 3 "$dir/log/error_log" 2>/dev/null)"
  if [ -z "$fail" ]; then
    grep -qx "pages 3" "$check" || fail="not 3 pages: $(grep '^pages' "$check")"
    grep -q "^word 3 .* Seite3$" "$check" || fail="page 3's text missing"
  fi
  stop_cups
  [ -e "$dir" ] && fail="${fail:+$fail; }$dir is left"
  [ -e "$conf" ] && fail="${fail:+$fail; }$conf is left"
  kill -0 "$pid" 2>/dev/null && fail="${fail:+$fail; }cupsd still runs"
  [ -f "$closed/tree/build/win/cups/log/access_log" ] || fail="${fail:+$fail; }the log was not kept"
  echo "$fail"
) >"$work/out1" 2>&1
record PrintsFromAClosedCheckout "$(tail -n 1 "$work/out1")"

# 2. A temp folder that lp cannot enter: the next one is taken.
(
  source "$src/tools/cups.sh"
  TMPDIR="$closed" cups_place || { echo "cups_place failed"; exit 0; }
  case "$TABULO_CUPS_DIR" in "$closed"/*) echo "placed in the closed folder" ;; *) echo "" ;; esac
  rm -rf "$TABULO_CUPS_DIR"
) >"$work/out2" 2>&1
record SkipsATempFolderLpCannotEnter "$(tail -n 1 "$work/out2")"

# 3. No place lp can use: refused, naming the places.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/runuser"
chmod +x "$work/bin/runuser"
(
  source "$src/tools/cups.sh"
  if PATH="$work/bin:$PATH" cups_place 2>"$work/err3"; then
    echo "accepted"
    rm -rf "$TABULO_CUPS_DIR"
  elif grep -q "lp cannot enter" "$work/err3" && grep -q "/var/tmp" "$work/err3"; then
    echo ""
  else
    echo "unclear message: $(cat "$work/err3")"
  fi
) >"$work/out3" 2>&1
record RefusesWhenNoPlaceServes "$(tail -n 1 "$work/out3")"

# 4. A run ended by a signal cleans up as run-tests.sh does.
for sig in INT TERM; do
  info="$work/info-$sig"
  env --default-signal=INT bash -c '
    source "$1/tools/at-exit.sh"; source "$1/tools/cups.sh"
    at_exit stop_cups
    start_cups "$2" || exit 1
    echo "$TABULO_CUPS_DIR $TABULO_CUPS_CONF $TABULO_CUPSD_PID" >"$3"
    while :; do sleep 0.1; done' sh "$src" "$closed/tree/build/win/cups-$sig" "$info" >/dev/null 2>&1 &
  runner=$!
  for i in $(seq 1 600); do [ -s "$info" ] && break; kill -0 "$runner" 2>/dev/null || break; sleep 0.1; done
  fail=""
  if [ -s "$info" ]; then
    read -r dir conf pid <"$info"
    kill -"$sig" "$runner"
    wait "$runner"
    for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    [ -e "$dir" ] && fail="$dir is left"
    [ -e "$conf" ] && fail="${fail:+$fail; }$conf is left"
    kill -0 "$pid" 2>/dev/null && { fail="${fail:+$fail; }cupsd still runs"; kill "$pid"; }
  else
    fail="the printers did not start"
    kill "$runner" 2>/dev/null
  fi
  record "CleansUpOn$sig" "$fail"
done

write_report
[ "$failures" = 0 ]
