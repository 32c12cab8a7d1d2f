#!/usr/bin/env python3
"""Screenshot gallery: drives the game in a window through the automation driver and writes a PNG of
every screen (splash, consent, the menu and each of its screens, store, mission list, loading, a
mission's start, the HUD in a fight and its cues, pause, complete, a death, failed, the full-screen
promotion, the more-games panel and each advert) into a folder, in landscape or portrait.

    tools/gallery/gallery.py OUT_DIR [--portrait] [--safe-area L,T,R,B] [--binary build/bin/granite-squad]

With --safe-area the screen has a notch (pixels of each edge covered) and the files end in -notch.

Needs a display (scripts/screens starts Xvfb when there is none).
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


class Game:
    def __init__(self, binary, data, portrait, safe_area=None):
        cmd = [binary, "--drive", "--window", "--seed", "1", "--data-dir", data, "--audio", "off",
               "--ad-outcome", "manual"]
        if portrait:
            cmd.append("--portrait")
        if safe_area:
            cmd += ["--safe-area", safe_area]
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.problems = []

    def send(self, **cmd):
        self.proc.stdin.write(json.dumps(cmd) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the game ended")
        answer = json.loads(line)
        if not answer.get("ok"):
            self.problems.append(f"{cmd}: {answer.get('error')}")
        return answer

    def path(self, component):
        paths = self.send(cmd="find", component=component).get("paths") or []
        return paths[0] if paths else None

    def call(self, component, op, arg=None):
        path = self.path(component)
        if path is None:
            self.problems.append(f"no shown {component} for {op}")
            return
        cmd = {"cmd": "call", "path": path, "component": component, "op": op}
        if arg is not None:
            cmd["arg"] = arg
        self.send(**cmd)

    def wait(self, seconds):
        self.send(cmd="step", frames=max(1, int(seconds * 60)))

    def face_nearest_enemy(self):
        """Turns the player, as a look input would, towards the nearest enemy."""
        me = self.send(cmd="get", path="Player/FPS Player")
        if not me.get("exists"):
            return
        x, _, z = me["position"]
        best = None
        for p in self.send(cmd="find", component="Enemy").get("paths", []):
            ex, _, ez = self.send(cmd="get", path=p)["position"]
            d = math.hypot(ex - x, ez - z)
            if best is None or d < best[0]:
                best = (d, math.degrees(math.atan2(ex - x, ez - z)))
        if best:
            turn = (best[1] - me["rotation"][1] + 180) % 360 - 180
            self.send(cmd="input", look=[turn, 0])
            self.wait(0.05)

    def close(self):
        try:
            self.send(cmd="quit")
        except Exception:
            pass
        self.proc.wait(timeout=20)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("--portrait", action="store_true")
    ap.add_argument("--safe-area", default=None)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "granite-squad"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    suffix = ("portrait" if args.portrait else "landscape") + ("-notch" if args.safe_area else "")
    shots = []

    with tempfile.TemporaryDirectory() as data:
        g = Game(args.binary, data, args.portrait, args.safe_area)

        def shot(name):
            f = os.path.join(args.out, f"{name}-{suffix}.png")
            if g.send(cmd="screenshot", file=f).get("ok"):
                shots.append(f)

        def advert(name):
            # The stand-in advert on screen, then closed as a player would.
            g.wait(0.2)
            shot(name)
            g.send(cmd="ads.finish", outcome="complete")
            g.wait(0.2)

        try:
            g.send(cmd="load", scene="Splash")
            g.wait(0.5)
            shot("01-splash")
            g.send(cmd="timescale")
            for _ in range(40):  # the prompt opens after the splash's first wait
                g.wait(0.25)
                gdpr = g.path("Loading")
                if gdpr and g.send(cmd="timescale").get("value") == 0:
                    break
            shot("02-consent")
            g.call("Loading", "Random")
            for _ in range(60):
                g.wait(0.25)
                if g.path("Menu"):
                    break
            g.wait(1.0)
            shot("03-menu")
            g.call("Menu", "SettingScreen")
            g.wait(0.3)
            shot("04-settings")
            g.call("Menu", "Back")
            g.call("Menu", "WeaponScreen")
            g.wait(0.3)
            shot("05-store")
            g.call("Menu", "Back")
            g.call("Menu", "MoreCashScreen")
            g.wait(0.3)
            shot("06-more-cash")
            g.call("Menu", "ShowRewardedVideoFreeCash")
            advert("07-rewarded-video")
            shot("08-reward-free-cash")
            g.call("Menu", "RewardFreeCashScreenClose")
            g.call("Menu", "ExitScreen")
            advert("09-quit-advert")
            shot("10-quit-prompt")
            g.call("Menu", "No")
            g.call("CrossPromotion", "ShowAd")
            g.wait(0.3)
            shot("11-promotion")
            g.call("CrossPromotion", "CloseAd")
            g.call("AdvertisementManager", "ShowInterstitial")
            advert("12-interstitial")
            g.call("Menu", "MissionScreen")
            g.wait(0.3)
            shot("13-mission-sets")
            g.call("Menu", "MissionSelect", "GamePlay")
            g.call("Menu", "PlayGame")
            g.wait(1.5)
            shot("14-mission-list")
            g.call("Menu", "StartGame")
            g.wait(0.05)
            shot("15-loading")
            for _ in range(80):
                g.wait(0.25)
                if g.path("GameManager"):
                    break
            g.wait(0.2)
            if g.send(cmd="ads.state").get("shown"):
                g.send(cmd="ads.finish", outcome="complete")
            g.wait(3.0)
            shot("16-mission-start")
            g.call("GameManager", "ObjectiveContinue")
            # Out of the start's shelter, towards the nearest soldier, firing.
            g.send(cmd="input", move=[0, 1])
            g.wait(2.5)
            g.send(cmd="input", move=[0, 0])
            g.face_nearest_enemy()
            g.send(cmd="input", fireHeld=True)
            g.wait(0.25)
            shot("17-hud-fight")
            g.send(cmd="input", fireHeld=False)
            # The cues that read without colour or sound: low health in words, where a hit came
            # from, and the sound cues (switched on for this picture) round the crosshair.
            g.send(cmd="prefs.set", key="SoundCues", type="int", value=1)
            me = g.send(cmd="get", path="Player/FPS Player")
            at = me.get("position") or [0, 0, 0]
            hp = g.send(cmd="damage", path="Player/FPS Player", amount=0).get("hitPoints", 100)
            g.send(cmd="damage", path="Player/FPS Player", amount=max(0, hp - 20))
            for sound, dx, dz in (("EnemyFire", 25, -10), ("GrenadeLanded", -3, -2), ("EnemyFootstep", 1, -6)):
                g.send(cmd="shooter.sound", sound=sound, at=[at[0] + dx, at[1], at[2] + dz])
            g.wait(0.15)
            shot("17b-hud-cues")
            g.send(cmd="prefs.set", key="SoundCues", type="int", value=0)
            g.call("GameManager", "PauseGame")
            if g.send(cmd="ads.state").get("shown"):
                g.send(cmd="ads.finish", outcome="close")
            g.wait(0.3)
            shot("18-pause")
            g.call("GameManager", "ResumeGame")
            g.call("GameManager", "LevelComplete")
            g.wait(2.5)
            shot("19-complete")
            g.send(cmd="load", scene="GamePlayNight")
            g.wait(0.5)
            g.call("GameManager", "ObjectiveContinue")
            g.wait(1.0)
            shot("20-night")
            # The player dies: the view falls and the HUD and touch controls fade with the veil,
            # then the failed panel opens.
            g.send(cmd="damage", path="Player/FPS Player", amount=100000)
            g.wait(0.9)
            shot("20-dying")
            g.wait(1.6)
            shot("21-failed")
        finally:
            g.close()

    for f in shots:
        print(f)
    for p in g.problems:
        print("problem:", p, file=sys.stderr)
    return 0 if shots else 1


if __name__ == "__main__":
    sys.exit(main())
