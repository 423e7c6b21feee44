#!/usr/bin/env bash
# Runs every benchmark program of the given build folder.
set -euo pipefail
dir="$1/benchmarks"
[ -d "$dir" ] || { echo "no benchmarks built"; exit 0; }
for b in "$dir"/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
