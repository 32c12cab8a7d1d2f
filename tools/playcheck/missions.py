#!/usr/bin/env python3
"""Can every mission be won, and how hard is each? The game's own player (--autoplay) plays each
mission of each set from a fresh save through the automation driver, once per seed, and this prints
per mission the outcome with each seed, the mean game seconds, damage taken and shots fired, then a
summary per set: missions completed with the first seed and with at least one of the seeds.

    tools/playcheck/missions.py [--seeds 1-5] [--sets GamePlay,GamePlayNight] [--missions 1-20] [--jobs 3]
"""
import argparse
import concurrent.futures
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

LINE = re.compile(r"Mission \d+: set (\S+), mission (\d+), (complete|failed|abandoned), kills (\d+), "
                  r"head shots (\d+), cash (-?\d+) -> (-?\d+), ([\d.]+) game seconds, "
                  r"damage taken (\d+), shots fired (\d+)")


class Game:
    def __init__(self, binary, seed, data):
        self.proc = subprocess.Popen(
            [binary, "--headless", "--drive", "--autoplay", "--autoplay-missions", "100000", "--seed", str(seed),
             "--data-dir", data],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(self, **cmd):
        self.proc.stdin.write(json.dumps(cmd) + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        if not answer.get("ok"):
            raise RuntimeError(f"{cmd}: {answer.get('error')}")
        return answer

    def close(self):
        try:
            self.send(cmd="quit")
        except Exception:
            pass
        self.proc.wait(timeout=10)


def play(binary, scene, mission, seed, limit):
    """One mission from a fresh save: its report line parsed, or an outcome of "no end"."""
    with tempfile.TemporaryDirectory() as data:
        game = Game(binary, seed, data)
        try:
            game.send(cmd="seed", value=seed)
            game.send(cmd="prefs.set", key="LevelToPlay", type="string", value=f"{mission:02d}")
            game.send(cmd="load", scene=scene)
            game.send(cmd="log")
            waited = 0.0
            while waited < limit:
                game.send(cmd="step", seconds=5)
                waited += 5
                for line in game.send(cmd="log")["lines"]:
                    m = LINE.search(line["text"])
                    if m:
                        return {"outcome": m.group(3), "seconds": float(m.group(8)),
                                "damage": int(m.group(9)), "shots": int(m.group(10))}
        finally:
            game.close()
    return {"outcome": "no end", "seconds": limit, "damage": 0, "shots": 0}


def numbers(text):
    first, _, last = text.partition("-")
    return list(range(int(first), int(last or first) + 1))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seeds", default="1", help="a seed or a range of them, e.g. 1-5")
    ap.add_argument("--sets", default="GamePlay,GamePlayNight")
    ap.add_argument("--missions", default="1-20")
    ap.add_argument("--limit", type=float, default=700, help="game seconds before a mission counts as lost")
    ap.add_argument("--jobs", type=int, default=3, help="games played at once")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "granite-squad"))
    args = ap.parse_args()
    seeds, missions, sets = numbers(args.seeds), numbers(args.missions), args.sets.split(",")

    runs = [(scene, n, seed) for scene in sets for n in missions for seed in seeds]
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = dict(zip(runs, pool.map(lambda r: play(args.binary, *r, args.limit), runs)))

    short = {"complete": "won", "failed": "lost", "abandoned": "stall", "no end": "stall"}
    seed_cols = " ".join(f"s{s:<4}" for s in seeds)
    print(f"{'set':<14} {'mission':>7}  {seed_cols}  {'won':>5} {'seconds':>8} {'damage':>7} {'shots':>6}")
    summary = []
    for scene in sets:
        first_won = any_won = 0
        for n in missions:
            rs = [results[(scene, n, s)] for s in seeds]
            won = [r for r in rs if r["outcome"] == "complete"]
            first_won += rs[0]["outcome"] == "complete"
            any_won += bool(won)
            mean = lambda key: statistics.mean(r[key] for r in rs)  # noqa: E731
            cols = " ".join(f"{short[r['outcome']]:<5}" for r in rs)
            print(f"{scene:<14} {n:>7}  {cols}  {len(won):>2}/{len(rs):<2} {mean('seconds'):>8.1f} "
                  f"{mean('damage'):>7.0f} {mean('shots'):>6.0f}", flush=True)
        summary.append(f"{scene}: {first_won} of {len(missions)} complete with seed {seeds[0]}, {any_won} of "
                       f"{len(missions)} with at least one of seeds {args.seeds}")
    for line in summary:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
