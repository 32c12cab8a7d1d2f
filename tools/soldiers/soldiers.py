#!/usr/bin/env python3
"""Writes the bodies of the shooter's soldier templates (scenes/templates/shooter/Soldier*.json) and
the uniforms of the enemy variants that dress them differently (scenes/templates/enemies/).

The templates' own components (controller, damage, animation, corpse removal, the enemy's settings)
are kept as they stand in the files; only the "Body" with its parts, and the ground shadow, are
written anew. Where the look's model is in assets/models/ (NAME.glb, made by tools/bodies/), the
body is that model, skinned and animated, with the head's hit zone and the muzzle flash on its
bones; otherwise it is built of boxes: boots, legs and a torso in camouflage, a vest with pouches,
arms that hold the rifle at the grip and the handguard, a face, and a helmet or a hat. Run after
changing a look here, or after a model was added:

    python3 tools/soldiers/soldiers.py           # writes the templates
    python3 tools/soldiers/soldiers.py --check   # fails when a template differs from this script
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generator  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SHOOTER = os.path.join(ROOT, "scenes", "templates", "shooter")

SKIN = "#c8a27a"

LOOKS = {
    # name: camouflage texture, vest colour, headgear, build (width factor), rifle length, scope
    "Soldier": ("camo_woodland", "#3e4a2c", "helmet", 1.0, 0.75, False),
    "SoldierHeavy": ("camo_urban", "#22252a", "helmet", 1.18, 0.8, False),
    "SoldierSniper": ("camo_desert", "#6a5c3e", "boonie", 1.0, 1.05, True),
}


def rnd(v):
    v = round(float(v), 4)
    return int(v) if v == int(v) else v


def vec(*xs):
    return [rnd(x) for x in xs]


def part(name, pos, scale, colour, mesh="Box", texture=None, rotation=None, unlit=False, children=None):
    m = {"color": colour}
    if texture:
        m["texture"] = f"textures/{texture}.png"
    if unlit:
        m["unlit"] = True
    else:
        # A soft rim of light round the figure keeps him apart from walls and the dark.
        m["rim"] = 0.8
    o = {"name": name, "position": vec(*pos)}
    if rotation:
        o["rotation"] = vec(*rotation)
    o["scale"] = vec(*scale)
    o["components"] = [{"type": "MeshRenderer", "mesh": mesh, "material": m}]
    if children:
        o["children"] = children
    return o


def limb(name, a, b, thickness, colour, texture=None):
    """A box from joint a to joint b."""
    d = [b[i] - a[i] for i in range(3)]
    length = math.sqrt(sum(x * x for x in d))
    n = [x / length for x in d]
    pitch = math.degrees(math.acos(max(-1, min(1, n[1]))))
    yaw = math.degrees(math.atan2(n[0], n[2]))
    mid = [(a[i] + b[i]) / 2 for i in range(3)]
    return part(name, mid, (thickness, length, thickness), colour, texture=texture, rotation=(pitch, yaw, 0))


def rifle(length, scope, z):
    kids = [part("Receiver", (0, 0, 0), (0.07, 0.11, length), "#202020"),
            part("Barrel", (0, 0.015, length / 2 + 0.14), (0.035, 0.035, 0.3), "#151515"),
            part("Handguard", (0, -0.005, length / 2 - 0.08), (0.08, 0.09, 0.26), "#2a2a26"),
            part("Grip", (0, -0.1, -length / 2 + 0.26), (0.05, 0.13, 0.06), "#181818", rotation=(-15, 0, 0)),
            part("Magazine", (0, -0.12, -length / 2 + 0.42), (0.05, 0.16, 0.08), "#181818", rotation=(10, 0, 0)),
            part("Stock", (0, -0.02, -length / 2 - 0.1), (0.06, 0.11, 0.22), "#3b2a1a")]
    if scope:
        kids.append(part("Scope", (0, 0.1, 0.05), (0.06, 0.06, 0.3), "#101010", mesh="Cylinder",
                         rotation=(90, 0, 0)))
    return {"name": "Rifle", "position": vec(0.12, 1.16, z), "children": kids}


def headgear(kind, colour):
    if kind == "boonie":
        return [part("Hat", (0, 0.36, 0), (1.06, 0.42, 1.06), colour, mesh="Sphere"),
                part("Brim", (0, 0.2, 0), (1.6, 0.03, 1.6), colour, mesh="Cylinder")]
    return [part("Helmet", (0, 0.3, -0.02), (1.16, 0.62, 1.2), colour, mesh="Sphere"),
            part("Rim", (0, 0.13, -0.02), (1.22, 0.03, 1.24), colour, mesh="Cylinder")]


def face():
    dark = "#1e1a16"
    return [part("EyeL", (-0.17, 0.0, 0.45), (0.13, 0.07, 0.06), dark),
            part("EyeR", (0.17, 0.0, 0.45), (0.13, 0.07, 0.06), dark),
            part("BrowL", (-0.17, 0.08, 0.46), (0.19, 0.04, 0.05), "#4a3a2a"),
            part("BrowR", (0.17, 0.08, 0.46), (0.19, 0.04, 0.05), "#4a3a2a"),
            part("Nose", (0, -0.05, 0.5), (0.1, 0.18, 0.1), "#b08862"),
            part("Mouth", (0, -0.24, 0.44), (0.22, 0.035, 0.04), "#6a3a2e"),
            part("EarL", (-0.48, 0, 0), (0.08, 0.2, 0.14), SKIN),
            part("EarR", (0.48, 0, 0), (0.08, 0.2, 0.14), SKIN)]


def body(look):
    camo, vest, hat, build, length, scope = look
    w = build
    tint = "#ffffff"
    kids = [
        part("BootL", (-0.12, 0.06, 0.04), (0.18 * w, 0.12, 0.3), "#1e1c18"),
        part("BootR", (0.12, 0.06, 0.04), (0.18 * w, 0.12, 0.3), "#1e1c18"),
        part("LegL", (-0.12, 0.5, 0), (0.17 * w, 0.78, 0.2), tint, texture=camo),
        part("LegR", (0.12, 0.5, 0), (0.17 * w, 0.78, 0.2), tint, texture=camo),
        part("Belt", (0, 0.88, 0), (0.52 * w, 0.08, 0.3 * w), "#2a2a22"),
        part("Torso", (0, 1.14, 0), (0.5 * w, 0.58, 0.28 * w), tint, texture=camo),
        part("Vest", (0, 1.16, 0), (0.54 * w, 0.44, 0.34 * w), vest),
        part("Pouches", (0, 1.02, 0.18 * w), (0.4 * w, 0.12, 0.06), vest),
        part("Pack", (0, 1.2, -0.2 * w), (0.36 * w, 0.4, 0.14), "#4a4430"),
        part("Neck", (0, 1.48, 0), (0.12, 0.14, 0.12), SKIN),
    ]
    sx = 0.27 * w
    shoulderR, elbowR, handR = (sx, 1.38, 0), (sx + 0.03, 1.12, 0.12), (0.13, 1.08, 0.32)
    shoulderL, elbowL, handL = (-sx, 1.38, 0), (-0.2, 1.14, 0.3), (0.09, 1.16, 0.6)
    kids += [
        limb("ArmR", shoulderR, elbowR, 0.13 * w, tint, camo),
        limb("ForearmR", elbowR, handR, 0.11 * w, tint, camo),
        limb("ArmL", shoulderL, elbowL, 0.13 * w, tint, camo),
        limb("ForearmL", elbowL, handL, 0.11 * w, tint, camo),
        part("HandR", handR, (0.08, 0.1, 0.1), "#3a3026"),
        part("HandL", handL, (0.08, 0.09, 0.11), "#3a3026"),
    ]
    z = 0.3 + length / 2 - 0.12
    kids.append(rifle(length, scope, z))
    muzzle = z + length / 2 + 0.32
    kids.append(muzzle_flash((0.12, 1.17, muzzle)))
    head = part("Head", (0, 1.72, 0), (0.3, 0.32, 0.3), SKIN, mesh="Sphere",
                children=face() + headgear(hat, vest if hat == "helmet" else "#8a7a54"))
    head["layer"] = 13
    head["components"] = [{"type": "SphereCollider", "radius": 0.5}, {"type": "BodyPartZone", "multiplier": 3}] + \
        head["components"]
    kids.append(head)
    return {"name": "Body", "children": kids}


# Where the models put the head and the rifle in their bind pose (tools/bodies/README.md): the
# head with its helmet or hat about a sphere of the box head's size round its centre, and the
# muzzle along the "Weapon" bone from the grip.
HEAD_CENTRE, HEAD_RADIUS = (0, 1.72, 0.01), 0.16
MUZZLE = (0.1, 1.02, 0.78)


def muzzle_flash(pos):
    """A flash big and bright enough to give his position away, lighting what stands about him."""
    return {**part("MuzzleFlash", pos, (0.22, 0.22, 0.36), "#ffd250", mesh="Sphere", unlit=True),
            "active": False,
            "children": [{"name": "Flare", "scale": [2.6, 2.6, 1], "components": [
                {"type": "MeshRenderer", "mesh": "Quad", "material": {
                    "color": [1, 1, 1, 0.95], "texture": "pictures/muzzle_flash.png", "unlit": True}}]},
                {"name": "Flare Side", "rotation": [0, 90, 0], "scale": [1.6, 1.6, 1], "components": [
                    {"type": "MeshRenderer", "mesh": "Quad", "material": {
                        "color": [1, 1, 1, 0.9], "texture": "pictures/muzzle_flash.png", "unlit": True}}]},
                {"name": "Flash Light", "components": [
                    {"type": "Light", "lightType": 1, "color": [1, 0.78, 0.4], "intensity": 1.8, "range": 7}]}]}


def head_zone(pos, radius, bone):
    """The head's hit zone on its bone: a head shot is one that reaches this sphere (layer 13)."""
    return {"name": "Head", "position": vec(*pos), "layer": 13,
            "components": [{"type": "SphereCollider", "radius": radius}, {"type": "BodyPartZone", "multiplier": 3},
                           {"type": "BoneAttachment", "bone": bone}]}


def skinned_body(name):
    """The modelled soldier: drawn skinned, posed by its animator, the zone and flash on its bones."""
    flash = muzzle_flash(MUZZLE)
    flash["components"].append({"type": "BoneAttachment", "bone": "Weapon"})
    return {"name": "Body", "components": [
        {"type": "SkinnedMeshRenderer", "model": f"models/{name}.gsm", "rim": 0.8},
        {"type": "Animator", "ragdollPassLayer": 13}],
        "children": [head_zone(HEAD_CENTRE, HEAD_RADIUS, "Head"), flash]}


def has_model(name):
    return os.path.isfile(os.path.join(ROOT, "assets", "models", name + ".glb"))


def shadow(size):
    return {"name": "Shadow", "position": [0, 0.03, 0], "rotation": [90, 0, 0], "scale": vec(size, size, 1),
            "components": [{"type": "MeshRenderer", "mesh": "Quad",
                            "material": {"color": [0, 0, 0, 0.5], "texture": "builtin:shadow", "unlit": True}}]}


# The enemy variants dressed differently from the soldier they copy: their camouflage, vest and
# helmet colours on the box body; on the modelled body another model or a tint of its colours.
ENEMIES = os.path.join(ROOT, "scenes", "templates", "enemies")
VARIANTS = {
    # name: (camouflage, vest, helmet), (model or None for the copied soldier's, tint)
    "Assault": (("camo_urban", "#2e3034", "#3a3c40"), (None, "#9aa2ac")),
    "Officer": (("camo_night", "#3a2e26", "#2a2a2e"), (None, "#74747e")),
    "Scout": (("camo_desert", "#7a6a48", "#8a7a52"), ("SoldierSniper", "#ffffff")),
}


def variant_overrides(template, box, skinned):
    soldier = template.split("/")[-1]
    model, tint = skinned
    if has_model(model or soldier):
        o = {"path": "Body", "type": "SkinnedMeshRenderer", "color": tint}
        if model:
            o["model"] = f"models/{model}.gsm"
        return [o]
    camo, vest, helmet = box
    paint = [(p, {"color": "#ffffff", "texture": f"textures/{camo}.png"})
             for p in ("Torso", "ArmL", "ArmR", "ForearmL", "ForearmR", "LegL", "LegR")]
    paint += [(p, {"color": vest}) for p in ("Vest", "Pouches")]
    paint += [(p, {"color": helmet}) for p in ("Head/Helmet", "Head/Rim")]
    return [{"path": "Body/" + p, "type": "MeshRenderer", "material": m} for p, m in paint]


GENERATED = ("children written by python3 tools/soldiers/soldiers.py; edit the components here, "
             "the bodies there")


def outputs():
    """Every soldier template's path and text: its own components kept, body and shadow anew."""
    out = {}
    for name, look in LOOKS.items():
        path = os.path.join(SHOOTER, name + ".json")
        with open(path, encoding="utf-8") as fh:
            t = json.load(fh)
        t.pop("_generated", None)
        t = {"_generated": GENERATED, **t}
        t["children"] = [skinned_body(name) if has_model(name) else body(look), shadow(1.3 * look[3])]
        out[path] = json.dumps(t, indent=4) + "\n"
    for name, (box, skinned) in VARIANTS.items():
        path = os.path.join(ENEMIES, name + ".json")
        with open(path, encoding="utf-8") as fh:
            t = json.load(fh)
        # Their settings are kept; the uniform is written anew.
        kept = [o for o in t["overrides"] if not o.get("path", "").startswith("Body")]
        t["overrides"] = kept + variant_overrides(t["template"], box, skinned)
        out[path] = json.dumps(t, indent=2) + "\n"
    return out


if __name__ == "__main__":
    sys.exit(generator.run(sys.argv[1:], outputs, "python3 tools/soldiers/soldiers.py"))
