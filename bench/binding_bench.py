#!/usr/bin/env python3
"""The Python module's cost per call: every cell of a level painted by a set_tile call of its
own, timed through the module, against the same calls made from C++ (map_bench's
PaintEveryCellOneCallEach). Run by hand from the repository, after a build:

    PYTHONPATH=build/python python3 bench/binding_bench.py build
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import zarbo

ROUNDS = 7


def python_per_call(level):
    timings = []
    for round_number in range(ROUNDS):
        tile = round_number % 200 + 1
        started = time.perf_counter()
        for x in range(240):
            for y in range(60):
                level.set_tile(x, y, 0, tile)
        timings.append((time.perf_counter() - started) / (240 * 60))
    return statistics.median(timings) * 1e6


def cplusplus_per_call(build):
    result = subprocess.run(
        [os.path.join(build, "bench", "map_bench"), "--benchmark_filter=PaintEveryCellOneCallEach",
         "--benchmark_repetitions=5", "--benchmark_format=json"],
        check=True, capture_output=True, text=True)
    runs = [run for run in json.loads(result.stdout)["benchmarks"]
            if run.get("aggregate_name") == "median"]
    return runs[0]["seconds_per_cell"] * 1e6


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([os.path.join(build, "bin", "zarbo-cli"), "make-demo", folder], check=True,
                       stdout=subprocess.DEVNULL)
        level = zarbo.Game(folder).level(0)
        through_python = python_per_call(level)
    from_cplusplus = cplusplus_per_call(build)
    print(f"set_tile through the module: {through_python:.3f} us a cell (median of {ROUNDS})")
    print(f"the same from C++:           {from_cplusplus:.3f} us a cell (median of 5)")
    print(f"the binding's cost:          {through_python - from_cplusplus:.3f} us a call")


if __name__ == "__main__":
    main()
