#!/usr/bin/env bash
# Stops what start.sh started in the work folder, by pid, and waits for it.
# Both processes only hold throwaway state: they are killed outright.
set -uo pipefail
work="$1"
# Gone, or a zombie left to whoever adopted it.
running() {
  local state
  state="$(sed -n 's/^State:\s*\(\S\).*/\1/p' "/proc/$1/status" 2>/dev/null)"
  [ -n "$state" ] && [ "$state" != Z ]
}
wait_gone() {
  for _ in $(seq 1 100); do
    running "$1" || return 0
    sleep 0.02
  done
}
if [ -f "$work/state.txt" ]; then
  pid="$(sed -n 's/^pid=//p' "$work/state.txt")"
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    wait_gone "$pid"
  fi
  rm -f "$work/state.txt"
fi
if [ -f "$work/mariadbd.pid" ]; then
  pid="$(cat "$work/mariadbd.pid")"
  if kill -0 "$pid" 2>/dev/null; then
    # The run's data folder is thrown away: no orderly shutdown needed.
    kill -9 "$pid" 2>/dev/null || true
    wait_gone "$pid"
  fi
  rm -f "$work/mariadbd.pid"
fi
rm -rf "$work/db" "$work/mysql.sock"
