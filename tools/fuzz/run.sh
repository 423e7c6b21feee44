#!/usr/bin/env bash
# Builds the libFuzzer targets of the store, the online-store client and the
# backup readers with clang in build/fuzz and runs each for a bounded time over its committed
# seed corpus (copied, so new inputs stay out of the tree). A crash fails the
# script.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-20}"
[ -f "$out/CMakeCache.txt" ] || cmake -S "$root/tools/fuzz" -B "$out" -G Ninja \
  -DCMAKE_CXX_COMPILER=/usr/bin/clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$out" -j"$(nproc)" >"$out/build.log" 2>&1 || { echo "fuzz: build failed, see $out/build.log"; tail -20 "$out/build.log"; exit 1; }
names=(block_reader payload_decoder reply_parser row_text keyvalue_file backup_reader old_reader pdf_reader kix_risk kix_code csv_reader)
# Every seed once, named by its path relative to the tree as a reproducer
# is named: a target must find all of them.
for name in "${names[@]}"; do
  if ! (cd "$root" && "$out/${name}_fuzz" tools/fuzz/corpus/"$name"/* >"$out/$name-seeds.log" 2>&1); then
    echo "fuzz $name: a seed failed, see $out/$name-seeds.log"
    tail -20 "$out/$name-seeds.log"
    exit 1
  fi
done
# The targets run side by side (each on one core), so the wall time stays
# that of one target.
pids=()
for name in "${names[@]}"; do
  work="$out/corpus-$name"
  rm -rf "$work"
  mkdir -p "$work"
  cp "$root/tools/fuzz/corpus/$name"/* "$work"/
  "$out/${name}_fuzz" -max_total_time="$seconds" -max_len=16384 -artifact_prefix="$out/$name-" "$work" \
    >"$out/$name.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!names[@]}"; do
  name="${names[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz $name: ok ($(grep -c . "$out/$name.log") log lines)"
  else
    echo "fuzz $name: FAILED, see $out/$name.log"
    tail -20 "$out/$name.log"
    status=1
  fi
done
exit $status
