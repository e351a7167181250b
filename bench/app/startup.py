#!/usr/bin/env python3
"""Start-up of the game to its first frame, from the moment the process is
started (so loading the program and its libraries counts), over several runs.

  bench/app/startup.py BINARY [--runs N] [--headless] [ARGS...]

Runs BINARY --startup-report --frames 1 --scene Gameplay (plus ARGS), reads
its "startup:" lines and prints, per step, the median time since main, then
the median time from process start to the first frame last. Windowed runs
need a display (bash scripts/with-xvfb python3 bench/app/startup.py ...).
"""
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    binary, rest = args[0], args[1:]
    runs = 7
    if "--runs" in rest:
        i = rest.index("--runs")
        runs = int(rest[i + 1])
        del rest[i:i + 2]
    steps = {}
    firsts = []
    with tempfile.TemporaryDirectory() as data:
        cmd = [binary, "--startup-report", "--frames", "1", "--scene", "Gameplay", "--data-dir", data] + rest
        for _ in range(runs):
            t0 = time.monotonic()
            p = subprocess.Popen(cmd, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
            first = None
            for line in p.stderr:
                if not line.startswith("startup:"):
                    continue
                name, ms = line[len("startup:"):].rsplit(None, 2)[0].strip(), float(line.split()[-2])
                steps.setdefault(name, []).append(ms)
                if name.startswith("first frame"):
                    first = (time.monotonic() - t0) * 1000
            p.wait()
            if first is None:
                print("no first frame reported (exit %d)" % p.returncode)
                return 1
            firsts.append(first)
    for name, values in steps.items():
        print("%-28s %7.1f ms since main (median of %d)" % (name, statistics.median(values), len(values)))
    print("process start to first frame: median %.1f ms, min %.1f, max %.1f over %d runs"
          % (statistics.median(firsts), min(firsts), max(firsts), len(firsts)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
