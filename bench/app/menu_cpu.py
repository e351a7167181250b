#!/usr/bin/env python3
"""Processor time of the game sitting in a menu screen in a window.

  bench/app/menu_cpu.py BINARY [--runs N] [--seconds S] [SCREEN...]

SCREEN is main, levels, vehicles, settings or store (default: all). Each run
starts BINARY --scene MainMenu on a fresh data directory (the first visit
already made, so the main menu stays), opens the screen as a player does (a
click with xdotool on its button), waits a second, then reads the process's
processor time (every thread, user and system) over S seconds (default 10).
Screens are run in turn, N rounds (default 3); per screen it prints the cores
used: median and spread. Needs a display (bash scripts/with-xvfb python3
bench/app/menu_cpu.py ...); prefix taskset -c 0,1 for two cores.
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

# Where each screen's button is in the 1280x720 window (screen units).
BUTTONS = {
    "main": None,
    "levels": (220, 310),
    "vehicles": (220, 454),
    "settings": (220, 526),
    "store": (1110, 440),
}


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime: fields 14 and 15, counted from the state (field 3).
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def window_of(pid, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        out = subprocess.run(["xdotool", "search", "--pid", str(pid)], capture_output=True, text=True).stdout.split()
        if out:
            return out[-1]
        time.sleep(0.1)
    raise RuntimeError("the game's window did not appear")


def measure(binary, screen, seconds):
    with tempfile.TemporaryDirectory() as data:
        with tempfile.NamedTemporaryFile("w", suffix=".t3d", delete=False) as script:
            script.write("set-pref int NewUser 1\n")
        subprocess.run([binary, "--headless", "--data-dir", data, "--script", script.name],
                       check=True, capture_output=True)
        os.unlink(script.name)
        game = subprocess.Popen([binary, "--scene", "MainMenu", "--data-dir", data],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = window_of(game.pid)
            time.sleep(1.5)
            if BUTTONS[screen]:
                x, y = BUTTONS[screen]
                subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], check=True)
                # Off the button, so nothing stays highlighted under the pointer.
                subprocess.run(["xdotool", "mousemove", "--window", window, "640", "700"], check=True)
            time.sleep(1.5)
            before = cpu_seconds(game.pid)
            time.sleep(seconds)
            return (cpu_seconds(game.pid) - before) / seconds
        finally:
            game.send_signal(signal.SIGINT)
            game.wait(timeout=30)


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    binary, rest = args[0], args[1:]
    runs, seconds = 3, 10.0
    if "--runs" in rest:
        i = rest.index("--runs")
        runs = int(rest[i + 1])
        del rest[i:i + 2]
    if "--seconds" in rest:
        i = rest.index("--seconds")
        seconds = float(rest[i + 1])
        del rest[i:i + 2]
    screens = rest or list(BUTTONS)
    for s in screens:
        if s not in BUTTONS:
            print(f"unknown screen {s}: one of {', '.join(BUTTONS)}")
            return 2
    cores = {s: [] for s in screens}
    for _ in range(runs):
        for s in screens:
            cores[s].append(measure(binary, s, seconds))
    print(f"cores busy over {seconds:g} s, {runs} runs, load {os.getloadavg()[0]:.1f}:")
    for s in screens:
        c = cores[s]
        print(f"  {s:9s} median {statistics.median(c):.2f} ({min(c):.2f}-{max(c):.2f})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
