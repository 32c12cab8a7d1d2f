"""The enemy soldiers: one rig, three looks, every clip they play.

    blender -b --factory-startup -P tools/bodies/soldiers.py -- [--check] [Soldier ...]

Writes assets/models/Soldier.glb, SoldierHeavy.glb and SoldierSniper.glb with their events files.
The rest pose is the soldier standing with his rifle at the low ready (stock in the right shoulder,
left hand on the handguard), so the arms are modelled and skinned as they are held most of the time.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import authoring as au  # noqa: E402
from mathutils import Matrix, Vector  # noqa: E402

V = au.v

# name: camouflage colours (base first), vest, pouches, headgear, build (width), rifle, skin, seed
LOOKS = {
    "Soldier": dict(camo=["#5a6a40", "#3c4a2a", "#6e5a3a", "#22281c"], vest="#4a5434", pouch="#525c3a",
                    head="helmet", helmet="#4e5a3a", build=1.0, scope=False, skin="#e0b892", seed=151),
    "SoldierHeavy": dict(camo=["#8a8c90", "#5a5c60", "#2e3034", "#b0b2b4"], vest="#2a2d32", pouch="#34373c",
                         head="helmet", helmet="#3a3d42", build=1.14, scope=False, skin="#c89c76", seed=171),
    "SoldierSniper": dict(camo=["#c2ae82", "#9a8458", "#7a6a4a"], vest="#7a6a48", pouch="#857450",
                          head="boonie", helmet=None, build=1.0, scope=True, skin="#d0a47e", seed=161),
}

# The skeleton's joints in the rest pose (metres; feet at the origin, facing -Y, left on +X).
HIP_L, KNEE_L, ANKLE_L, BALL_L, TOE_L = V(0.1, 0.0, 0.94), V(0.105, -0.015, 0.52), V(0.11, 0.02, 0.09), \
    V(0.11, -0.1, 0.025), V(0.11, -0.17, 0.025)
UPPER_ARM, LOWER_ARM, HAND = 0.29, 0.26, 0.09

# The rifle at the low ready: stock in the right shoulder, the muzzle forward and 17 degrees down.
BUTT = V(-0.15, 0.05, 1.34)
AIM_DIR = V(0.06, -1.0, -0.3).normalized()
DOWN = AIM_DIR.cross(V(1, 0, 0)).normalized()  # the rifle's own "down", across its bore
if DOWN.z > 0:
    DOWN = -DOWN
GRIP = BUTT + AIM_DIR * 0.24 + DOWN * 0.07
HANDGUARD = BUTT + AIM_DIR * 0.46 + DOWN * 0.035


def mirror(p):
    return V(-p.x, p.y, p.z)


def skeleton():
    """Bone list: (name, head, tail, parent); the arms reach the rifle at the rest pose."""
    shoulder_l, shoulder_r = V(0.18, 0.01, 1.42), V(-0.18, 0.01, 1.42)
    wrist_r = GRIP - AIM_DIR * 0.03 + V(0, 0.0, 0.045)
    wrist_l = HANDGUARD + DOWN * 0.05 - AIM_DIR * 0.02
    elbow_r, wrist_r = au.two_bone(shoulder_r, wrist_r, UPPER_ARM, LOWER_ARM, V(-0.5, 0.2, 0.95))
    elbow_l, wrist_l = au.two_bone(shoulder_l, wrist_l, UPPER_ARM, LOWER_ARM, V(0.25, -0.1, 0.85))
    hand_r = wrist_r + (GRIP - wrist_r).normalized() * HAND
    hand_l = wrist_l + (HANDGUARD - wrist_l).normalized() * HAND
    bones = [
        ("Hips", V(0, 0, 0.96), V(0, 0, 1.06), None),
        ("Spine", V(0, 0, 1.06), V(0, 0, 1.22), "Hips"),
        ("Chest", V(0, 0, 1.22), V(0, 0, 1.44), "Spine"),
        ("Neck", V(0, -0.005, 1.46), V(0, -0.012, 1.56), "Chest"),
        ("Head", V(0, -0.012, 1.56), V(0, -0.012, 1.78), "Neck"),
        ("Shoulder.L", V(0.03, 0.0, 1.42), shoulder_l, "Chest"),
        ("UpperArm.L", shoulder_l, elbow_l, "Shoulder.L"),
        ("LowerArm.L", elbow_l, wrist_l, "UpperArm.L"),
        ("Hand.L", wrist_l, hand_l, "LowerArm.L"),
        ("Shoulder.R", V(-0.03, 0.0, 1.42), shoulder_r, "Chest"),
        ("UpperArm.R", shoulder_r, elbow_r, "Shoulder.R"),
        ("LowerArm.R", elbow_r, wrist_r, "UpperArm.R"),
        ("Hand.R", wrist_r, hand_r, "LowerArm.R"),
        ("Weapon", GRIP, GRIP + AIM_DIR * 0.1, "Hand.R"),
    ]
    for side, f in (("L", lambda p: p), ("R", mirror)):
        bones += [
            (f"UpperLeg.{side}", f(HIP_L), f(KNEE_L), "Hips"),
            (f"LowerLeg.{side}", f(KNEE_L), f(ANKLE_L), f"UpperLeg.{side}"),
            (f"Foot.{side}", f(ANKLE_L), f(BALL_L), f"LowerLeg.{side}"),
            (f"Toe.{side}", f(BALL_L), f(TOE_L), f"Foot.{side}"),
        ]
    return bones


ATLAS_CELLS = {
    "camo": (0.0, 0.0, 0.5, 0.5),
    "vest": (0.5, 0.0, 0.5, 0.25),
    "pouch": (0.5, 0.25, 0.25, 0.25),
    "strap": (0.75, 0.25, 0.25, 0.125),
    "boot": (0.75, 0.375, 0.25, 0.125),
    "glove": (0.0, 0.5, 0.25, 0.125),
    "pad": (0.25, 0.5, 0.25, 0.125),
    "skin": (0.0, 0.625, 0.25, 0.125),
    "face": (0.5, 0.5, 0.25, 0.25),
    "helmet": (0.75, 0.5, 0.25, 0.25),
    "metal": (0.0, 0.75, 0.25, 0.125),
    "polymer": (0.25, 0.75, 0.25, 0.125),
    "lens": (0.0, 0.875, 0.125, 0.125),
    "hat": (0.25, 0.625, 0.25, 0.125),
}


def paint(look):
    atlas = au.Atlas(512, ATLAS_CELLS, look["seed"])
    atlas.camouflage("camo", look["camo"], blotch=4)
    atlas.fill("vest", look["vest"], grain=0.1, seed=1)
    atlas.stitch("vest", "#1c1e18", every=0.2)  # the carrier's webbing rows
    atlas.fill("pouch", look["pouch"], grain=0.1, seed=2)
    atlas.stitch("pouch", "#20221c", every=0.34, horizontal=False)
    atlas.fill("strap", "#2a2a24", grain=0.08, seed=3)
    atlas.fill("boot", "#2e261e", grain=0.12, seed=4)
    atlas.fill("glove", "#26241f", grain=0.1, seed=5)
    atlas.fill("pad", "#2a2c2a", grain=0.05, seed=6)
    atlas.fill("skin", look["skin"], grain=0.04, seed=7)
    atlas.fill("metal", "#2c2e30", grain=0.05, seed=8)
    atlas.fill("polymer", "#1e1f20", grain=0.04, seed=9)
    atlas.fill("lens", "#203040", grain=0.0, seed=10)
    if look["helmet"]:
        # A painted shell, scuffed lighter where it rubs.
        atlas.fill("helmet", look["helmet"], grain=0.22, seed=11)
    atlas.camouflage("hat", look["camo"], blotch=3, seed=12)
    paint_face(atlas, look["skin"])
    return atlas


def paint_face(atlas, skin):
    """Eyes, brows, nose, mouth and a shaved jaw on the front of the head, seen from the front."""
    import numpy as np
    r = atlas.fill("face", skin, grain=0.03, seed=13)
    h, w = r.shape[:2]
    yy, xx = np.mgrid[0:h, 0:w]
    fy, fx = yy / h, xx / w
    base = au.hex_rgb(skin)

    def blob(cx, cy, rx, ry):
        return ((fx - cx) / rx) ** 2 + ((fy - cy) / ry) ** 2 < 1

    # Shading: darker at the sides of the face and under the brow, the jaw a little blue-grey.
    side = np.clip(np.abs(fx - 0.5) * 2, 0, 1) ** 3
    r *= (1 - 0.12 * side)[:, :, None]
    jaw = np.clip((fy - 0.64) / 0.2, 0, 1) * (1 - side)
    r[:] = r * (1 - 0.14 * jaw)[:, :, None] + (0.14 * jaw)[:, :, None] * (base * 0.7 + np.array([0.0, 0.02, 0.05]))
    for cx in (0.34, 0.66):
        r[blob(cx, 0.405, 0.12, 0.03)] = base * 0.3  # brow
        r[blob(cx, 0.465, 0.085, 0.035)] = np.array([0.9, 0.88, 0.84])  # white of the eye
        r[blob(cx, 0.465, 0.04, 0.035)] = np.array([0.25, 0.17, 0.1])  # iris
        r[blob(cx, 0.465, 0.018, 0.018)] = np.array([0.05, 0.04, 0.03])  # pupil
        r[blob(cx, 0.52, 0.09, 0.016)] *= 0.82  # the shadow under the eye
    r[blob(0.5, 0.58, 0.05, 0.05)] *= 0.85  # the nose's shadow
    r[blob(0.5, 0.70, 0.13, 0.02)] = base * np.array([0.62, 0.42, 0.4])  # lips
    r[blob(0.5, 0.73, 0.09, 0.012)] *= 0.9


# ---------------------------------------------------------------------------------------------
# The body, part by part: (object, cell, bones that may move it)

def body_parts(look, rig_bones):
    b = look["build"]
    j = {n: (h, t) for n, h, t, _ in rig_bones}
    parts = []

    def add(obj, cell, bones, metres=0.8, by_side=None):
        parts.append((obj, cell, bones, metres, by_side))
        return obj

    # Torso: hips to the base of the neck, a barrel chest narrowing to a waist.
    torso_rings = [
        (V(0, 0.0, 0.86), 0.15 * b, 0.105 * b), (V(0, 0.0, 0.94), 0.165 * b, 0.11 * b),
        (V(0, 0.0, 1.04), 0.155 * b, 0.1 * b), (V(0, 0.0, 1.14), 0.15 * b, 0.1 * b),
        (V(0, 0.0, 1.25), 0.165 * b, 0.11 * b), (V(0, 0.0, 1.35), 0.185 * b, 0.115 * b),
        (V(0, 0.005, 1.43), 0.17 * b, 0.1 * b), (V(0, 0.0, 1.49), 0.075, 0.065),
    ]
    add(au.loft("Torso", torso_rings, segments=14), "camo", ["Hips", "Spine", "Chest", "Neck"])
    # Plate carrier over the chest, pouches on its front and sides, a radio on the back.
    # Clear of the torso everywhere (1.5-3 cm), or the shirt shows through the carrier as it bends.
    vest = [(V(0, 0.0, 1.05), 0.18 * b, 0.128 * b), (V(0, 0.0, 1.15), 0.178 * b, 0.128 * b),
            (V(0, 0.0, 1.27), 0.192 * b, 0.138 * b), (V(0, 0.0, 1.38), 0.205 * b, 0.14 * b),
            (V(0, 0.002, 1.44), 0.175 * b, 0.125 * b)]
    add(au.loft("Vest", vest, segments=14), "vest", ["Spine", "Chest"])
    front = -0.138 * b - 0.02
    for i, x in enumerate((-0.085, 0.0, 0.085)):
        add(au.box(f"MagPouch{i}", (0.075, 0.045, 0.11), (x * b, front, 1.14), bevel=0.01), "pouch", ["Spine"])
    add(au.box("AdminPouch", (0.16 * b, 0.035, 0.07), (0, front + 0.003, 1.3), bevel=0.008), "pouch", ["Chest"])
    for s in (1, -1):
        add(au.box(f"SidePouch{s}", (0.05, 0.1, 0.1), (s * 0.19 * b, 0.0, 1.12), bevel=0.01), "pouch", ["Spine"])
        add(au.box(f"Strap{s}", (0.06, 0.25 * b, 0.03), (s * 0.1, 0.0, 1.445), bevel=0.006), "strap", ["Chest"])
    add(au.box("Radio", (0.14 * b, 0.07, 0.2), (0, 0.15 * b, 1.26), bevel=0.012), "pouch", ["Chest"])
    add(au.cylinder("Antenna", 0.005, (0.05, 0.16 * b, 1.34), (0.07, 0.2 * b, 1.62), segments=5, bevel=0),
        "polymer", ["Chest"])
    if b > 1.05:
        # The heavy's extra armour: a collar and shoulder plates.
        add(au.loft("Collar", [(V(0, 0.01, 1.43), 0.15 * b, 0.13 * b), (V(0, 0.01, 1.5), 0.12 * b, 0.11 * b)],
                    segments=12), "vest", ["Chest"])
        for s in (1, -1):
            arm = "UpperArm." + ("L" if s > 0 else "R")
            h, t = j[arm]
            c = h + (t - h) * 0.22 + V(s * 0.035, 0, 0.02)
            add(au.box(f"ShoulderPlate{s}", (0.07, 0.13, 0.11), c, bevel=0.012, rotation=(0, s * -25, 0)),
                "vest", [arm])
    # Belt with a buckle.
    add(au.loft("Belt", [(V(0, 0, 0.935), 0.172 * b, 0.122 * b), (V(0, 0, 0.985), 0.172 * b, 0.122 * b)],
                segments=14), "strap", ["Hips"])
    add(au.box("Buckle", (0.05, 0.015, 0.04), (0, -0.124 * b, 0.96), bevel=0.004), "metal", ["Hips"])

    # Neck and head: a face on the front, ears, and the jaw narrowing to the chin.
    add(au.loft("Neck", [(V(0, 0, 1.44), 0.062, 0.06), (V(0, -0.01, 1.52), 0.058, 0.056),
                         (V(0, -0.015, 1.6), 0.056, 0.054)], segments=10, caps=(False, False)),
        "skin", ["Chest", "Neck", "Head"])

    def head_shape(co):
        if co.z < 0:  # the jaw narrows towards the chin
            k = 1.0 + co.z / 0.12 * 0.25
            co = V(co.x * k, co.y * (1.0 + co.z / 0.12 * 0.1), co.z)
        if co.y < -0.07 and abs(co.x) < 0.02 and -0.04 < co.z < 0.01:
            co = V(co.x, co.y - 0.015, co.z)  # the nose
        return co
    # Smoothed once, the closest thing a player looks at on a soldier (radii a little over size,
    # as smoothing draws the surface in).
    add(au.subdivide(au.ellipsoid("Head", (0, -0.02, 1.652), (0.093, 0.107, 0.123), segments=12, rings=8,
                                  shape=head_shape)), "skin", ["Head"], by_side={"-Y": "face"})
    add(au.box("Nose", (0.026, 0.03, 0.045), (0, -0.122, 1.637), bevel=0.009, taper=(0.55, 0.45)),
        "skin", ["Head"])
    for s in (1, -1):
        add(au.ellipsoid(f"Ear{s}", (s * 0.09, 0.0, 1.655), (0.012, 0.022, 0.032), segments=6, rings=4),
            "skin", ["Head"])
    if look["head"] == "helmet":
        dome = []
        for i in range(7):
            a = math.radians(i * 14)
            dome.append((V(0, -0.005 + 0.005 * i, 1.692 + 0.115 * math.sin(a)),
                         0.12 * math.cos(a) + 0.004, 0.134 * math.cos(a) + 0.004))
        # The rim sits at the brow in front and drops over the ears and the nape.
        dome[0] = (V(0, 0.005, 1.672), 0.127, 0.142)
        add(au.loft("Helmet", dome, segments=16, caps=(False, True)), "helmet", ["Head"])
        add(au.loft("HelmetRim", [(V(0, 0.005, 1.664), 0.126, 0.141), (V(0, 0.005, 1.678), 0.129, 0.144)],
                    segments=16), "strap", ["Head"])
        add(au.box("NightVisionMount", (0.04, 0.02, 0.035), (0, -0.145, 1.745), bevel=0.005, rotation=(-20, 0, 0)),
            "metal", ["Head"])
        if b > 1.05:
            add(au.box("Goggles", (0.16, 0.03, 0.04), (0, -0.135, 1.77), bevel=0.01, rotation=(-25, 0, 0)),
                "lens", ["Head"])
    else:
        add(au.loft("HatCrown", [(V(0, -0.01, 1.67), 0.1, 0.115), (V(0, -0.01, 1.74), 0.097, 0.112),
                                 (V(0, -0.01, 1.79), 0.085, 0.1), (V(0, -0.01, 1.8), 0.05, 0.06)],
                    segments=14, caps=(False, True)), "hat", ["Head"])
        add(au.loft("HatBrim", [(V(0, -0.01, 1.655), 0.155, 0.165), (V(0, -0.01, 1.672), 0.145, 0.155),
                                (V(0, -0.01, 1.69), 0.1, 0.115)], segments=14, caps=(True, False)),
            "hat", ["Head"])
        add(au.loft("Scarf", [(V(0, -0.005, 1.45), 0.09, 0.085), (V(0, -0.01, 1.5), 0.075, 0.075)], segments=12),
            "hat", ["Chest", "Neck"])

    # Arms: a sleeve from the shoulder past the elbow, the cuff, then a glove.
    for side in ("L", "R"):
        sh = j[f"UpperArm.{side}"][0]
        el = j[f"LowerArm.{side}"][0]
        wr = j[f"Hand.{side}"][0]
        hd = j[f"Hand.{side}"][1]
        up, fore = (el - sh), (wr - el)
        # The shoulder rounds off into the torso instead of ending in a cut tube.
        rings = [(sh - up.normalized() * 0.045 + V(0, 0, -0.01), 0.03 * b, 0.032 * b),
                 (sh - up.normalized() * 0.02, 0.055 * b, 0.058 * b),
                 (sh + up * 0.2, 0.064 * b, 0.062 * b), (sh + up * 0.55, 0.056 * b, 0.053 * b),
                 (el, 0.051 * b, 0.049 * b), (el + fore * 0.35, 0.052 * b, 0.047 * b),
                 (el + fore * 0.8, 0.043, 0.039), (wr - fore.normalized() * 0.01, 0.039, 0.034)]
        add(au.loft(f"Arm.{side}", rings, segments=10, side=V(0, 0, 1)), "camo",
            ["Chest", f"Shoulder.{side}", f"UpperArm.{side}", f"LowerArm.{side}"])
        add(au.loft(f"Cuff.{side}", [(wr - fore.normalized() * 0.04, 0.04, 0.036), (wr, 0.04, 0.035)],
                    segments=10, side=V(0, 0, 1)), "glove", [f"LowerArm.{side}"])
        for p in hand(f"Glove.{side}", wr, hd, side):
            add(p, "glove", [f"Hand.{side}"])
        if look["build"] > 1.05:
            add(au.box(f"ElbowPad.{side}", (0.06, 0.07, 0.05), el + (el - (sh + wr) / 2).normalized() * 0.035,
                       bevel=0.012), "pad", [f"LowerArm.{side}"])

    # Legs: trousers from the hip over the knee to the boot, knee pads, boots with soles.
    for side, f in (("L", lambda p: p), ("R", mirror)):
        hip, knee, ankle = f(HIP_L), f(KNEE_L), f(ANKLE_L)
        thigh, shin = knee - hip, ankle - knee
        rings = [(hip + V(-0.01 if side == "L" else 0.01, 0, 0.06), 0.098 * b, 0.1 * b),
                 (hip + thigh * 0.2, 0.096 * b, 0.098 * b), (hip + thigh * 0.6, 0.082 * b, 0.084 * b),
                 (knee, 0.068 * b, 0.07 * b), (knee + shin * 0.3, 0.068 * b, 0.072 * b),
                 (knee + shin * 0.65, 0.058 * b, 0.06 * b), (knee + shin * 0.82, 0.056 * b, 0.058 * b)]
        add(au.loft(f"Leg.{side}", rings, segments=10), "camo", ["Hips", f"UpperLeg.{side}", f"LowerLeg.{side}"])
        out = 1 if side == "L" else -1
        add(au.box(f"CargoPocket.{side}", (0.035, 0.11, 0.13), hip + thigh * 0.42 + V(out * 0.088 * b, 0.0, 0),
                   bevel=0.012, rotation=(0, out * 3, 0)), "camo", [f"UpperLeg.{side}"])
        add(au.box(f"KneePad.{side}", (0.1, 0.05, 0.11), knee + V(0, -0.066 * b, -0.005), bevel=0.018),
            "pad", [f"LowerLeg.{side}"])
        add(au.loft(f"KneeStrap.{side}", [(knee + V(0, -0.004, -0.05), 0.07 * b, 0.072 * b),
                                           (knee + V(0, -0.004, -0.035), 0.07 * b, 0.072 * b)], segments=10),
            "strap", [f"LowerLeg.{side}"])
        add(au.loft(f"BootShaft.{side}", [(ankle + V(0, 0, 0.12), 0.052 * b, 0.055 * b),
                                          (ankle + V(0, 0, 0.04), 0.05, 0.055), (ankle + V(0, 0, -0.03), 0.048, 0.06)],
                    segments=10), "boot", [f"LowerLeg.{side}", f"Foot.{side}"])
        add(au.box(f"BootFoot.{side}", (0.1, 0.24, 0.08), f(V(0.11, -0.045, 0.06)), bevel=0.03,
                   taper=(0.95, 0.8)), "boot", [f"Foot.{side}", f"Toe.{side}"])
        add(au.box(f"Sole.{side}", (0.105, 0.25, 0.025), f(V(0.11, -0.048, 0.0125)), bevel=0.01),
            "polymer", [f"Foot.{side}", f"Toe.{side}"])
    if look["build"] > 1.05:
        add(au.box("ThighHolster", (0.06, 0.12, 0.17), mirror(HIP_L) + V(-0.08, 0.0, -0.2), bevel=0.012),
            "pouch", ["UpperLeg.R"])
    for p in rifle(look["scope"]):
        add(p[0], p[1], ["Weapon"])
    return parts


def hand(name, wrist, tip, side):
    """A gloved hand closed round a grip: palm, four fingers curled under it, the thumb over it."""
    d = (tip - wrist).normalized()
    across = d.cross(V(0, 0, 1)).normalized()
    if across.length < 0.5:
        across = V(1, 0, 0)
    down = d.cross(across).normalized()
    if down.z > 0:
        down = -down
    across = down.cross(d).normalized()
    frame = Matrix((across, d, -down)).transposed().to_4x4()

    def at(local):
        return wrist + frame.to_3x3() @ V(*local)

    # Parts are laid out in the hand's own frame: x across, y along, z out of the back of the hand.
    parts = [au.box(name + "Palm", (0.082, 0.1, 0.03), at((0, 0.05, 0)), bevel=0.012,
                    rotation=[math.degrees(a) for a in frame.to_euler('XYZ')])]
    fingers = au.loft(name + "Fingers", [(at((0, 0.095, -0.005)), 0.04, 0.014), (at((0, 0.115, -0.025)), 0.038, 0.013),
                                          (at((0, 0.105, -0.05)), 0.036, 0.012), (at((0, 0.08, -0.055)), 0.034, 0.011)],
                      segments=8, side=across)
    thumb_side = 1 if side == "R" else -1
    thumb = au.loft(name + "Thumb", [(at((thumb_side * 0.035, 0.02, -0.01)), 0.014, 0.013),
                                     (at((thumb_side * 0.045, 0.06, -0.03)), 0.012, 0.011),
                                     (at((thumb_side * 0.03, 0.09, -0.045)), 0.01, 0.01)], segments=6)
    return parts + [fingers, thumb]


def rifle(scope):
    """An assault rifle (or the marksman's scoped one) laid along the bore from the stock at BUTT."""
    d, dn = AIM_DIR, DOWN
    right = d.cross(dn).normalized()
    frame = Matrix((right, -d, -dn)).transposed()  # x right, -y along the bore, z up from the bore
    rot = [math.degrees(a) for a in frame.to_4x4().to_euler('XYZ')]
    length = 1.02 if scope else 0.86

    def at(along, below=0.0, side=0.0):
        return BUTT + d * along + dn * below + right * side

    parts = [
        (au.box("Stock", (0.04, 0.24, 0.07), at(0.12, 0.03), bevel=0.01, rotation=rot, taper=(0.9, 1.0)), "polymer"),
        (au.box("Receiver", (0.045, 0.3, 0.06), at(0.38, 0.0), bevel=0.008, rotation=rot), "metal"),
        (au.box("Handguard", (0.05, 0.22, 0.055), at(0.62 if not scope else 0.66, 0.0), bevel=0.01, rotation=rot),
         "polymer"),
        (au.box("Grip", (0.03, 0.035, 0.09), at(0.26, 0.07), bevel=0.008, rotation=rot), "polymer"),
        (au.box("Magazine", (0.025, 0.06, 0.15), at(0.36, 0.1), bevel=0.006,
                rotation=[rot[0] - 12, rot[1], rot[2]]), "metal"),
        (au.cylinder("Barrel", 0.011, at(0.7, -0.005), at(length, -0.005), segments=8), "metal"),
        (au.cylinder("Muzzle", 0.016, at(length - 0.05, -0.005), at(length + 0.01, -0.005), segments=8), "metal"),
        (au.box("FrontSight", (0.012, 0.015, 0.04), at(0.7, -0.04), bevel=0.003, rotation=rot), "metal"),
    ]
    if scope:
        parts += [
            (au.cylinder("Scope", 0.022, at(0.28, -0.06), at(0.6, -0.06), segments=12), "metal"),
            (au.cylinder("ScopeBell", 0.03, at(0.55, -0.06), at(0.62, -0.06), segments=12, radius_b=0.03), "metal"),
            (au.cylinder("ScopeLens", 0.026, at(0.62, -0.06), at(0.625, -0.06), segments=12, bevel=0), "lens"),
            (au.box("ScopeMount", (0.02, 0.14, 0.03), at(0.44, -0.035), bevel=0.004, rotation=rot), "metal"),
        ]
    else:
        parts += [(au.box("RearSight", (0.03, 0.05, 0.035), at(0.3, -0.045), bevel=0.005, rotation=rot), "metal")]
    return parts


def build(name, look):
    bones = skeleton()
    rig = au.armature(name + "Rig", bones)
    atlas = paint(look)
    mat = au.material(name, atlas)
    pieces = []
    for obj, cell, allowed, metres, by_side in body_parts(look, bones):
        au.map_uv(obj, atlas, cell, metres=metres, by_side=by_side)
        obj.data.materials.append(mat)
        au.skin(obj, rig, allowed)
        pieces.append(obj)
    body = au.join(pieces, name)
    body.parent = rig
    return rig, body


# ---------------------------------------------------------------------------------------------
# Clips. Angles in degrees about the body's rest axes: X+ bends forward (a leg: swings back; a
# knee: bends; a foot: toes down), Y+ leans to the left side (a leg: swings out to the right),
# Z+ turns to the left.

LEGS = ["UpperLeg.L", "LowerLeg.L", "Foot.L", "Toe.L", "UpperLeg.R", "LowerLeg.R", "Foot.R", "Toe.R"]
UPPER = ["Spine", "Chest", "Neck", "Head", "Shoulder.L", "UpperArm.L", "LowerArm.L", "Hand.L",
         "Shoulder.R", "UpperArm.R", "LowerArm.R", "Hand.R", "Weapon"]
ALL = ["Hips"] + LEGS + UPPER


def cycle(length, table, phase=0.0):
    """Loop keys from (fraction of the cycle, angles) rows, shifted by phase (a fraction)."""
    keys = sorted(((((f + phase) % 1.0) * length, a) for f, a in table), key=lambda k: k[0])
    if keys[0][0] > 1e-9:
        # Close the loop at both ends with the value the curve has at time 0.
        first = au.sample([(k[0] - length, k[1]) for k in keys[-2:]] + keys[:2], 0.0, length, False)
        keys = [(0.0, tuple(first))] + keys
    keys.append((length, keys[0][1]))
    return keys


def legs(length, thigh, knee, foot, phase_r=0.5):
    """Both legs' loop keys: the right leg plays the left leg's rows half a cycle later."""
    out = {}
    for leg, phase in (("L", 0.0), ("R", phase_r)):
        out[f"UpperLeg.{leg}"] = cycle(length, [(f, (a, 0, 0)) for f, a in thigh], phase)
        out[f"LowerLeg.{leg}"] = cycle(length, [(f, (a, 0, 0)) for f, a in knee], phase)
        out[f"Foot.{leg}"] = cycle(length, [(f, (a, 0, 0)) for f, a in foot], phase)
    return out


def hold(length, pose, bones):
    """A still pose over the clip (one key at each end) for the bones given."""
    return {b: [(0.0, pose.get(b, (0, 0, 0))), (length, pose.get(b, (0, 0, 0)))] for b in bones}


def steps(*frames):
    """Keys for many bones from (time, {bone: angles}) frames; a bone missing from a frame is at rest."""
    bones = sorted({b for _, pose in frames for b in pose})
    return {b: [(t, pose.get(b, (0, 0, 0))) for t, pose in frames] for b in bones}


RAISE = -17  # the shoulders' turn that brings the rifle from the low ready level to the eye


def clips():
    """name -> (length, rotations, root offsets, loop)"""
    c = {}
    # Idle: breathing, a slow shift of weight, the head looking about.
    L = 3.0
    c["Idle"] = (L, {
        "Hips": [(0, (0, 0, 0)), (1.5, (0, 1.5, 2)), (3.0, (0, 0, 0))],
        "Spine": [(0, (0, 0, 0)), (0.8, (1.2, -1, 0)), (1.5, (0, -1.5, -2)), (2.3, (1.2, -0.5, 0)), (3.0, (0, 0, 0))],
        "Chest": [(0, (0, 0, 0)), (0.75, (-1.5, 0, 0)), (1.5, (0, 0, 0)), (2.25, (-1.5, 0, 0)), (3.0, (0, 0, 0))],
        "Head": [(0, (0, 0, 0)), (1.0, (2, 0, 8)), (1.8, (3, 0, 6)), (2.4, (0, 0, -4)), (3.0, (0, 0, 0))],
        "UpperLeg.L": [(0, (0, 0, 0)), (1.5, (0, -1.5, 0)), (3.0, (0, 0, 0))],
        "UpperLeg.R": [(0, (0, 0, 0)), (1.5, (-2, -1.5, 0)), (3.0, (0, 0, 0))],
        "LowerLeg.R": [(0, (0, 0, 0)), (1.5, (4, 0, 0)), (3.0, (0, 0, 0))],
    }, {"Hips": [(0, (0, 0, 0)), (1.5, (0.01, 0, -0.006)), (3.0, (0, 0, 0))]}, True)
    # Alert idle: knees bent, rifle up, the head sweeping for the threat, quicker breath.
    L = 2.0
    knees = {"UpperLeg.L": (-14, 0, 0), "UpperLeg.R": (-8, 0, 0), "LowerLeg.L": (24, 0, 0), "LowerLeg.R": (18, 0, 0),
             "Foot.L": (-10, 0, 0), "Foot.R": (-10, 0, 0), "Spine": (6, 0, 0), "Chest": (3, 0, 0),
             "Shoulder.L": (RAISE * 0.6, 0, 0), "Shoulder.R": (RAISE * 0.6, 0, 0)}
    rot = hold(L, knees, ["UpperLeg.L", "UpperLeg.R", "LowerLeg.L", "LowerLeg.R", "Foot.L", "Foot.R",
                          "Shoulder.L", "Shoulder.R"])
    rot["Chest"] = [(0, (3, 0, 0)), (0.5, (1.5, 0, 8)), (1.0, (3, 0, 0)), (1.5, (1.5, 0, -8)), (2.0, (3, 0, 0))]
    rot["Spine"] = [(0, (6, 0, 0)), (1.0, (6, 0, 0)), (2.0, (6, 0, 0))]
    rot["Head"] = [(0, (0, 0, 0)), (0.5, (0, 0, 14)), (1.0, (0, 0, 0)), (1.5, (0, 0, -14)), (2.0, (0, 0, 0))]
    c["AlertIdle"] = (L, rot, {"Hips": [(0, (0, 0, -0.05)), (1.0, (0, 0, -0.058)), (2.0, (0, 0, -0.05))]}, True)

    # Walk, 1.5 m/s: a stride of 1.5 m a second, heel strike at 0 (left) and half way (right).
    L = 1.0
    rot = legs(L, thigh=[(0, -25), (0.12, -16), (0.3, 0), (0.5, 18), (0.62, 8), (0.78, -18), (0.9, -27)],
               knee=[(0, 4), (0.12, 16), (0.3, 6), (0.5, 18), (0.62, 55), (0.78, 35), (0.9, 6)],
               foot=[(0, -12), (0.12, 0), (0.3, 0), (0.5, 18), (0.62, 8), (0.78, -6), (0.9, -14)])
    rot["Hips"] = cycle(L, [(0, (0, 0, 5)), (0.25, (0, -2, 0)), (0.5, (0, 0, -5)), (0.75, (0, 2, 0))])
    rot["Spine"] = cycle(L, [(0, (2, 0, -4)), (0.25, (2, 1.5, 0)), (0.5, (2, 0, 4)), (0.75, (2, -1.5, 0))])
    rot["Chest"] = cycle(L, [(0, (0, 0, -1.5)), (0.5, (0, 0, 1.5))])
    rot["Head"] = cycle(L, [(0, (0, 0, 1)), (0.5, (0, 0, -1))])
    bob = cycle(L, [(0, (0, 0, -0.012)), (0.08, (0, 0, -0.022)), (0.28, (0, 0, 0.012)),
                    (0.5, (0, 0, -0.012)), (0.58, (0, 0, -0.022)), (0.78, (0, 0, 0.012))])
    c["Walk"] = (L, rot, {"Hips": bob}, True)
    # Run, 4.5 m/s: longer strides, a flight phase, the body leaning into it.
    L = 0.66
    rot = legs(L, thigh=[(0, -32), (0.14, -14), (0.32, 14), (0.44, 28), (0.6, 8), (0.76, -32), (0.9, -42)],
               knee=[(0, 14), (0.14, 34), (0.32, 18), (0.44, 40), (0.6, 105), (0.76, 80), (0.9, 30)],
               foot=[(0, -10), (0.14, 6), (0.32, 20), (0.44, 40), (0.6, 10), (0.76, -5), (0.9, -15)])
    rot["Hips"] = cycle(L, [(0, (8, 0, 7)), (0.25, (8, -3, 0)), (0.5, (8, 0, -7)), (0.75, (8, 3, 0))])
    rot["Spine"] = cycle(L, [(0, (6, 0, -8)), (0.5, (6, 0, 8))])
    rot["Chest"] = cycle(L, [(0, (2, 0, -3)), (0.5, (2, 0, 3))])
    rot["Head"] = cycle(L, [(0, (-10, 0, 3)), (0.5, (-10, 0, -3))])
    rot["Shoulder.L"] = cycle(L, [(0, (6, 0, 0)), (0.25, (2, 0, 0)), (0.5, (6, 0, 0)), (0.75, (2, 0, 0))])
    rot["Shoulder.R"] = rot["Shoulder.L"]
    bob = cycle(L, [(0, (0, 0, -0.03)), (0.12, (0, 0, -0.045)), (0.35, (0, 0, 0.02)),
                    (0.5, (0, 0, -0.03)), (0.62, (0, 0, -0.045)), (0.85, (0, 0, 0.02))])
    c["Run"] = (L, rot, {"Hips": bob}, True)
    # Strafes, 1.5 m/s: side steps, the legs swinging out and closing, the body square to the front.
    for name, sign in (("StrafeLeft", -1), ("StrafeRight", 1)):
        L = 0.9
        rot = {}
        for leg, phase in (("L", 0.0), ("R", 0.5)):
            rot[f"UpperLeg.{leg}"] = cycle(L, [(0, (-4, sign * 16, 0)), (0.25, (-4, sign * 2, 0)),
                                               (0.5, (-4, -sign * 14, 0)), (0.72, (-14, -sign * 2, 0)),
                                               (0.88, (-8, sign * 12, 0))], phase)
            rot[f"LowerLeg.{leg}"] = cycle(L, [(0, (8, 0, 0)), (0.25, (10, 0, 0)), (0.5, (10, 0, 0)),
                                               (0.72, (40, 0, 0)), (0.88, (16, 0, 0))], phase)
            rot[f"Foot.{leg}"] = cycle(L, [(0, (-4, -sign * 10, 0)), (0.5, (-4, sign * 8, 0)),
                                           (0.72, (10, 0, 0))], phase)
        rot["Hips"] = cycle(L, [(0, (0, sign * 2, 0)), (0.5, (0, -sign * 2, 0))])
        rot["Spine"] = cycle(L, [(0, (3, -sign * 2, 0)), (0.5, (3, sign * 2, 0))])
        bob = cycle(L, [(0, (0, 0, -0.02)), (0.25, (0, 0, 0.0)), (0.5, (0, 0, -0.02)), (0.75, (0, 0, 0.0))])
        c[name] = (L, rot, {"Hips": bob}, True)

    # Crouch: low on both heels, the rifle up, breathing.
    L = 2.0
    crouch = {"UpperLeg.L": (-78, -4, 0), "UpperLeg.R": (-30, 6, 0), "LowerLeg.L": (92, 0, 0),
              "LowerLeg.R": (118, 0, 0), "Foot.L": (-18, 0, 0), "Foot.R": (60, 0, 0), "Toe.R": (-60, 0, 0),
              "Spine": (14, 0, 0), "Chest": (6, 0, 0), "Head": (-14, 0, 0),
              "Shoulder.L": (RAISE * 0.5 - 8, 0, 0), "Shoulder.R": (RAISE * 0.5 - 8, 0, 0)}
    rot = hold(L, crouch, [b for b in crouch if b not in ("Chest",)])
    rot["Chest"] = [(0, (6, 0, 0)), (1.0, (4.5, 0, 0)), (2.0, (6, 0, 0))]
    c["Crouch"] = (L, rot, {"Hips": [(0, (0, 0.02, -0.42)), (1.0, (0, 0.02, -0.425)), (2.0, (0, 0.02, -0.42))]},
                   True)
    # Crouch walk, 1 m/s: low, short steps, knees never straight.
    L = 1.2
    rot = legs(L, thigh=[(0, -62), (0.3, -44), (0.5, -28), (0.7, -56), (0.85, -74)],
               knee=[(0, 86), (0.3, 80), (0.5, 78), (0.7, 112), (0.85, 96)],
               foot=[(0, -20), (0.3, -14), (0.5, -4), (0.7, -10), (0.85, -24)])
    rot["Hips"] = cycle(L, [(0, (0, 0, 4)), (0.5, (0, 0, -4))])
    rot["Spine"] = cycle(L, [(0, (16, 0, -3)), (0.5, (16, 0, 3))])
    rot["Chest"] = hold(L, {"Chest": (6, 0, 0)}, ["Chest"])["Chest"]
    rot["Head"] = hold(L, {"Head": (-16, 0, 0)}, ["Head"])["Head"]
    for s in ("Shoulder.L", "Shoulder.R"):
        rot[s] = hold(L, {s: (RAISE * 0.5 - 8, 0, 0)}, [s])[s]
    bob = cycle(L, [(0, (0, 0.02, -0.36)), (0.25, (0, 0.02, -0.34)), (0.5, (0, 0.02, -0.36)),
                    (0.75, (0, 0.02, -0.34))])
    c["CrouchWalk"] = (L, rot, {"Hips": bob}, True)

    # Upper body only from here to the hits: Spine and above.
    aim = {"Spine": (3, 0, 0), "Chest": (2, 0, 3), "Head": (10, 0, -4), "Neck": (4, 0, 0),
           "Shoulder.L": (RAISE, 0, 0), "Shoulder.R": (RAISE, 0, 0)}
    L = 1.0
    rot = hold(L, aim, UPPER)
    rot["Chest"] = [(0, (2, 0, 3)), (0.5, (1.2, 0, 3)), (1.0, (2, 0, 3))]
    c["Aim"] = (L, rot, {}, True)
    # Fire: the kick of one shot from the aim, the muzzle climbing and settling back.
    L = 0.25
    kick = dict(aim, **{"Shoulder.L": (RAISE - 6, 0, 0), "Shoulder.R": (RAISE - 6, 0, 0),
                        "Chest": (-2, 0, 3), "Head": (7, 0, -4), "Hand.R": (-3, 0, 0)})
    settle = dict(aim, **{"Shoulder.L": (RAISE + 1, 0, 0), "Shoulder.R": (RAISE + 1, 0, 0)})
    c["Fire"] = (L, steps((0, aim), (0.04, kick), (0.14, settle), (0.25, aim)), {}, False)
    # Reload: the rifle tipped, the left hand strips the magazine, takes one from the vest, seats
    # it and slaps the bolt release.
    tip = {"Hand.R": (0, 25, -10), "Chest": (6, 0, -6), "Head": (22, 0, -8), "Shoulder.R": (-6, 0, 0),
           "Shoulder.L": (-6, 0, 0), "Spine": (4, 0, 0)}
    grab = dict(tip, **{"UpperArm.L": (18, 0, -12), "LowerArm.L": (-10, 0, 38)})
    pull = dict(tip, **{"UpperArm.L": (30, 0, -10), "LowerArm.L": (30, 0, 30)})
    pouch = dict(tip, **{"UpperArm.L": (28, -20, 10), "LowerArm.L": (40, 0, 60), "Hand.L": (0, 0, 30)})
    seat = dict(tip, **{"UpperArm.L": (16, 0, -12), "LowerArm.L": (-12, 0, 36)})
    slap = dict(tip, **{"UpperArm.L": (14, 0, -4), "LowerArm.L": (-18, 0, 28)})
    c["Reload"] = (2.2, steps((0, {}), (0.3, tip), (0.5, grab), (0.7, pull), (1.05, pouch), (1.35, pouch),
                              (1.6, seat), (1.75, seat), (1.9, slap), (2.2, {})), {}, False)
    # Grenade throw: the left hand takes it from the vest, winds back over the shoulder and throws.
    take = {"UpperArm.L": (28, -20, 10), "LowerArm.L": (40, 0, 60), "Chest": (4, 0, 0)}
    wind = {"UpperArm.L": (-60, -70, -20), "LowerArm.L": (-20, 0, 70), "Chest": (-8, 6, 28), "Spine": (-4, 0, 14),
            "Head": (0, 0, -20), "Shoulder.R": (10, 0, 0)}
    throw = {"UpperArm.L": (-150, -30, 10), "LowerArm.L": (-10, 0, 10), "Chest": (14, -4, -22),
             "Spine": (10, 0, -10), "Head": (-6, 0, 12), "Shoulder.R": (4, 0, 0)}
    follow = {"UpperArm.L": (-40, -10, 0), "LowerArm.L": (-10, 0, 10), "Chest": (16, 0, -16), "Spine": (10, 0, -8)}
    c["GrenadeThrow"] = (1.4, steps((0, {}), (0.25, take), (0.45, take), (0.75, wind), (0.9, throw),
                                    (1.05, follow), (1.4, {})), {}, False)
    # Spot: the left arm points hard at the enemy, the head turned with it, then back to the rifle.
    point = {"UpperArm.L": (-70, -10, -30), "LowerArm.L": (-40, 0, -40), "Hand.L": (0, 0, -10),
             "Chest": (0, 0, 12), "Head": (-4, 0, 4), "Spine": (0, 0, 4)}
    c["Spot"] = (1.4, steps((0, {}), (0.22, dict(point, **{"UpperArm.L": (-80, -10, -30)})), (0.32, point),
                            (0.7, point), (0.8, dict(point, **{"UpperArm.L": (-66, -10, -30)})), (1.4, {})), {}, False)

    # Take cover: a quick drop to a knee, the shoulder turned to the wall, the rifle close.
    cover = dict(crouch, **{"Spine": (18, 6, -20), "Chest": (8, 0, -12), "Head": (-6, 0, 18),
                            "Shoulder.L": (-4, 0, 0), "Shoulder.R": (-4, 0, 0), "Hand.R": (0, 10, 0)})
    c["TakeCover"] = (0.8, steps((0, {}), (0.3, dict(crouch, Spine=(24, 0, -8))), (0.8, cover)),
                      {"Hips": [(0, (0, 0, 0)), (0.3, (0.05, 0.05, -0.45)), (0.8, (0.06, 0.03, -0.42))]}, False)
    # Peek: from cover, lean out to the right, aim, lean back.
    lean = dict(crouch, **{"Spine": (8, -18, 10), "Chest": (4, -10, 4), "Head": (-4, 14, -2),
                           "Shoulder.L": (RAISE, 0, 0), "Shoulder.R": (RAISE, 0, 0), "UpperLeg.R": (-40, 16, 0)})
    c["Peek"] = (1.6, steps((0, cover), (0.35, lean), (1.15, lean), (1.6, cover)),
                 {"Hips": [(0, (0.06, 0.03, -0.42)), (0.35, (-0.1, 0.02, -0.33)), (1.15, (-0.1, 0.02, -0.33)),
                           (1.6, (0.06, 0.03, -0.42))]}, False)

    # Hit reactions: 0.35 s, played on top of whatever the body does; the first frame is the rest.
    def hit(peak, overshoot=0.25, root=None):
        back = {b: tuple(-overshoot * a for a in v) for b, v in peak.items()}
        rot = steps((0, {}), (0.06, peak), (0.2, back), (0.35, {}))
        offs = {"Hips": [(0, (0, 0, 0)), (0.07, root), (0.2, tuple(-0.2 * x for x in root)), (0.35, (0, 0, 0))]} \
            if root else {}
        return (0.35, rot, offs, False)
    c["HitHeadFront"] = hit({"Head": (-28, 0, 8), "Neck": (-12, 0, 0), "Chest": (-6, 0, 0),
                             "Shoulder.L": (6, 0, 0), "Shoulder.R": (6, 0, 0)})
    c["HitHeadBack"] = hit({"Head": (26, 0, -6), "Neck": (12, 0, 0), "Chest": (6, 0, 0)})
    c["HitBodyFront"] = hit({"Spine": (-10, 0, 0), "Chest": (-12, 4, 6), "Head": (10, 0, 0),
                             "Shoulder.L": (12, 0, 0), "Shoulder.R": (12, 0, 0)}, root=(0, 0.04, -0.01))
    c["HitBodyBack"] = hit({"Spine": (14, 0, 0), "Chest": (10, -4, -6), "Head": (-14, 0, 0),
                            "Shoulder.L": (-6, 0, 0), "Shoulder.R": (-6, 0, 0)}, root=(0, -0.04, -0.01))
    c["HitLegsFront"] = hit({"UpperLeg.R": (-14, 0, 0), "LowerLeg.R": (34, 0, 0), "Foot.R": (-10, 0, 0),
                             "Spine": (12, 0, 0), "Chest": (4, 0, 0), "UpperLeg.L": (6, 0, 0)},
                            overshoot=0.1, root=(0, 0.02, -0.06))
    c["HitLegsBack"] = hit({"UpperLeg.L": (-20, 0, 0), "LowerLeg.L": (40, 0, 0), "Foot.L": (-12, 0, 0),
                            "Spine": (-8, 0, 0), "Head": (8, 0, 0)}, overshoot=0.1, root=(0, -0.03, -0.07))

    # Deaths end lying still, for the ragdoll to take over from the last frame.
    limp = {"Head": (10, 0, 20), "Shoulder.L": (30, 0, 0), "Shoulder.R": (30, 0, 0)}
    buckle = {"UpperLeg.L": (-30, 0, 0), "UpperLeg.R": (-20, 0, 0), "LowerLeg.L": (50, 0, 0),
              "LowerLeg.R": (40, 0, 0), "Spine": (-10, 0, 0), "Head": (-30, 0, 0), "Shoulder.L": (20, 0, 0),
              "Shoulder.R": (20, 0, 0), "UpperArm.L": (20, 20, 0)}
    on_back = {"Hips": (-90, 0, 0), "UpperLeg.L": (-18, -8, 0), "UpperLeg.R": (-6, 6, 0),
               "LowerLeg.L": (22, 0, 0), "LowerLeg.R": (8, 0, 0), "Foot.L": (30, 0, 0), "Foot.R": (30, 0, 0),
               "Spine": (-6, 0, 0), "Head": (-10, 0, 30), "Shoulder.L": (60, 0, 0), "Shoulder.R": (50, 0, 0),
               "UpperArm.L": (-10, -60, 0), "LowerArm.L": (0, 0, -30)}
    c["Die1"] = (1.5, steps((0, {}), (0.12, dict(limp, Spine=(-12, 0, 0))), (0.4, dict(buckle, Hips=(-20, 0, 0))),
                            (0.85, dict(on_back, Hips=(-80, 0, 0))), (1.0, dict(on_back, Hips=(-94, 0, 0))),
                            (1.5, on_back)),
                 {"Hips": [(0, (0, 0, 0)), (0.12, (0, 0.03, 0)), (0.4, (0, 0.12, -0.3)), (0.85, (0, 0.5, -0.75)),
                           (1.0, (0, 0.56, -0.84)), (1.2, (0, 0.57, -0.81)), (1.5, (0, 0.58, -0.83))]}, False)
    kneel = {"UpperLeg.L": (-10, 0, 0), "UpperLeg.R": (-4, 0, 0), "LowerLeg.L": (88, 0, 0), "LowerLeg.R": (84, 0, 0),
             "Foot.L": (40, 0, 0), "Foot.R": (40, 0, 0), "Spine": (20, 0, 0), "Head": (30, 0, 0),
             "Shoulder.L": (40, 0, 0), "Shoulder.R": (36, 0, 0)}
    # Prone: the arms swung back along the body so they lie on the ground, not through it.
    face_down = {"Hips": (88, 0, 0), "UpperLeg.L": (-8, -6, 0), "UpperLeg.R": (4, 8, 0), "LowerLeg.L": (8, 0, 0),
                 "LowerLeg.R": (18, 0, 0), "Foot.L": (60, 0, 0), "Foot.R": (55, 0, 0), "Spine": (2, 0, 0),
                 "Head": (-24, 0, -40), "Shoulder.L": (55, 0, 0), "Shoulder.R": (45, 0, 0),
                 "UpperArm.L": (0, -35, 0), "UpperArm.R": (0, 30, 0)}
    c["Die2"] = (1.6, steps((0, {}), (0.1, {"Spine": (14, 0, 0), "Head": (20, 0, 0)}), (0.45, kneel),
                            (0.6, dict(kneel, Hips=(20, 0, 0))), (1.05, dict(face_down, Hips=(80, 0, 0))),
                            (1.2, dict(face_down, Hips=(92, 0, 0))), (1.6, face_down)),
                 {"Hips": [(0, (0, 0, 0)), (0.45, (0, 0.0, -0.42)), (0.6, (0, -0.04, -0.45)),
                           (1.05, (0, -0.5, -0.84)), (1.2, (0, -0.56, -0.89)), (1.6, (0, -0.56, -0.87))]}, False)
    spin = {"Hips": (0, 30, -30), "UpperLeg.L": (-20, -10, 0), "LowerLeg.L": (40, 0, 0), "LowerLeg.R": (20, 0, 0),
            "Spine": (10, 14, -10), "Head": (0, 20, 0), "Shoulder.R": (-30, 0, 0), "UpperArm.R": (0, 40, 0)}
    on_side = {"Hips": (0, 88, -20), "UpperLeg.L": (-30, 0, 0), "UpperLeg.R": (-12, 0, 0), "LowerLeg.L": (50, 0, 0),
               "LowerLeg.R": (20, 0, 0), "Spine": (8, 6, 0), "Head": (0, 20, 10), "Shoulder.L": (20, 0, 0),
               "Shoulder.R": (-20, 0, 0), "UpperArm.R": (-40, 50, 0), "UpperArm.L": (10, -20, 0)}
    c["Die3"] = (1.5, steps((0, {}), (0.15, dict(spin, Hips=(0, 8, -16))), (0.45, spin),
                            (0.9, dict(on_side, Hips=(0, 80, -20))), (1.05, dict(on_side, Hips=(0, 92, -20))),
                            (1.5, on_side)),
                 {"Hips": [(0, (0, 0, 0)), (0.45, (0.05, 0, -0.2)), (0.9, (0.45, 0, -0.72)), (1.05, (0.52, 0, -0.82)),
                           (1.5, (0.54, 0, -0.8))]}, False)
    return c


UPPER_ONLY = ("Aim", "Fire", "Reload", "GrenadeThrow", "Spot")
LOCOMOTION = ("Idle", "AlertIdle", "Walk", "Run", "StrafeLeft", "StrafeRight", "Crouch", "CrouchWalk")
SPEEDS = {"Walk": 1.5, "Run": 4.5, "StrafeLeft": 1.5, "StrafeRight": 1.5, "CrouchWalk": 1.0}
EVENTS = {
    "Walk": [(0.0, "footstep"), (0.5, "footstep")],
    "Run": [(0.0, "footstep"), (0.33, "footstep")],
    "StrafeLeft": [(0.0, "footstep"), (0.45, "footstep")],
    "StrafeRight": [(0.0, "footstep"), (0.45, "footstep")],
    "CrouchWalk": [(0.0, "footstep"), (0.6, "footstep")],
    "Fire": [(0.0, "shot")],
    "Reload": [(0.7, "mag_out"), (1.6, "mag_in"), (1.9, "bolt")],
    "GrenadeThrow": [(0.9, "throw")],
    "Die1": [(1.0, "body_fall")],
    "Die2": [(1.2, "body_fall")],
    "Die3": [(1.05, "body_fall")],
}


def events():
    ev = {name: [{"time": t, "name": n} for t, n in EVENTS.get(name, [])] for name in sorted(clips())}
    ev["_speeds"] = SPEEDS
    return ev


def key_all(rig):
    for name, (length, rot, offs, loop) in clips().items():
        if name in UPPER_ONLY:
            assert set(rot) <= set(UPPER), name
        elif name in LOCOMOTION or name.startswith("Die") or name in ("TakeCover", "Peek"):
            # A full-body clip sets every bone, so nothing of the pose before it shows through.
            rot = dict(hold(length, {}, ALL), **rot)
        au.key_clip(rig, name, length, rot, offs, loop)


def make(name):
    rig, body = build(name, LOOKS[name])
    key_all(rig)
    return [rig, body], events(), f"{au.triangles(body)} triangles, {len(rig.data.bones)} bones"


au.run(list(LOOKS), make)
