#!/usr/bin/env python3
"""Motion sheet: pictures of the modelled soldiers in motion, a line of them each doing one thing
(idle, walking, running, strafing, firing, hit in the head and in the legs, the three deaths), taken
at moments through a second and a half, with an index.html that lays them out as a contact sheet.
With --stairs, instead two soldiers dying on a flight of stairs (one falling forwards down it, one
backwards onto it from its foot), through the death clip into the ragdoll, over three seconds.

    tools/gallery/motion.py OUT_DIR [--binary build/bin/granite-squad] [--model Soldier] [--stairs]

Needs a display (scripts/screens --motion starts Xvfb when there is none) and the cooked models in
the build (assets/models/*.gsm).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# Each soldier's part: what its animator is set to, and what is asked of it as time goes on.
ACTS = [
    ("Idle", {}, None),
    ("Walk", {"speed": 1.5}, None),
    ("Run", {"speed": 4.5}, None),
    ("Strafe", {"speed": 1.5, "direction": 90}, None),
    ("Fire", {"aim": 1, "alert": True}, ("Play", "Fire", 0.3)),
    ("Head hit", {"alert": True}, ("React", "HitHeadFront", 0.5)),
    ("Legs hit", {"alert": True}, ("React", "HitLegsFront", 0.5)),
    ("Die1", {}, ("Fall", "Die1", None)),
    ("Die2", {}, ("Fall", "Die2", None)),
    ("Die3", {}, ("Fall", "Die3", None)),
]
MOMENTS = [0.1, 0.3, 0.6, 1.0, 1.6]
STAIR_ACTS = [("Forwards down", {}, ("Fall", "Die2", None)), ("Backwards onto", {}, ("Fall", "Die1", None))]
STAIR_MOMENTS = [0.1, 0.6, 1.0, 1.4, 1.8, 2.4, 3.2]


def scene(model):
    objects = [
        {"name": "Lighting", "components": [{"type": "RenderSettings", "ambientLight": [0.38, 0.4, 0.45],
                                             "skyColor": [0.55, 0.7, 0.88]}]},
        {"name": "Sun", "rotation": [45, -35, 0], "components": [{"type": "Light", "color": [1, 0.96, 0.88],
                                                                  "intensity": 1.05}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.2, -8.5], "rotation": [9, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 200}]},
        {"name": "Floor", "scale": [4, 1, 2], "components": [{"type": "MeshRenderer", "mesh": "Plane",
                                                              "material": {"color": [0.46, 0.48, 0.42]}}]},
        {"name": "Wall", "position": [0, 1.5, 3], "scale": [20, 3, 0.3], "components": [
            {"type": "MeshRenderer", "mesh": "Box", "material": {"color": [0.62, 0.6, 0.56]}}]},
    ]
    for i, (name, fields, _) in enumerate(ACTS):
        x = (i - (len(ACTS) - 1) / 2) * 1.25
        objects.append({"name": f"Act{i}", "position": [x, 0, 0], "rotation": [0, 200, 0], "components": [
            {"type": "SkinnedMeshRenderer", "model": f"models/{model}.gsm", "rim": 0.4},
            {"type": "Animator", **fields}]})
    return {"objects": objects}


def stairs_scene(model):
    """Six steps of 0.2 m down along +Z from a landing 1.2 m up, seen from the side; one soldier at
    the landing's edge facing down them, one at their foot facing away from them."""
    objects = scene(model)["objects"][:2] + [
        {"name": "Main Camera", "tag": "MainCamera", "position": [-6.5, 2.2, 0.9], "rotation": [10, 90, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 200}]},
        {"name": "Floor", "position": [0, -0.5, 0], "scale": [8, 1, 12], "components": [
            {"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Box", "material": {"color": [0.46, 0.48, 0.42]}}]},
        {"name": "Landing", "position": [0, 0.6, -1.5], "scale": [3, 1.2, 3], "components": [
            {"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Box", "material": {"color": [0.6, 0.58, 0.54]}}]},
    ]
    for k in range(6):
        top = 1.0 - 0.2 * k
        objects.append({"name": f"Step{k}", "position": [0, top / 2, 0.175 + 0.35 * k], "scale": [3, top, 0.35],
                        "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Box",
                                       "material": {"color": [0.62 - 0.02 * (k % 2), 0.6, 0.56]}}]})
    for i, (_, fields, _) in enumerate(STAIR_ACTS):
        at, turn = ([0.6, 1.2, -0.2], 0) if i == 0 else ([-0.6, 0, 2.5], 0)
        objects.append({"name": f"Act{i}", "position": at, "rotation": [0, turn, 0], "components": [
            {"type": "SkinnedMeshRenderer", "model": f"models/{model}.gsm", "rim": 0.4},
            {"type": "Animator", **fields}]})
    return {"objects": objects}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "granite-squad"))
    ap.add_argument("--model", default="Soldier")
    ap.add_argument("--stairs", action="store_true")
    args = ap.parse_args()
    acts, moments = (STAIR_ACTS, STAIR_MOMENTS) if args.stairs else (ACTS, MOMENTS)
    sheet = f"{args.model}-stairs" if args.stairs else args.model
    os.makedirs(args.out, exist_ok=True)
    share = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(args.binary))), "share", "granite-squad")
    if not os.path.isfile(os.path.join(share, "assets", "models", args.model + ".gsm")):
        print(f"motion: no cooked model {args.model} in {share}/assets/models", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory() as tmp:
        data, assets = os.path.join(tmp, "data"), os.path.join(tmp, "assets")
        os.makedirs(os.path.join(assets, "scenes"))
        os.symlink(os.path.join(share, "assets"), os.path.join(assets, "assets"))
        with open(os.path.join(assets, "scenes", "Motion.json"), "w") as fh:
            json.dump(stairs_scene(args.model) if args.stairs else scene(args.model), fh)
        proc = subprocess.Popen([args.binary, "--drive", "--window", "--audio", "off", "--data-dir", data,
                                 "--assets-dir", assets, "--scene", "Motion"],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

        def send(**cmd):
            proc.stdin.write(json.dumps(cmd) + "\n")
            proc.stdin.flush()
            answer = json.loads(proc.stdout.readline())
            if not answer.get("ok"):
                print(f"motion: {cmd}: {answer.get('error')}", file=sys.stderr)
            return answer

        pictures, clock, due = [], 0.0, {i: 0.0 for i in range(len(acts))}
        for moment in moments:
            while clock < moment - 1e-6:
                for i, (_, _, act) in enumerate(acts):
                    if act and clock >= due[i] - 1e-6:
                        op, clip, every = act
                        send(cmd="call", path=f"Act{i}", component="Animator", op=op, arg=clip)
                        due[i] = clock + every if every else float("inf")
                send(cmd="step", frames=3)
                clock += 3 / 60
            f = os.path.join(args.out, f"motion-{sheet}-{moment:.1f}s.png")
            if send(cmd="screenshot", file=f).get("ok"):
                pictures.append(f)
        send(cmd="quit")
        proc.wait(timeout=20)
    names = " | ".join(name for name, _, _ in acts)
    with open(os.path.join(args.out, f"motion-{sheet}.html"), "w") as fh:
        fh.write(f"<!doctype html><title>{sheet} in motion</title><p>Left to right: {names}</p>\n")
        for p in pictures:
            fh.write(f'<figure><img src="{os.path.basename(p)}" width="960"><figcaption>{os.path.basename(p)}'
                     "</figcaption></figure>\n")
    print("\n".join(pictures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
