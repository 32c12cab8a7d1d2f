#!/usr/bin/env python3
"""Can every mission be won? The game's own player (--autoplay) plays each mission of each set once,
from a fresh save, through the automation driver, and this prints the outcome of each and the number
completed per set.

    tools/playcheck/missions.py [--seed 1] [--sets GamePlay,GamePlayNight] [--missions 1-20]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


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


def play(game, scene, mission, limit):
    game.send(cmd="seed", value=1)
    game.send(cmd="prefs.set", key="LevelToPlay", type="string", value=f"{mission:02d}")
    game.send(cmd="load", scene=scene)
    game.send(cmd="log")
    waited = 0.0
    while waited < limit:
        game.send(cmd="step", seconds=5)
        waited += 5
        for line in game.send(cmd="log")["lines"]:
            text = line["text"]
            if text.startswith("Mission ") and ", mission " in text:
                return text
    return f"mission {mission:02d}: no end after {limit:.0f} s"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--sets", default="GamePlay,GamePlayNight")
    ap.add_argument("--missions", default="1-20")
    ap.add_argument("--limit", type=float, default=700, help="game seconds before a mission counts as lost")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "granite-squad"))
    args = ap.parse_args()
    first, _, last = args.missions.partition("-")
    numbers = range(int(first), int(last or first) + 1)
    totals = {}
    for scene in args.sets.split(","):
        won = 0
        for n in numbers:
            with tempfile.TemporaryDirectory() as data:
                game = Game(args.binary, args.seed, data)
                try:
                    line = play(game, scene, n, args.limit)
                finally:
                    game.close()
            print(f"{scene} {n:02d}: {line}", flush=True)
            won += ", complete," in line
        totals[scene] = won
    for scene, won in totals.items():
        print(f"{scene}: {won} of {len(numbers)} missions complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
