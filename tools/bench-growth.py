#!/usr/bin/env python3
"""Growth of the benchmarks that run at several sizes, from a Google
Benchmark JSON report made with repetitions: for each family, between
consecutive sizes, the ratio of the median times (processor time unless
the benchmark measures real time) and the exponent k of t ~ n^k.
    bench-growth.py <report.json>
"""
import json
import math
import re
import sys


def main(path):
    with open(path) as f:
        report = json.load(f)
    runs = report.get("benchmarks", [])
    # With repetitions, their medians; else the single runs.
    medians = [b for b in runs if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median"]
    families = {}
    for b in medians or runs:
        # Options such as real_time or iterations:1 are not sizes.
        parts = [p for p in b["run_name"].split("/") if ":" not in p and not p.endswith("_time")]
        if len(parts) < 2 or not re.fullmatch(r"\d+", parts[-1]):
            continue
        family = "/".join(parts[:-1])
        # The time the benchmark measures by: the processor's unless it asked for real time.
        t = b["real_time"] if "/real_time" in b["run_name"] else b["cpu_time"]
        families.setdefault(family, []).append((int(parts[-1]), t, b.get("time_unit", "ns")))
    for family, sizes in families.items():
        sizes.sort()
        for (n1, t1, unit), (n2, t2, _) in zip(sizes, sizes[1:]):
            if n1 == n2 or t1 <= 0 or t2 <= 0:
                continue
            k = math.log(t2 / t1) / math.log(n2 / n1)
            print("growth %-40s %8d -> %-8d %10.3g -> %-10.3g %s  x%.1f  exponent %.2f"
                  % (family, n1, n2, t1, t2, unit, t2 / t1, k))


if __name__ == "__main__":
    main(sys.argv[1])
