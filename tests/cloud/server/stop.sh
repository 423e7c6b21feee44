#!/usr/bin/env bash
# Stops what start.sh started in the work folder, by pid, and waits for it.
set -uo pipefail
work="$1"
wait_gone() {
  for _ in $(seq 1 100); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  kill -9 "$1" 2>/dev/null || true
}
if [ -f "$work/state.txt" ]; then
  pid="$(sed -n 's/^pid=//p' "$work/state.txt")"
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait_gone "$pid"
  fi
  rm -f "$work/state.txt"
fi
if [ -f "$work/mariadbd.pid" ]; then
  pid="$(cat "$work/mariadbd.pid")"
  if kill -0 "$pid" 2>/dev/null; then
    mariadb-admin --no-defaults --socket="$work/mysql.sock" -uroot shutdown >/dev/null 2>&1 || kill "$pid"
    wait_gone "$pid"
  fi
  rm -f "$work/mariadbd.pid"
fi
rm -rf "$work/db"
