"""The first-person arms and the five guns, with the clips they play together.

    blender -b --factory-startup -P tools/bodies/firstperson.py -- [--check] [Arms Shotgun ...]

Writes assets/models/Arms.glb (with every "<Gun>.<Clip>" and "Grenade.Throw") and one model a gun
(Shotgun, MP5, AK47, M4, Sniper) holding that gun's clips of the same names for its magazine (or
shell), bolt (or slide) and trigger. Both are modelled in the eye's frame: the eye at the origin
looking along -Y in Blender (glTF +Z), the gun's "Gun" bone at the grip where the arms' "Gun" bone
rests, so the engine puts the gun's root on the arms' "Gun" bone and plays the two clips together.

Each clip is authored as the gun's motion (a rigid turn and shift about the grip), where the left
hand is on the gun, and what the gun's own parts do; the arms follow by two-bone IK.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import authoring as au  # noqa: E402
from mathutils import Euler, Matrix, Vector  # noqa: E402

V = au.v

G0 = V(-0.16, -0.42, -0.19)  # the right hand's grip in the rest pose, from the eye
SHOULDER = {"R": V(-0.19, -0.08, -0.26), "L": V(0.19, -0.08, -0.26)}
# Long enough that the left hand reaches every handguard with the elbow still bent: an arm at full
# stretch cannot follow the gun's sway, and its hand would slide along the gun.
UPPER, LOWER, HAND = 0.34, 0.34, 0.085
FINGERS = ["Thumb", "Index", "Middle", "Ring", "Pinky"]

# Gun-local points (metres from the grip; -Y forward, +Z up): where the left hand holds, the
# magazine (or the shell's loading port), the bolt handle (or the pump).
GUNS = {
    "M4": dict(guard=V(0, -0.27, 0.035), feed=V(0, -0.1, -0.07), bolt=V(0, 0.05, 0.1), action="Bolt",
               feed_bone="Magazine"),
    "AK47": dict(guard=V(0, -0.28, 0.02), feed=V(0, -0.14, -0.07), bolt=V(-0.035, -0.06, 0.07), action="Bolt",
                 feed_bone="Magazine"),
    "MP5": dict(guard=V(0, -0.26, 0.02), feed=V(0, -0.09, -0.06), bolt=V(0.025, -0.3, 0.09), action="Bolt",
                feed_bone="Magazine"),
    "Shotgun": dict(guard=V(0, -0.31, 0.012), feed=V(0, -0.07, 0.0), bolt=V(0, -0.31, 0.012), action="Slide",
                    feed_bone="Shell"),
    "Sniper": dict(guard=V(0, -0.3, 0.0), feed=V(0, -0.1, -0.02), bolt=V(-0.06, 0.03, 0.05), action="Bolt",
                   feed_bone="Magazine"),
}


def hand_frame(wrist, toward, back):
    """A hand's rest matrix: the wrist at its origin, Y along the hand, Z out of its back."""
    y = (toward - wrist).normalized()
    z = (back - y * back.dot(y)).normalized()
    x = y.cross(z)
    m = Matrix((x, y, z)).transposed().to_4x4()
    m.translation = wrist
    return m


REST_HAND = {
    "R": hand_frame(G0 + V(-0.005, 0.075, 0.04), G0 + V(0.005, -0.005, -0.01), V(-1, 0, 0.5)),
    "L": hand_frame(G0 + GUNS["M4"]["guard"] + V(0.035, 0.07, -0.06),
                    G0 + GUNS["M4"]["guard"] + V(-0.01, -0.01, -0.03), V(0.35, 0, -1)),
}


def elbow_pole(side):
    return SHOULDER[side] + V(-0.35 if side == "R" else 0.3, 0.05, -0.35)


def skeleton():
    bones = [("Root", V(0, 0, 0), V(0, 0, 0.1), None),
             ("Gun", G0, G0 + V(0, -0.1, 0), "Root")]
    for side in ("R", "L"):
        h = REST_HAND[side]
        wrist = h.translation
        elbow, wrist = au.two_bone(SHOULDER[side], wrist, UPPER, LOWER, elbow_pole(side))
        tip = wrist + h.col[1].xyz * HAND
        bones += [(f"UpperArm.{side}", SHOULDER[side], elbow, "Root"),
                  (f"LowerArm.{side}", elbow, wrist, f"UpperArm.{side}"),
                  (f"Hand.{side}", wrist, tip, f"LowerArm.{side}")]
        for name, a, b, _ in finger_joints(side):
            parent = f"Hand.{side}" if name.endswith(f"1.{side}") else name.replace(f"2.{side}", f"1.{side}")
            bones.append((name, a, b, parent))
    return bones


def finger_joints(side):
    """(bone, from, to, width) of each finger's two segments, closed round a grip in the rest pose."""
    h = REST_HAND[side]
    s = -1 if side == "R" else 1  # the thumb's side of the hand, across it

    def at(x, y, z):
        return h @ V(x, y, z)
    out = []
    for i, f in enumerate(FINGERS):
        if f == "Thumb":
            k, m, t = at(s * 0.035, 0.02, -0.015), at(s * 0.05, 0.055, -0.03), at(s * 0.04, 0.085, -0.045)
            w = 0.012
        else:
            x = (-0.028 + (i - 1) * 0.019) * -s
            length = (0.045, 0.05, 0.047, 0.038)[i - 1]
            k = at(x, HAND + 0.002, 0.0)
            m = at(x, HAND + length * 0.75, -length * 0.6)
            t = at(x, HAND + length * 0.55, -length * 1.35)
            w = 0.0095
        out += [(f"{f}1.{side}", k, m, w), (f"{f}2.{side}", m, t, w * 0.9)]
    return out


ARM_CELLS = {"sleeve": (0.0, 0.0, 1.0, 0.5), "glove": (0.0, 0.5, 0.5, 0.5), "cuff": (0.5, 0.5, 0.5, 0.25),
             "knuckle": (0.5, 0.75, 0.5, 0.25)}


def build_arms(rig, bones):
    atlas = au.Atlas(256, ARM_CELLS, 211)
    atlas.camouflage("sleeve", ["#5a6a40", "#3c4a2a", "#6e5a3a", "#22281c"], blotch=4)
    atlas.fill("glove", "#2a2824", grain=0.12, seed=1)
    atlas.fill("cuff", "#3a3f2c", grain=0.1, seed=2)
    atlas.stitch("cuff", "#1c1e18", every=0.34)
    atlas.fill("knuckle", "#1c1c1a", grain=0.08, seed=3)
    mat = au.material("Arms", atlas)
    j = {n: (h, t) for n, h, t, _ in bones}
    parts = []
    for side in ("R", "L"):
        sh, el = j[f"UpperArm.{side}"]
        wr = j[f"LowerArm.{side}"][1]
        up, fore = el - sh, wr - el
        parts.append((au.loft(f"Sleeve.{side}", [(sh, 0.065, 0.065), (sh + up * 0.5, 0.06, 0.058), (el, 0.055, 0.053),
                                                  (el + fore * 0.4, 0.052, 0.048), (el + fore * 0.82, 0.045, 0.042),
                                                  (wr - fore.normalized() * 0.03, 0.043, 0.04)],
                              segments=12, side=V(0, 0, 1)),
                      "sleeve", [f"UpperArm.{side}", f"LowerArm.{side}"]))
        parts.append((au.loft(f"Cuff.{side}", [(wr - fore.normalized() * 0.045, 0.046, 0.043),
                                               (wr - fore.normalized() * 0.025, 0.047, 0.044),
                                               (wr - fore.normalized() * 0.005, 0.041, 0.038)], segments=12,
                              side=V(0, 0, 1)), "cuff", [f"LowerArm.{side}"]))
        h = REST_HAND[side]
        rot = [math.degrees(a) for a in h.to_euler('XYZ')]
        parts.append((au.box(f"Palm.{side}", (0.082, 0.095, 0.03), h @ V(0, 0.045, -0.002), bevel=0.012,
                             rotation=rot), "glove", [f"Hand.{side}"]))
        parts.append((au.box(f"Knuckles.{side}", (0.07, 0.03, 0.012), h @ V(0, 0.07, 0.016), bevel=0.005,
                             rotation=rot), "knuckle", [f"Hand.{side}"]))
        parts.append((au.loft(f"Wrist.{side}", [(h @ V(0, -0.015, 0), 0.036, 0.024), (h @ V(0, 0.015, 0), 0.04, 0.02)],
                              segments=10, side=h.col[0].xyz), "glove", [f"Hand.{side}", f"LowerArm.{side}"]))
        for name, a, b, w in finger_joints(side):
            d = (b - a).normalized()
            parts.append((au.loft("Glove" + name, [(a - d * 0.006, w, w * 0.85), ((a + b) / 2, w * 1.02, w * 0.9),
                                                    (b + d * 0.004, w * 0.92, w * 0.8)], segments=7),
                          "glove", [name]))
    pieces = []
    for obj, cell, allowed in parts:
        au.map_uv(obj, atlas, cell, metres=0.5)
        obj.data.materials.append(mat)
        au.skin(obj, rig, allowed)
        pieces.append(obj)
    return au.join(pieces, "Arms")


# ---------------------------------------------------------------------------------------------
# Guns: parts in gun-local metres, (object, atlas cell, bone)

GUN_CELLS = {"metal": (0.0, 0.0, 0.5, 0.5), "polymer": (0.5, 0.0, 0.5, 0.5), "wood": (0.0, 0.5, 0.5, 0.5),
             "worn": (0.5, 0.5, 0.25, 0.25), "brass": (0.75, 0.5, 0.25, 0.25), "shell": (0.5, 0.75, 0.25, 0.25),
             "lens": (0.75, 0.75, 0.25, 0.25)}


def gun_parts(name):
    def P(x, y, z):
        return G0 + V(x, y, z)

    def bx(n, size, c, cell, bone="Gun", bevel=0.004, rot=(0, 0, 0), taper=None):
        return (au.box(n, size, P(*c), bevel=bevel, rotation=rot, taper=taper), cell, bone)

    def cyl(n, r, a, b, cell, bone="Gun", seg=10, rb=None, bevel=0.002):
        return (au.cylinder(n, r, P(*a), P(*b), segments=seg, radius_b=rb, bevel=bevel), cell, bone)

    def grip(cell, angle=-16):
        return bx("Grip", (0.03, 0.042, 0.1), (0, 0.018, -0.025), cell, rot=(angle, 0, 0), bevel=0.008)

    def trigger():
        return [bx("TriggerGuard", (0.008, 0.06, 0.006), (0, -0.035, -0.012), "metal"),
                bx("Trigger", (0.006, 0.008, 0.026), (0, -0.03, 0.008), "metal", bone="Trigger", bevel=0.002,
                   rot=(12, 0, 0))]

    parts = []
    if name == "M4":
        parts += [bx("Lower", (0.036, 0.2, 0.05), (0, -0.04, 0.03), "metal", bevel=0.006),
                  bx("Upper", (0.034, 0.22, 0.042), (0, -0.05, 0.075), "metal", bevel=0.005),
                  bx("Handguard", (0.05, 0.3, 0.05), (0, -0.31, 0.07), "polymer", bevel=0.01),
                  cyl("Barrel", 0.009, (0, -0.45, 0.072), (0, -0.6, 0.072), "metal"),
                  cyl("FlashHider", 0.012, (0, -0.6, 0.072), (0, -0.645, 0.072), "metal", seg=8),
                  bx("FrontSight", (0.012, 0.016, 0.055), (0, -0.44, 0.115), "metal", taper=(0.6, 0.7)),
                  bx("CarryHandle", (0.022, 0.12, 0.03), (0, -0.02, 0.112), "metal", bevel=0.006),
                  bx("RearSight", (0.018, 0.02, 0.02), (0, 0.025, 0.135), "metal"),
                  cyl("BufferTube", 0.016, (0, 0.06, 0.072), (0, 0.25, 0.072), "metal"),
                  bx("Stock", (0.042, 0.15, 0.075), (0, 0.22, 0.055), "polymer", bevel=0.01, taper=(0.9, 0.8)),
                  grip("polymer"),
                  bx("Magazine", (0.024, 0.068, 0.16), (0, -0.1, -0.045), "worn", bone="Magazine", rot=(-8, 0, 0)),
                  bx("ChargingHandle", (0.032, 0.02, 0.012), (0, 0.05, 0.1), "metal", bone="Bolt"),
                  bx("EjectionPort", (0.004, 0.06, 0.02), (-0.018, -0.06, 0.075), "worn")]
        for i in range(7):
            parts.append(bx(f"Rail{i}", (0.03, 0.012, 0.008), (0, -0.2 - i * 0.035, 0.098), "metal", bevel=0.002))
    elif name == "AK47":
        parts += [bx("Receiver", (0.042, 0.26, 0.06), (0, -0.07, 0.05), "metal", bevel=0.006),
                  bx("DustCover", (0.038, 0.22, 0.02), (0, -0.06, 0.088), "metal", bevel=0.008),
                  bx("Handguard", (0.052, 0.17, 0.048), (0, -0.3, 0.045), "wood", bevel=0.012),
                  bx("GasTube", (0.036, 0.15, 0.03), (0, -0.29, 0.088), "wood", bevel=0.01),
                  cyl("Barrel", 0.009, (0, -0.38, 0.062), (0, -0.62, 0.062), "metal"),
                  bx("FrontSight", (0.02, 0.03, 0.05), (0, -0.56, 0.085), "metal", taper=(0.6, 0.8)),
                  cyl("Muzzle", 0.013, (0, -0.62, 0.062), (0, -0.66, 0.062), "metal", seg=8),
                  bx("RearSight", (0.03, 0.05, 0.02), (0, -0.2, 0.095), "metal"),
                  bx("Stock", (0.042, 0.27, 0.07), (0, 0.19, 0.025), "wood", bevel=0.012, rot=(-6, 0, 0),
                     taper=(0.95, 0.85)),
                  grip("wood", angle=-20),
                  bx("Bolt", (0.02, 0.016, 0.016), (-0.035, -0.06, 0.07), "metal", bone="Bolt", bevel=0.005)]
        for i, (y, z, a) in enumerate(((-0.12, -0.02, -4), (-0.14, -0.075, -16), (-0.17, -0.125, -30))):
            parts.append(bx(f"Magazine{i}", (0.026, 0.07, 0.065), (0, y, z), "worn", bone="Magazine", rot=(a, 0, 0)))
    elif name == "MP5":
        parts += [cyl("Receiver", 0.026, (0, 0.07, 0.062), (0, -0.22, 0.062), "metal", seg=12),
                  bx("Housing", (0.036, 0.13, 0.04), (0, -0.02, 0.025), "polymer", bevel=0.008),
                  cyl("CockingTube", 0.011, (0, -0.22, 0.086), (0, -0.34, 0.086), "metal", seg=8),
                  bx("Bolt", (0.032, 0.012, 0.012), (0.025, -0.3, 0.09), "metal", bone="Bolt"),
                  bx("Handguard", (0.052, 0.13, 0.05), (0, -0.27, 0.045), "polymer", bevel=0.015),
                  cyl("Barrel", 0.009, (0, -0.32, 0.058), (0, -0.41, 0.058), "metal"),
                  cyl("SightHood", 0.013, (0, -0.31, 0.11), (0, -0.335, 0.11), "metal", seg=8),
                  bx("SightPost", (0.01, 0.01, 0.03), (0, -0.322, 0.09), "metal"),
                  cyl("RearDrum", 0.013, (-0.015, 0.03, 0.1), (0.015, 0.03, 0.1), "metal", seg=8),
                  bx("ButtPlate", (0.05, 0.025, 0.1), (0, 0.24, 0.035), "polymer", bevel=0.01),
                  grip("polymer")]
        for s in (1, -1):
            parts.append(cyl(f"StockRod{s}", 0.006, (s * 0.017, 0.07, 0.06), (s * 0.017, 0.235, 0.06), "metal", seg=6))
        for i, (y, z, a) in enumerate(((-0.085, -0.025, -8), (-0.1, -0.09, -20))):
            parts.append(bx(f"Magazine{i}", (0.022, 0.045, 0.075), (0, y, z), "worn", bone="Magazine", rot=(a, 0, 0)))
    elif name == "Shotgun":
        parts += [bx("Receiver", (0.046, 0.2, 0.065), (0, -0.06, 0.05), "metal", bevel=0.008),
                  cyl("Barrel", 0.012, (0, -0.16, 0.076), (0, -0.7, 0.076), "metal", seg=12),
                  cyl("TubeMagazine", 0.012, (0, -0.16, 0.046), (0, -0.62, 0.046), "metal", seg=10),
                  cyl("TubeCap", 0.014, (0, -0.62, 0.046), (0, -0.64, 0.046), "metal", seg=10),
                  bx("Stock", (0.046, 0.3, 0.08), (0, 0.21, 0.02), "wood", bevel=0.014, rot=(-8, 0, 0),
                     taper=(0.9, 0.8)),
                  bx("Wrist", (0.036, 0.07, 0.075), (0, 0.04, 0.0), "wood", bevel=0.012, rot=(-25, 0, 0)),
                  (au.ellipsoid("Bead", G0 + V(0, -0.69, 0.092), (0.004, 0.004, 0.004), segments=6, rings=4),
                   "brass", "Gun"),
                  bx("Pump", (0.056, 0.17, 0.052), (0, -0.31, 0.044), "wood", bone="Slide", bevel=0.014)]
        for i in range(5):
            parts.append(bx(f"PumpRib{i}", (0.058, 0.008, 0.046), (0, -0.25 - i * 0.03, 0.044), "polymer",
                            bone="Slide", bevel=0.002))
        parts += [cyl("Shell", 0.011, (0, -0.035, 0.03), (0, -0.095, 0.03), "shell", bone="Shell", seg=8),
                  cyl("ShellBase", 0.0115, (0, -0.03, 0.03), (0, -0.042, 0.03), "brass", bone="Shell", seg=8)]
    elif name == "Sniper":
        parts += [cyl("Receiver", 0.019, (0, 0.05, 0.07), (0, -0.2, 0.07), "metal", seg=12),
                  cyl("Barrel", 0.013, (0, -0.2, 0.07), (0, -0.8, 0.07), "metal", seg=10, rb=0.009),
                  cyl("Brake", 0.014, (0, -0.8, 0.07), (0, -0.85, 0.07), "metal", seg=8),
                  bx("Forend", (0.05, 0.38, 0.055), (0, -0.22, 0.035), "polymer", bevel=0.012),
                  bx("Butt", (0.046, 0.27, 0.1), (0, 0.2, 0.02), "polymer", bevel=0.014, taper=(0.9, 0.8)),
                  bx("CheekRest", (0.04, 0.14, 0.03), (0, 0.2, 0.085), "polymer", bevel=0.01),
                  grip("polymer", angle=-22),
                  cyl("Scope", 0.02, (0, 0.03, 0.13), (0, -0.2, 0.13), "metal", seg=14),
                  cyl("Objective", 0.02, (0, -0.18, 0.13), (0, -0.26, 0.13), "metal", seg=14, rb=0.028),
                  cyl("Eyepiece", 0.024, (0, 0.03, 0.13), (0, 0.08, 0.13), "metal", seg=14),
                  cyl("FrontLens", 0.026, (0, -0.26, 0.13), (0, -0.262, 0.13), "lens", seg=14, bevel=0),
                  cyl("RearLens", 0.021, (0, 0.08, 0.13), (0, 0.082, 0.13), "lens", seg=14, bevel=0),
                  cyl("TurretTop", 0.011, (0, -0.07, 0.145), (0, -0.07, 0.165), "worn", seg=8),
                  cyl("TurretSide", 0.011, (-0.015, -0.07, 0.13), (-0.035, -0.07, 0.13), "worn", seg=8),
                  bx("Magazine", (0.03, 0.08, 0.05), (0, -0.1, -0.005), "worn", bone="Magazine", bevel=0.005),
                  cyl("BoltHandle", 0.005, (-0.015, 0.025, 0.07), (-0.055, 0.03, 0.05), "metal", bone="Bolt", seg=6),
                  (au.ellipsoid("BoltKnob", G0 + V(-0.06, 0.03, 0.048), (0.01, 0.01, 0.01), segments=8, rings=6),
                   "metal", "Bolt"),
                  cyl("BoltBody", 0.012, (0, 0.065, 0.07), (0, 0.04, 0.07), "metal", bone="Bolt", seg=8)]
        for y in (-0.12, 0.0):
            parts.append(bx(f"Ring{y}", (0.05, 0.02, 0.04), (0, y, 0.105), "metal", bevel=0.005))
    return parts + trigger()


def gun_bones(name):
    g = GUNS[name]
    return [("Gun", G0, G0 + V(0, -0.1, 0), None),
            (g["feed_bone"], G0 + g["feed"], G0 + g["feed"] + V(0, 0, -0.06), "Gun"),
            (g["action"], G0 + g["bolt"], G0 + g["bolt"] + V(0, 0.05, 0), "Gun"),
            ("Trigger", G0 + V(0, -0.03, 0.02), G0 + V(0, -0.03, -0.005), "Gun")]


def build_gun(name, rig):
    atlas = au.Atlas(256, GUN_CELLS, 300 + len(name))
    atlas.fill("metal", "#2e3033", grain=0.1)
    atlas.wear("metal", "#5a5c60")
    atlas.fill("polymer", "#1f2022", grain=0.06, seed=1)
    atlas.fill("wood", "#6a3e22", grain=0.25, seed=2)
    atlas.stitch("wood", "#4a2a16", every=0.1, horizontal=False)  # the grain's darker streaks
    atlas.fill("worn", "#44474a", grain=0.2, seed=3)
    atlas.fill("brass", "#b08a3a", grain=0.1, seed=4)
    atlas.fill("shell", "#a02a22", grain=0.08, seed=5)
    atlas.fill("lens", "#1a3050", grain=0.0, seed=6)
    mat = au.material(name, atlas, roughness=0.5)
    pieces = []
    for obj, cell, bone in gun_parts(name):
        au.map_uv(obj, atlas, cell, metres=0.4)
        obj.data.materials.append(mat)
        au.skin(obj, rig, [bone])
        pieces.append(obj)
    return au.join(pieces, name)


# ---------------------------------------------------------------------------------------------
# Clips. A clip is tracks over time of: the gun's turn (degrees: x lifts the muzzle, y rolls it,
# z turns it left) and shift (metres) about the grip; where the left hand is, as an offset from
# its hold on the handguard in the gun's frame; the right hand's the same from the grip; and the
# gun's parts: the magazine's (or shell's) shift and turn, the bolt's (or pump's) shift and turn,
# the trigger's pull.

def track(*keys):
    return [(t, tuple(v) if isinstance(v, (tuple, list)) else (v,)) for t, v in keys]


ZERO3 = (0, 0, 0)


def gun_motion(turn, shift):
    """The gun's rigid motion about the grip, as a matrix on the rest pose."""
    r = Euler([math.radians(a) for a in (turn[0], turn[1], turn[2])], 'XYZ').to_matrix().to_4x4()
    return Matrix.Translation(G0 + V(*shift)) @ r @ Matrix.Translation(-G0)


def clip_frames(length, c, arms=True):
    """Per frame: the arms' bone matrices (when arms) and the gun's parts' values, from a clip's tracks."""
    n = int(round(length * au.FPS))
    frames = []
    for f in range(n + 1):
        t = f / au.FPS

        def at(name, default=ZERO3):
            keys = c.get(name)
            return tuple(au.sample(keys, t, length, c.get("loop", False))) if keys else default
        parts = {k: (at(k + "_shift"), at(k + "_turn")) for k in ("feed", "action", "trigger")}
        if not arms:
            frames.append((None, parts))
            continue
        m = gun_motion(at("turn"), at("shift"))
        pose = {"Gun": m @ REST["Gun"]}
        hands = {}
        for side in ("L", "R"):
            off = V(*at("left" if side == "L" else "right"))
            if side == "L" and c.get("left_free"):
                # Off the gun: the offset is from the rest hold, in the eye's frame.
                held = Matrix.Translation(off) @ REST_HAND["L"]
            elif side == "L":
                held = m @ Matrix.Translation(c["guard"] - GUNS["M4"]["guard"] + off) @ REST_HAND["L"]
            else:
                held = m @ Matrix.Translation(off) @ REST_HAND["R"]
            hands[side] = held
        for side in ("R", "L"):
            h = hands[side]
            elbow, wrist = au.two_bone(SHOULDER[side], h.translation, UPPER, LOWER,
                                       elbow_pole(side) + V(*at("elbow_" + side)))
            upper = aim_bone(REST["UpperArm." + side], elbow - SHOULDER[side], SHOULDER[side])
            lower = aim_bone(upper @ REST["UpperArm." + side].inverted() @ REST["LowerArm." + side],
                             wrist - elbow, elbow)
            hand = h.copy()
            hand.translation = wrist
            pose["UpperArm." + side], pose["LowerArm." + side], pose["Hand." + side] = upper, lower, hand
        frames.append((pose, parts))
    return frames


def aim_bone(m, direction, head):
    """m turned the shortest way so its Y axis lies along direction, its head moved to head."""
    y = m.col[1].xyz.normalized()
    q = y.rotation_difference(direction.normalized())
    out = q.to_matrix().to_4x4() @ m.to_3x3().to_4x4()
    out.translation = head
    return out


REST = {}  # the arms' bones' rest matrices, which the clips are solved against


def gun_clips(name):
    """name -> (length, tracks, events) for one gun's six clips."""
    g = GUNS[name]
    guard, feed, bolt = g["guard"], g["feed"], g["bolt"]
    out = {}
    sway = dict(turn=track((0, ZERO3), (0.7, (0.6, 0, 0.7)), (1.3, (-0.3, 0.3, -0.5)), (2.0, ZERO3)),
                shift=track((0, ZERO3), (0.7, (0.002, 0, 0.004)), (1.3, (-0.002, 0, -0.002)), (2.0, ZERO3)),
                loop=True)
    out["Idle"] = (2.0, sway, [])

    # Fire: the kick back and up, the bolt cycling (the pump worked, the bolt thrown on the rifle).
    kick = dict(turn=track((0, ZERO3), (0.035, (5, 0, 0.8)), (0.12, (1.5, 0, 0.3)), (0.25, ZERO3)),
                shift=track((0, ZERO3), (0.03, (0, 0.04, 0.008)), (0.12, (0, 0.01, 0.002)), (0.25, ZERO3)),
                trigger_turn=track((0, ZERO3), (0.03, (-18, 0, 0)), (0.1, (-18, 0, 0)), (0.16, ZERO3)))
    length, events = 0.25, [(0.0, "shot")]
    if name == "Shotgun":
        length = 0.9
        kick["turn"] = track((0, ZERO3), (0.05, (9, 0, 1)), (0.2, (2, 0, 0.3)), (0.3, ZERO3), (0.9, ZERO3))
        kick["shift"] = track((0, ZERO3), (0.04, (0, 0.06, 0.01)), (0.2, (0, 0.01, 0)), (0.3, ZERO3), (0.9, ZERO3))
        pump = (0, 0.085, 0)
        kick["action_shift"] = track((0, ZERO3), (0.35, ZERO3), (0.52, pump), (0.6, pump), (0.75, ZERO3), (0.9, ZERO3))
        kick["left"] = kick["action_shift"]
        events.append((0.52, "pump"))
    elif name == "Sniper":
        length = 1.3
        kick["turn"] = track((0, ZERO3), (0.05, (8, 0, 1)), (0.25, (1, 0, 0)), (0.35, ZERO3), (0.5, (0, -8, 0)),
                             (1.05, (0, -8, 0)), (1.3, ZERO3))
        kick["shift"] = track((0, ZERO3), (0.04, (0, 0.06, 0.01)), (0.25, (0, 0.01, 0)), (0.35, ZERO3), (1.3, ZERO3))
        at_bolt = tuple(bolt + V(0.005, -0.02, 0.01))
        kick["right"] = track((0, ZERO3), (0.4, ZERO3), (0.55, at_bolt), (0.65, (at_bolt[0], at_bolt[1], at_bolt[2] + 0.03)),
                              (0.78, (at_bolt[0], at_bolt[1] + 0.09, at_bolt[2] + 0.03)), (0.9, (at_bolt[0], at_bolt[1], at_bolt[2] + 0.03)),
                              (0.98, at_bolt), (1.15, ZERO3), (1.3, ZERO3))
        kick["action_turn"] = track((0, ZERO3), (0.55, ZERO3), (0.65, (0, -60, 0)), (0.9, (0, -60, 0)), (0.98, ZERO3),
                                    (1.3, ZERO3))
        kick["action_shift"] = track((0, ZERO3), (0.65, ZERO3), (0.78, (0, 0.09, 0)), (0.9, ZERO3), (1.3, ZERO3))
        kick["elbow_R"] = track((0, ZERO3), (0.4, ZERO3), (0.7, (-0.1, 0, -0.1)), (1.15, ZERO3), (1.3, ZERO3))
        events.append((0.78, "bolt"))
    else:
        kick["action_shift"] = track((0, ZERO3), (0.02, (0, 0.05, 0)), (0.06, ZERO3), (0.25, ZERO3))
    out["Fire"] = (length, kick, events)

    # Reload: the gun tipped to show the well, the magazine out and down with the left hand,
    # a fresh one up and in, a slap; from empty the bolt is pulled and let go after.
    def reload(empty):
        tip = (6, -22, 14)
        down = (0.12, 0.2, -0.5)
        to_feed = tuple(feed - guard + V(0.0, 0.02, -0.03))
        to_bolt = tuple(bolt - guard + V(0.01, 0.0, 0.02))
        if name == "Shotgun":
            return shotgun_reload(empty, tip, down, to_feed, to_bolt)
        mag_down = tuple(V(*down) - (feed - guard))
        t_end = 2.6 if empty else 2.1
        c = dict(turn=track((0, ZERO3), (0.3, tip), (t_end - 0.35, tip), (t_end, ZERO3)),
                 shift=track((0, ZERO3), (0.3, (0.04, 0.02, -0.01)), (t_end - 0.35, (0.04, 0.02, -0.01)), (t_end, ZERO3)),
                 left=track((0, ZERO3), (0.3, to_feed), (0.45, to_feed), (0.8, down), (1.1, down), (1.4, to_feed),
                            (1.55, (to_feed[0], to_feed[1], to_feed[2] + 0.025)), (1.65, to_feed)),
                 feed_shift=track((0, ZERO3), (0.45, ZERO3), (0.52, (0, 0, -0.04)), (0.8, mag_down), (1.1, mag_down),
                                  (1.4, (0, 0, -0.03)), (1.55, ZERO3)))
        c["feed_turn"] = track((0, ZERO3), (0.52, ZERO3), (0.8, (-30, 0, 20)), (1.1, (-30, 0, 20)), (1.4, (-4, 0, 0)),
                               (1.55, ZERO3))
        events = [(0.5, "mag_out"), (1.55, "mag_in")]
        if empty:
            pull = tuple(V(*to_bolt) + V(0, 0.07, 0))
            c["left"] += track((1.85, to_bolt), (1.95, to_bolt), (2.05, pull), (2.15, pull), (2.35, ZERO3), (t_end, ZERO3))
            c["action_shift"] = track((0, ZERO3), (1.95, ZERO3), (2.05, (0, 0.07, 0)), (2.1, (0, 0.07, 0)),
                                      (2.15, ZERO3), (t_end, ZERO3))
            events.append((2.15, "bolt"))
        else:
            c["left"] += track((1.9, ZERO3), (t_end, ZERO3))
        return t_end, c, events

    def shotgun_reload(empty, tip, down, to_feed, to_bolt):
        tip = (8, 30, -6)
        port = tuple(V(*to_feed) + V(0, 0, -0.02))
        shell_down = tuple(V(*down) - (feed - guard))
        c = dict(left=[], feed_shift=[])
        t = 0.0
        c["left"] += track((t, ZERO3))
        c["feed_shift"] += track((t, ZERO3))
        events = []
        for i in range(3):
            c["left"] += track((t + 0.25, down), (t + 0.45, port), (t + 0.55, port))
            c["feed_shift"] += track((t + 0.24, ZERO3), (t + 0.25, shell_down), (t + 0.45, (0, 0, -0.03)),
                                     (t + 0.55, ZERO3))
            events.append((round(t + 0.55, 3), "shell_in"))
            t += 0.55
        t_end = t + (0.85 if empty else 0.4)
        c["left"] += track((t + 0.3, ZERO3))
        c["feed_shift"] += track((t_end, ZERO3))
        c["turn"] = track((0, ZERO3), (0.25, tip), (t, tip), (t + 0.3, ZERO3), (t_end, ZERO3))
        c["shift"] = track((0, ZERO3), (0.25, (-0.02, 0, 0.04)), (t, (-0.02, 0, 0.04)), (t + 0.3, ZERO3), (t_end, ZERO3))
        if empty:
            pump = (0, 0.085, 0)
            c["action_shift"] = track((0, ZERO3), (t + 0.35, ZERO3), (t + 0.5, pump), (t + 0.58, pump),
                                      (t + 0.72, ZERO3), (t_end, ZERO3))
            c["left"] = c["left"][:-1] + track((t + 0.3, ZERO3), (t + 0.35, ZERO3), (t + 0.5, pump),
                                               (t + 0.58, pump), (t + 0.72, ZERO3), (t_end, ZERO3))
            events.append((round(t + 0.5, 3), "pump"))
        else:
            c["left"] += track((t_end, ZERO3))
        return t_end, c, events
    out["Reload"] = reload(False)
    out["ReloadEmpty"] = reload(True)
    # Switching: the gun comes up from below the view, muzzle first, and goes down the same way.
    # Low and drawn in towards the body, where the left hand still reaches the handguard.
    low_turn, low_shift = (-35, 12, 6), (0.02, 0.26, -0.15)
    out["SwitchIn"] = (0.6, dict(turn=track((0, low_turn), (0.4, (2, -2, 0)), (0.6, ZERO3)),
                                 shift=track((0, low_shift), (0.4, (0, 0, 0.005)), (0.6, ZERO3))), [])
    out["SwitchOut"] = (0.5, dict(turn=track((0, ZERO3), (0.12, (3, 0, 0)), (0.5, low_turn)),
                                  shift=track((0, ZERO3), (0.12, (0, 0, 0.01)), (0.5, low_shift))), [])
    for k, (length, c, ev) in out.items():
        c["guard"] = guard
    return out


def grenade_clip():
    """The gun dips out of view, the left hand pulls a grenade from the vest, winds up by the
    shoulder, throws, and the gun comes back."""
    low_turn, low_shift = (-45, 10, 0), (0.02, 0.05, -0.3)
    c = dict(guard=GUNS["M4"]["guard"], left_free=True,
             turn=track((0, ZERO3), (0.2, low_turn), (0.95, low_turn), (1.3, ZERO3)),
             shift=track((0, ZERO3), (0.2, low_shift), (0.95, low_shift), (1.3, ZERO3)),
             left=track((0, ZERO3), (0.25, (0.15, 0.3, -0.45)), (0.45, (0.3, 0.45, -0.05)), (0.55, (0.32, 0.5, 0.05)),
                        (0.72, (0.2, -0.15, 0.18)), (0.85, (0.12, -0.05, -0.2)), (1.05, (0.1, 0.2, -0.45)),
                        (1.3, ZERO3)),
             elbow_L=track((0, ZERO3), (0.45, (0.2, 0.2, -0.1)), (0.55, (0.25, 0.2, 0.0)), (0.72, (0.1, 0, -0.1)),
                           (1.3, ZERO3)))
    return 1.3, c, [(0.3, "pin"), (0.72, "throw")]


def set_rest(rig):
    for b in rig.data.bones:
        REST[b.name] = b.matrix_local.copy()


def all_clips():
    clips = {}
    for gun in GUNS:
        for k, v in gun_clips(gun).items():
            clips[f"{gun}.{k}"] = v
    clips["Grenade.Throw"] = grenade_clip()
    return clips


def key_arms(rig):
    for name, (length, c, _) in sorted(all_clips().items()):
        frames = [pose for pose, _ in clip_frames(length, c)]
        au.key_matrices(rig, name, frames, moved=("Gun",))


def key_gun(rig, gun):
    g = GUNS[gun]
    for clip, (length, c, _) in sorted(gun_clips(gun).items()):
        name = f"{gun}.{clip}"
        frames = [parts for _, parts in clip_frames(length, c, arms=False)]
        bones = {"feed": g["feed_bone"], "action": g["action"], "trigger": "Trigger"}
        rot = {bones[k]: [(f / au.FPS, frames[f][k][1]) for f in range(len(frames))] for k in bones
               if (k + "_turn") in c}
        offs = {bones[k]: [(f / au.FPS, frames[f][k][0]) for f in range(len(frames))] for k in bones
                if (k + "_shift") in c}
        if not rot and not offs:
            # A clip that moves no part still exists, so the pair always plays by one name.
            rot = {"Trigger": [(0.0, ZERO3), (length, ZERO3)]}
        au.key_clip(rig, name, length, rot, offs, loop=False)


def events_of(clips):
    return {name: [{"time": t, "name": n} for t, n in ev] for name, (_, _, ev) in sorted(clips.items())}


def make(name):
    if name == "Arms":
        bones = skeleton()
        rig = au.armature("ArmsRig", bones)
        set_rest(rig)
        body = build_arms(rig, bones)
        key_arms(rig)
        ev = events_of(all_clips())
    else:
        rig = au.armature(name + "Rig", gun_bones(name))
        body = build_gun(name, rig)
        key_gun(rig, name)
        ev = None
    body.parent = rig
    return [rig, body], ev, f"{au.triangles(body)} triangles, {len(rig.data.bones)} bones"


au.run(["Arms"] + list(GUNS), make)
