#!/usr/bin/env bash
# Builds the store's and the backup's libFuzzer targets with clang in build/fuzz and runs each
# for a bounded time over its committed seed corpus (copied, so new inputs
# stay out of the tree). A crash fails the script.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-20}"
[ -f "$out/CMakeCache.txt" ] || cmake -S "$root/tools/fuzz" -B "$out" -G Ninja \
  -DCMAKE_CXX_COMPILER=/usr/bin/clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$out" -j"$(nproc)" >/dev/null
status=0
for name in block_reader payload_decoder backup_reader old_reader; do
  work="$out/corpus-$name"
  rm -rf "$work"
  mkdir -p "$work"
  cp "$root/tools/fuzz/corpus/$name"/* "$work"/
  if "$out/${name}_fuzz" -max_total_time="$seconds" -max_len=16384 -artifact_prefix="$out/$name-" "$work" \
      >"$out/$name.log" 2>&1; then
    echo "fuzz $name: ok ($(grep -c . "$out/$name.log") log lines)"
  else
    echo "fuzz $name: FAILED, see $out/$name.log"
    tail -20 "$out/$name.log"
    status=1
  fi
done
exit $status
