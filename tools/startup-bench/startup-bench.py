#!/usr/bin/env python3
"""Start-up cost of the terminal: starts it offscreen RUNS times (default 10) with a fresh
home folder each time and prints the median time from process start to the login
window's first paint, and the resident memory at that moment.

    tools/startup-bench/startup-bench.py [build-folder] [runs]

Needs the probe program built: cmake --build <build> --target nuvela-startup-probe
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run_once(probe):
    with tempfile.TemporaryDirectory(prefix="nuvela-bench-") as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   QT_QPA_PLATFORM="offscreen")
        start = time.monotonic_ns()
        out = subprocess.run([probe], env=env, capture_output=True, text=True, timeout=60)
        for line in out.stdout.splitlines():
            parts = line.split()
            if len(parts) == 4 and parts[0] == "FIRST-PAINT":
                return (int(parts[1]) - start) / 1e6, int(parts[3]) / 1024.0
        raise RuntimeError("no first paint reported:\n" + out.stdout + out.stderr)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    probe = os.path.join(build, "bin", "nuvela-startup-probe")
    if not os.path.exists(probe):
        sys.exit(f"{probe} is missing: cmake --build {build} --target nuvela-startup-probe")
    run_once(probe)  # warm the file cache; not counted
    samples = [run_once(probe) for _ in range(runs)]
    times = [t for t, _ in samples]
    memory = [m for _, m in samples]
    print(f"runs: {runs}")
    print(f"first paint: median {statistics.median(times):.1f} ms (min {min(times):.1f}, max {max(times):.1f})")
    print(f"resident memory at first paint: median {statistics.median(memory):.1f} MB")
    print("target: under 300 ms and under 120 MB")


if __name__ == "__main__":
    main()
