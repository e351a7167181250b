#!/usr/bin/env python3
"""Start-up of the game to its first frame, from the moment the process is
started (so loading the program and its libraries counts), over several runs.

  bench/app/startup.py BINARY [--runs N] [--against OTHER] [--headless] [ARGS...]

Runs BINARY --startup-report --frames 1 --scene Gameplay (plus ARGS), reads
its "startup:" lines and prints, per step, the median time since main, then
the median time from process start to the first frame last. With --against,
OTHER (another build) runs the same command alternately with BINARY, each on
a fresh data directory of its own, and the ratio BINARY / OTHER comes last.
Windowed runs need a display (bash scripts/with-xvfb python3 bench/app/startup.py ...).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(binary, data, rest):
    cmd = [binary, "--startup-report", "--frames", "1", "--scene", "Gameplay", "--data-dir", data] + rest
    t0 = time.monotonic()
    p = subprocess.Popen(cmd, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    first, steps = None, {}
    for line in p.stderr:
        if not line.startswith("startup:"):
            continue
        name, ms = line[len("startup:"):].rsplit(None, 2)[0].strip(), float(line.split()[-2])
        steps[name] = ms
        if name.startswith("first frame shown") or name.startswith("first frame done"):
            first = (time.monotonic() - t0) * 1000
    p.wait()
    return first, steps, p.returncode


def report(label, firsts, steps):
    for name, values in steps.items():
        print("%s%-28s %7.1f ms since main (median of %d)" % (label, name, statistics.median(values), len(values)))
    print("%sprocess start to first frame: median %.1f ms, min %.1f, max %.1f over %d runs"
          % (label, statistics.median(firsts), min(firsts), max(firsts), len(firsts)))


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
    sides = [binary]
    if "--against" in rest:
        i = rest.index("--against")
        sides = [rest[i + 1], binary]  # the other first, so neither always runs on a warmer cache
        del rest[i:i + 2]
    results = {b: ([], {}) for b in sides}
    with tempfile.TemporaryDirectory() as data:
        for _ in range(runs):
            for k, b in enumerate(sides):
                first, steps, rc = run_once(b, os.path.join(data, str(k)), rest)
                if first is None:
                    print("%s: no first frame reported (exit %d)" % (b, rc))
                    return 1
                results[b][0].append(first)
                for name, ms in steps.items():
                    results[b][1].setdefault(name, []).append(ms)
    if len(sides) == 1:
        report("", *results[binary])
        return 0
    for b in sides:
        print("== %s" % b)
        report("  ", *results[b])
    other, this = (statistics.median(results[b][0]) for b in sides)
    print("ratio %s / %s: %.3f (%.1f ms against %.1f ms)" % (binary, sides[0], this / other, this, other))
    return 0


if __name__ == "__main__":
    sys.exit(main())
