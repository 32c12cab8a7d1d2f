#!/usr/bin/env python3
"""Writes preview scenes of levels for looking at them without the mission manager.

    python3 tools/levelgen/preview.py OUT_DIR [Day05 Night12 ...]

OUT_DIR becomes an assets root: it links the built game's assets (build/share/granite-squad/assets,
so build first) and the templates, and adds scenes/Preview_DayNN.json
(and the night ones) that place the environment, the level shown, the player rig at the level's
start, an enemy at each spawn point and the pickups and props at their markers, as a mission would.
Look at one with

    granite-squad --assets-dir OUT_DIR --scene Preview_Day05 --screenshot day05.png --frames 30
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
# The built game's assets: the sources' with the generated textures and clips beside them.
ASSETS = os.path.join(ROOT, "build", "share", "granite-squad", "assets")
SCENES = os.path.join(ROOT, "scenes")

ENEMIES = ["Rifleman", "Scout", "Assault", "Heavy", "Marksman", "Officer"]
PICKUPS = {"Health": "Pickup_Health", "Gun": "Pickup_M4", "Ammo": "Pickup_Ammo", "Grenade": "Pickup_Grenade"}
PROPS = {"Mine": "Mine", "ExplosiveBarrel": "ExplosiveBarrel"}


def child(o, name):
    for c in o.get("children", []):
        if c.get("name") == name:
            return c
    return {}


def place(template, marker, name):
    o = {"template": template, "name": name, "position": marker.get("position", [0, 0, 0])}
    if "rotation" in marker:
        o["rotation"] = marker["rotation"]
    return o


def preview(level_name):
    with open(os.path.join(SCENES, "templates", "levels", level_name + ".json"), encoding="utf-8") as fh:
        level = json.load(fh)
    night = level_name.startswith("Night")
    start = child(level, "Player")
    objects = [
        {"template": "environment/" + ("Night" if night else "Day")},
        {"template": "levels/" + level_name, "active": True},
        {"template": "shooter/PlayerRig", "name": "Player", "position": start.get("position", [0, 0, 0]),
         "rotation": start.get("rotation", [0, 0, 0])},
    ]
    for i, spawn in enumerate(child(level, "Enemies").get("children", [])):
        objects.append(place("enemies/" + ENEMIES[i % len(ENEMIES)], spawn, f"Enemy {i + 1}"))
    for group, template in PICKUPS.items():
        for i, m in enumerate(child(child(level, "PickUp"), group).get("children", [])):
            objects.append(place("props/" + template, m, f"{group} {i + 1}"))
    for group, template in PROPS.items():
        for i, m in enumerate(child(child(level, "Objects"), group).get("children", [])):
            objects.append(place("props/" + template, m, f"{group} {i + 1}"))
    goal = child(level, "DestinationPoint")
    if goal:
        objects.append(place("props/DestinationPoint", goal, "Goal"))
    return {"objects": objects}


def main(argv):
    if not argv:
        sys.exit(__doc__)
    out = os.path.abspath(argv[0])
    names = argv[1:] or [f"{s}{n:02d}" for s in ("Day", "Night") for n in range(1, 21)]
    os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
    if not os.path.exists(os.path.join(out, "assets")):
        os.symlink(ASSETS, os.path.join(out, "assets"))
    templates = os.path.join(out, "scenes", "templates")
    if not os.path.exists(templates):
        os.symlink(os.path.join(SCENES, "templates"), templates)
    for name in names:
        with open(os.path.join(out, "scenes", f"Preview_{name}.json"), "w", encoding="utf-8") as fh:
            json.dump(preview(name), fh, indent=1)
    print(f"wrote {len(names)} preview scenes to {out}/scenes")


if __name__ == "__main__":
    main(sys.argv[1:])
