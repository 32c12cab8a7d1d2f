#!/usr/bin/env python3
"""GPU budget of a mission frame: drives the game in a window through the automation driver, plays a
few seconds of a day and a night mission and prints what one frame asks of the graphics device
(draw calls, triangles, shadow passes; the renderer's own counts), against the budget set for a
mid-range phone, and the frame time this machine took to draw it.

    tools/gpubudget/budget.py [--missions 01,05|all] [--quality medium] [--portrait]
                              [--binary build/bin/granite-squad]

The frame time comes from whatever renders the window here; under Xvfb that is Mesa's software
rasterizer, which says nothing of a phone's GPU. The counts are what matter: they are the same on
every device. Exits 1 when a frame is over the budget. Needs a display (starts Xvfb when there is
none, as scripts/screens does).
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "gallery"))
from gallery import Game  # noqa: E402  (the same driven game in a window)

# A mid-range phone at 60 frames a second: what one frame may ask of it.
BUDGET = {"drawCalls": 100, "triangles": 60000, "shadowPasses": 3}


def measure(game, scene, mission):
    game.send(cmd="prefs.set", key="LevelToPlay", type="string", value=mission)
    game.send(cmd="load", scene=scene)
    game.send(cmd="step", frames=3)
    game.send(cmd="call", path="GameManager", component="GameManager", op="ObjectiveContinue")
    game.send(cmd="step", frames=120)
    # The worst of a few frames while the player looks round the level.
    worst = {}
    for turn in range(8):
        game.send(cmd="input", look=[45, 0])
        game.send(cmd="step", frames=2)
        stats = game.send(cmd="render.stats")
        for key in ("drawCalls", "triangles", "shadowPasses", "shadowDrawCalls", "shadowTriangles"):
            worst[key] = max(worst.get(key, 0), stats[key])
    frames = 60
    t0 = time.perf_counter()
    game.send(cmd="step", frames=frames)
    worst["frameMs"] = (time.perf_counter() - t0) * 1000 / frames
    return worst


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--missions", default="01,05")
    ap.add_argument("--quality", choices=("low", "medium", "high", "auto"), default="auto",
                    help="the render quality to draw at (auto is high on a desktop)")
    ap.add_argument("--portrait", action="store_true")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "granite-squad"))
    args = ap.parse_args()
    xvfb = None
    if not os.environ.get("DISPLAY"):
        display = f":{random.randint(110, 180)}"
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1280x24"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        time.sleep(1)
        os.environ.update(DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1")
    over = []
    game = None
    try:
        with tempfile.TemporaryDirectory() as data:
            game = Game(args.binary, data, args.portrait)
            try:
                game.send(cmd="prefs.set", key="MediationUserConsent", type="int", value=0)
                # Stored as the settings screen stores it, so the game's start applies it too.
                game.send(cmd="prefs.set", key="RenderQuality", type="string", value=args.quality)
                quality = game.send(cmd="render.quality", quality=args.quality)
                budget = ", ".join(f"{k} <= {v}" for k, v in BUDGET.items())
                print(f"budget per frame (mid-range phone, 60 fps): {budget}")
                print(f"render quality {quality['quality']} ({quality['tier']})")
                missions = ([f"{n:02}" for n in range(1, 21)] if args.missions == "all"
                            else args.missions.split(","))
                for scene in ("GamePlay", "GamePlayNight"):
                    for mission in missions:
                        s = measure(game, scene, mission)
                        print(f"{scene:13} {mission}: {s['drawCalls']:4} draw calls, {s['triangles']:6} triangles, "
                              f"{s['shadowPasses']} shadow passes ({s['shadowDrawCalls']} draws, "
                              f"{s['shadowTriangles']} triangles of them); {s['frameMs']:.1f} ms a frame here")
                        over += [f"{scene} {mission} {k} {s[k]} > {v}" for k, v in BUDGET.items() if s[k] > v]
            finally:
                game.close()
    finally:
        if xvfb:
            xvfb.kill()
    for o in over:
        print("over budget:", o)
    for p in game.problems if game else []:
        print("problem:", p, file=sys.stderr)
    return 1 if over or not game or game.problems else 0


if __name__ == "__main__":
    sys.exit(main())
