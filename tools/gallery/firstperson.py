#!/usr/bin/env python3
"""First-person sheet: the player's view of every gun in hand, through its switch (coming up),
its reload and its reload from an empty clip, at moments through each, with an index.html that
lays them out as a contact sheet.

    tools/gallery/firstperson.py OUT_DIR [--binary build/bin/granite-squad]

Plays the sample yard with its soldiers switched off. Needs a display (scripts/screens --motion
starts Xvfb when there is none).
"""
import argparse
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from gallery import Game  # noqa: E402  (the same driven game in a window)

GUNS = ["Shotgun", "MP5", "AK47", "M4", "Sniper"]
SWITCH = [0.1, 0.25, 0.45]  # seconds after the switch
RELOAD = [0.15, 0.35, 0.55, 0.8, 0.97]  # of the reload time
WEAPONS = "Player/FPS Weapons"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "granite-squad"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as data:
        game = Game(args.binary, data, portrait=False)
        send = game.send
        send(cmd="load", scene="ShooterSample")
        send(cmd="step", frames=2)
        for found in send(cmd="find", component="Enemy").get("paths", []):
            send(cmd="set", path=found, component="Enemy", field="enabled", value=False)
        for gun in GUNS:
            send(cmd="set", path=f"{WEAPONS}/{gun}", component="Weapon", field="owned", value=True)
        send(cmd="step", seconds=1)
        rows = []

        def shoot(gun, what, when):
            f = os.path.join(args.out, f"fp-{gun}-{what}-{when}.png")
            if send(cmd="screenshot", file=f).get("ok"):
                rows[-1][1].append(f)

        for _ in GUNS:
            send(cmd="call", path=WEAPONS, component="WeaponSwitcher", op="nextWeapon")
            gun = next(g for g in GUNS if send(cmd="get", path=f"{WEAPONS}/{g}").get("shown"))
            path = f"{WEAPONS}/{gun}"
            reload_time = send(cmd="get", path=path)["components"]["Weapon"]["reloadTime"]
            rows.append((f"{gun}: switch in", []))
            clock = 0.0
            for t in SWITCH:
                send(cmd="step", seconds=t - clock)
                clock = t
                shoot(gun, "switch", f"{t:.2f}s")
            send(cmd="step", seconds=1)
            for what, clip in (("reload", None), ("reload-empty", 0)):
                rows.append((f"{gun}: {what} ({reload_time:.2f} s)", []))
                if clip is not None:
                    send(cmd="set", path=path, component="Weapon", field="bulletsLeft", value=clip)
                send(cmd="call", path=path, component="Weapon", op="WeaponReload")
                clock = 0.0
                for p in RELOAD:
                    send(cmd="step", seconds=p * reload_time - clock)
                    clock = p * reload_time
                    shoot(gun, what, f"{p:.2f}")
                send(cmd="step", seconds=reload_time)
        send(cmd="quit")
        game.proc.wait(timeout=20)
    for problem in game.problems:
        print(f"firstperson: {problem}", file=sys.stderr)
    with open(os.path.join(args.out, "firstperson.html"), "w") as fh:
        fh.write("<!doctype html><title>First person</title>\n")
        for title, pictures in rows:
            fh.write(f"<h3>{title}</h3><p>\n")
            for p in pictures:
                fh.write(f'<img src="{os.path.basename(p)}" width="320" title="{os.path.basename(p)}">\n')
            fh.write("</p>\n")
    print("\n".join(p for _, pictures in rows for p in pictures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
