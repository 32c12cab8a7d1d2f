#!/usr/bin/env python3
"""Soak run: the game plays many missions by itself, headless, in one process (menu and game scenes
reloaded each time), and this reports how the process held up: peak resident memory after mission 20
and after the last one, every warning and error line of the log, and the frames per second of game
time simulated.

    tools/playcheck/soak.py [--missions 200] [--seed 1] [--binary build/bin/granite-squad]
"""
import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--missions", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "granite-squad"))
    ap.add_argument("--early", type=int, default=20, help="mission after which memory is first read")
    args = ap.parse_args()

    with tempfile.TemporaryDirectory() as data:
        cmd = [args.binary, "--headless", "--autoplay", "--autoplay-missions", str(args.missions),
               "--seed", str(args.seed), "--data-dir", data]
        started = time.monotonic()
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        memory = {}
        problems = collections.Counter()
        missions = 0
        outcomes = collections.Counter()
        summary = ""
        wall_seconds = 0.0
        for line in proc.stdout:
            line = line.rstrip("\n")
            m = re.match(r"Mission (\d+): .*?, (complete|failed|abandoned),", line)
            if m:
                missions = int(m.group(1))
                outcomes[m.group(2)] += 1
                if missions in (args.early, args.missions):
                    memory[missions] = peak_rss_kib(proc.pid)
                if missions % 10 == 0:
                    print(f"  ... {missions} missions", file=sys.stderr)
                continue
            if line.startswith("Summary:"):
                summary = line
                continue
            took = re.search(r"Autoplay took ([\d.]+) wall seconds", line)
            if took:
                wall_seconds = float(took.group(1))
                continue
            lvl = re.search(r"\[(warning|error)\] (.*)", line)
            if lvl:
                problems[(lvl.group(1), lvl.group(2))] += 1
        code = proc.wait()
        wall = time.monotonic() - started

    print(f"missions played: {missions} ({dict(outcomes)}), exit code {code}, {wall:.0f} s wall")
    for k in sorted(memory):
        print(f"peak resident memory after mission {k}: {memory[k] / 1024:.1f} MiB")
    if args.early in memory and args.missions in memory:
        print(f"growth: {(memory[args.missions] - memory[args.early]) / 1024:.2f} MiB")
    m = re.search(r"(\d+) frames, ([\d.]+) game seconds", summary)
    if m and wall_seconds > 0:
        frames, game, wall_s = int(m.group(1)), float(m.group(2)), wall_seconds
        print(f"simulated: {frames} frames, {game:.0f} game seconds in {wall_s:.0f} s: "
              f"{frames / max(wall_s, 1e-9):.0f} frames per wall second")
    print(f"warning and error lines: {sum(problems.values())}")
    for (level, text), n in problems.most_common():
        print(f"  {n:5d} x [{level}] {text}")
    return 0 if code == 0 and missions == args.missions else 1


if __name__ == "__main__":
    sys.exit(main())
