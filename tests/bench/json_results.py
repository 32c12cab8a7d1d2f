#!/usr/bin/env python3
"""The benchmarks' JSON results stay parseable while the game logs: a benchmark that writes log lines
(the shooter's steps in a yard without a navigation mesh) is run, its standard output must be one
JSON document with its results, and the log lines must have gone to standard error.

    tests/bench/json_results.py build/bin/granite-bench
"""
import json
import subprocess
import sys


def main(bench):
    run = subprocess.run([bench, "--benchmark_format=json", "--benchmark_filter=BM_ShooterStep/20$",
                          "--benchmark_min_time=0.01"], capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        sys.exit(f"the benchmark failed ({run.returncode}): {run.stderr[-2000:]}")
    try:
        results = json.loads(run.stdout)
    except json.JSONDecodeError as e:
        sys.exit(f"standard output is not JSON ({e}); it begins: {run.stdout[:300]!r}")
    names = [b["name"] for b in results.get("benchmarks", [])]
    if names != ["BM_ShooterStep/20"]:
        sys.exit(f"unexpected results: {names}")
    if "No navigation mesh" not in run.stderr:
        sys.exit("the benchmark's log lines were not on standard error: " + run.stderr[-500:])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
