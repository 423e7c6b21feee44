#!/usr/bin/env bash
# Runs every benchmark program of the given build folder, then the timers
# under Wine, and ends with one table of every comparison: the rows
# "summary<TAB>operation<TAB>ours ms<TAB>peer ms<TAB>ratio<TAB>target" that
# any benchmark prints (tools/benchcompare) are collected from the log.
# Google Benchmark programs run with repetitions; families measured at
# several sizes print their growth and its exponent (tools/bench-growth.py).
set -euo pipefail
bench_dir="$(cd "$1" && pwd)"
dir="$bench_dir/benchmarks"
root="$(cd "$(dirname "$0")/.." && pwd)"
log="$bench_dir/bench-log.txt"
failed="$bench_dir/bench-failed.txt"  # the benchmarks that failed, one a line
: >"$log"
: >"$failed"

run_benchmarks() {
if [ -d "$dir" ]; then
  # The files the benchmarks write under relative names stay in the build.
  work="$bench_dir/bench-work"
  mkdir -p "$work"
  for b in "$dir"/*_bench; do
    [ -x "$b" ] || continue
    name="$(basename "$b")"
    echo "== $name"
    json="$work/$name.json"
    rm -f "$json"
    (cd "$work" && "$b" --benchmark_min_time=0.1 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
      --benchmark_out="$json" --benchmark_out_format=json) || { echo "$name failed (exit $?)"; echo "$name" >>"$failed"; }
    [ -s "$json" ] && /usr/bin/python3 "$root/tools/bench-growth.py" "$json"
  done
else
  echo "no benchmarks built"
fi

# Start-up under Wine: time from process start to the first page shown,
# against a bare Win32 window program started the same way.
win="$root/build/win"
if [ "${TABULO_BENCH_WINE:-1}" = 1 ]; then
  [ -f "$win/CMakeCache.txt" ] || cmake -S "$root" -B "$win" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$win" -j"${JOBS:-3}" --target tabulo3 startup_timer bare_window editor_open_timer >/dev/null
  echo "== startup (Wine)"
  (
    cd "$root"
    source tools/wine-env.sh
    source tools/xvfb.sh
    tools/wineprefix.sh
    start_xvfb
    trap stop_xvfb EXIT
    mkdir -p "$win/bench-out"
    # The timers' settings and scratch files go to the build's folder, not
    # the checkout.
    cd "$win/bench-out"
    # Single starts under Wine spread by a third around their median. With
    # 21 pairs the ratio of two batches' medians still moved by about 0.05,
    # as much as the margin to the targets; 61 pairs bring that to about
    # 0.02 (some 90 s for the three folders).
    TABULO_DIST="$win/dist" TABULO_OUT="$win/bench-out" "$root/tools/wine-run.sh" "$win/bench/startup_timer.exe" 61
    echo "== home repaint (Wine)"
    cmake --build "$win" -j"${JOBS:-3}" --target homepaint_timer >/dev/null
    "$root/tools/wine-run.sh" "$win/bench/homepaint_timer.exe" || echo "home repaint above its target"
    echo "== contact editor opening (Wine)"
    "$root/tools/wine-run.sh" "$win/bench/editor_open_timer.exe"
    echo "== labels page (Wine)"
    cmake --build "$win" -j3 --target labelspage_timer >/dev/null
    # Straight into a file, shown also when the time runs out.
    page_log="$win/bench-out/labelspage_timer.txt"
    rc=0
    timeout 600 wine "$win/bench/labelspage_timer.exe" </dev/null >"$page_log" 2>&1 || rc=$?
    cat "$page_log"
    [ "$rc" = 0 ] || echo "labels page above its target or not finished (exit $rc)"
    echo "== list page (Wine)"
    cmake --build "$win" -j3 --target listpage_timer >/dev/null
    timeout 900 "$root/tools/wine-run.sh" "$win/bench/listpage_timer.exe" || echo "list page timer failed or not finished"
    echo "== list printout (Wine)"
    cmake --build "$win" -j"${JOBS:-3}" --target listprint_timer >/dev/null
    timeout 900 "$root/tools/wine-run.sh" "$win/bench/listprint_timer.exe" || echo "list printout above its target or not finished"
    echo "== manual page at 900 px (Wine) against poppler (native), both in process"
    cmake --build "$win" -j"${JOBS:-3}" --target pdfrender_timer >/dev/null
    "$root/tools/pdf-render-bench.sh" "$win/bench/pdfrender_timer.exe" "$bench_dir/manual/manual_de.pdf" \
      "$dir/tools/bench_compare" "$dir/tools/pdfrender_poppler" || echo "manual page render failed"
  )
fi
}

set +e
(set -e; run_benchmarks) 2>&1 | tee -a "$log"
status=${PIPESTATUS[0]}
set -e
echo "== summary (load: $(uptime | sed 's/.*load average: //'))" | tee -a "$log"
"$dir/tools/bench_compare" --table <"$log"
if [ -s "$failed" ]; then
  echo "failed: $(tr '\n' ' ' <"$failed")"
  [ "$status" != 0 ] || status=1
fi
exit "$status"
