"""The props a player looks at closely: pickups, the explosive barrel, a crate, sandbags.

    blender -b --factory-startup -P tools/bodies/props.py -- [--check] [Crate ...]

Static models (no rig, no clips), each standing on the ground at its origin, its front facing -Y
in Blender (glTF +Z), sized as the game's templates are: the ammunition can 0.55 x 0.44 x 0.32 m,
the medical kit 0.55 m, the grenade box 0.42 x 0.18 x 0.3 m with three grenades on it, the barrel
0.76 m across and 1.2 m tall, the crate 1 m, the sandbag wall 1.2 x 0.5 x 0.45 m.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import authoring as au  # noqa: E402
import numpy as np  # noqa: E402

V = au.v

CELLS = {"a": (0.0, 0.0, 0.5, 0.5), "b": (0.5, 0.0, 0.5, 0.5), "c": (0.0, 0.5, 0.5, 0.5),
         "d": (0.5, 0.5, 0.25, 0.25), "e": (0.75, 0.5, 0.25, 0.25), "f": (0.5, 0.75, 0.25, 0.25),
         "g": (0.75, 0.75, 0.25, 0.25)}


def stencil_cross(atlas, cell, colour, ground):
    """A cross painted on a cell, as on a medical kit's faces."""
    r = atlas.fill(cell, ground, grain=0.05, seed=40)
    h, w = r.shape[:2]
    yy, xx = np.mgrid[0:h, 0:w]
    fy, fx = yy / h, xx / w
    bar = ((np.abs(fx - 0.5) < 0.1) & (np.abs(fy - 0.5) < 0.3)) | ((np.abs(fy - 0.5) < 0.1) & (np.abs(fx - 0.5) < 0.3))
    r[bar] = au.hex_rgb(colour)


def hazard(atlas, cell, ground):
    """A barrel's warning band: a pale diamond with a flame mark on the red paint."""
    r = atlas.fill(cell, ground, grain=0.15, seed=41)
    h, w = r.shape[:2]
    yy, xx = np.mgrid[0:h, 0:w]
    fy, fx = yy / h, xx / w
    for cx in (0.25, 0.75):
        diamond = np.abs(fx - cx) * 2.2 + np.abs(fy - 0.5) < 0.3
        r[diamond] = au.hex_rgb("#e8d8a0")
        flame = ((fx - cx) / 0.05) ** 2 + ((fy - 0.53) / 0.1) ** 2 < 1
        r[flame & diamond] = au.hex_rgb("#202020")
    # Rust streaks and scuffs down the paint.
    streaks = au.value_noise(w, h, 16, 42, octaves=2)
    r[streaks > 0.7] *= 0.7


def ammo():
    a = au.Atlas(256, CELLS, 501)
    a.fill("a", "#4a5236", grain=0.12)
    a.fill("b", "#3a4028", grain=0.12, seed=1)
    a.fill("d", "#b08a3a", grain=0.1, seed=2)  # brass
    a.fill("e", "#2a2a28", grain=0.05, seed=3)
    a.stitch("a", "#2e3420", every=0.5)
    parts = [
        (au.box("Can", (0.55, 0.32, 0.42), (0, 0, 0.21), bevel=0.02), "a"),
        (au.box("Lid", (0.58, 0.35, 0.05), (0, 0, 0.445), bevel=0.012), "b"),
        (au.box("Latch", (0.08, 0.02, 0.1), (0.2, -0.172, 0.4), bevel=0.004), "e"),
        (au.box("HandleBase", (0.26, 0.05, 0.02), (0, 0, 0.48), bevel=0.006), "e"),
        (au.cylinder("Handle", 0.014, (-0.1, 0, 0.505), (0.1, 0, 0.505), segments=8), "e"),
        (au.box("RibFront", (0.5, 0.01, 0.03), (0, -0.165, 0.12), bevel=0.003), "b"),
        (au.box("RibBack", (0.5, 0.01, 0.03), (0, 0.165, 0.12), bevel=0.003), "b"),
    ]
    for i, x in enumerate((-0.15, -0.05, 0.05, 0.15)):
        parts.append((au.cylinder(f"Round{i}", 0.014, (x, 0.08, 0.47), (x, 0.08, 0.58), segments=8,
                                  radius_b=0.011), "d"))
        parts.append((au.cylinder(f"Tip{i}", 0.011, (x, 0.08, 0.58), (x, 0.08, 0.61), segments=8,
                                  radius_b=0.003, bevel=0), "d"))
    return a, parts


def health():
    a = au.Atlas(256, CELLS, 502)
    stencil_cross(a, "a", "#c02020", "#e8e6e0")
    a.fill("b", "#e0ded8", grain=0.06, seed=1)
    a.fill("e", "#303234", grain=0.05, seed=3)
    a.fill("d", "#b02020", grain=0.05, seed=2)
    parts = [(au.box("Kit", (0.55, 0.4, 0.42), (0, 0, 0.21), bevel=0.05), "b"),
             (au.box("FrontPanel", (0.36, 0.02, 0.3), (0, -0.205, 0.21), bevel=0.01), "a"),
             (au.box("TopPanel", (0.36, 0.3, 0.02), (0, 0, 0.425), bevel=0.01), "a"),
             (au.box("SideL", (0.02, 0.26, 0.26), (0.28, 0, 0.21), bevel=0.008), "a"),
             (au.box("SideR", (0.02, 0.26, 0.26), (-0.28, 0, 0.21), bevel=0.008), "a"),
             (au.box("Zip", (0.5, 0.41, 0.015), (0, 0, 0.33), bevel=0.006), "e"),
             (au.box("HandleL", (0.03, 0.12, 0.05), (0.12, 0, 0.45), bevel=0.01), "d"),
             (au.box("HandleR", (0.03, 0.12, 0.05), (-0.12, 0, 0.45), bevel=0.01), "d"),
             (au.box("Grip", (0.27, 0.1, 0.025), (0, 0, 0.485), bevel=0.01), "d")]
    return a, parts


def grenades():
    a = au.Atlas(256, CELLS, 503)
    a.fill("a", "#7a5a36", grain=0.25)
    a.stitch("a", "#4e3820", every=0.25)  # plank seams
    a.fill("b", "#3e4a2e", grain=0.15, seed=1)
    a.fill("e", "#6a6c6e", grain=0.1, seed=3)
    a.fill("d", "#1c1c1a", grain=0.05, seed=2)
    parts = [(au.box("Box", (0.42, 0.3, 0.18), (0, 0, 0.09), bevel=0.012), "a"),
             (au.box("BandA", (0.43, 0.31, 0.02), (0, 0, 0.05), bevel=0.004), "d"),
             (au.box("BandB", (0.43, 0.31, 0.02), (0, 0, 0.14), bevel=0.004), "d")]
    for i, x in enumerate((-0.12, 0.0, 0.12)):
        def pineapple(co):
            # Segmented body: grooves round and along the grenade.
            k = 1.0 - 0.06 * abs(math.sin(math.atan2(co.y, co.x) * 4)) - 0.05 * abs(math.sin(co.z * 60))
            return V(co.x * k, co.y * k, co.z)
        parts.append((au.subdivide(au.ellipsoid(f"Grenade{i}", (x, 0.0, 0.255), (0.05, 0.05, 0.07), segments=10,
                                                 rings=8, shape=pineapple)), "b"))
        parts.append((au.cylinder(f"Fuse{i}", 0.018, (x, 0, 0.315), (x, 0, 0.35), segments=8), "e"))
        parts.append((au.box(f"Lever{i}", (0.012, 0.02, 0.09), (x + 0.024, 0, 0.3), bevel=0.003,
                             rotation=(0, -12, 0)), "e"))
        parts.append((au.ellipsoid(f"Ring{i}", (x - 0.03, 0, 0.34), (0.016, 0.004, 0.016), segments=8, rings=4), "e"))
    return a, parts


def barrel():
    a = au.Atlas(256, CELLS, 504)
    hazard(a, "a", "#a8281c")
    a.fill("b", "#982418", grain=0.2, seed=1)
    a.fill("e", "#3a3a3a", grain=0.1, seed=3)
    r, hgt = 0.38, 1.2
    rings = [(V(0, 0, 0.0), r - 0.02, r - 0.02), (V(0, 0, 0.03), r, r)]
    for z in (0.3, 0.6, 0.9):
        rings += [(V(0, 0, z - 0.04), r, r), (V(0, 0, z - 0.015), r + 0.012, r + 0.012),
                  (V(0, 0, z + 0.015), r + 0.012, r + 0.012), (V(0, 0, z + 0.04), r, r)]
    rings += [(V(0, 0, hgt - 0.03), r, r), (V(0, 0, hgt), r - 0.02, r - 0.02)]
    drum = au.loft("Drum", rings, segments=20)
    band = au.loft("Band", [(V(0, 0, 0.45), r + 0.002, r + 0.002), (V(0, 0, 0.75), r + 0.002, r + 0.002)],
                   segments=20, caps=(False, False))
    parts = [(drum, "b"), (band, "a"),
             (au.cylinder("TopRim", r + 0.01, (0, 0, hgt - 0.01), (0, 0, hgt + 0.015), segments=20), "e"),
             (au.cylinder("BottomRim", r + 0.01, (0, 0, 0), (0, 0, 0.025), segments=20), "e"),
             (au.cylinder("Bung", 0.035, (0.2, 0.05, hgt), (0.2, 0.05, hgt + 0.03), segments=8), "e"),
             (au.cylinder("Vent", 0.02, (-0.2, -0.08, hgt), (-0.2, -0.08, hgt + 0.02), segments=8), "e")]
    return a, parts


def crate():
    a = au.Atlas(256, CELLS, 505)
    a.fill("a", "#8a6a42", grain=0.28)
    a.stitch("a", "#5a4228", every=0.2)  # the boards' seams
    a.fill("b", "#6e5234", grain=0.3, seed=1)
    a.stitch("b", "#4a3420", every=0.5, horizontal=False)
    a.fill("e", "#2a2a2a", grain=0.1, seed=3)
    s = 1.0
    parts = [(au.box("Panels", (s - 0.04, s - 0.04, s - 0.04), (0, 0, s / 2), bevel=0.01), "a")]
    # A frame of battens round every face's edges, and a diagonal brace on the front and back.
    t = 0.08
    for x in (-1, 1):
        for y in (-1, 1):
            parts.append((au.box(f"Post{x}{y}", (t, t, s), (x * (s - t) / 2, y * (s - t) / 2, s / 2), bevel=0.008), "b"))
    for z in (t / 2, s - t / 2):
        for y in (-1, 1):
            parts.append((au.box(f"RailX{z}{y}", (s - 2 * t, t, t), (0, y * (s - t) / 2, z), bevel=0.008), "b"))
        for x in (-1, 1):
            parts.append((au.box(f"RailY{z}{x}", (t, s - 2 * t, t), (x * (s - t) / 2, 0, z), bevel=0.008), "b"))
    for y in (-1, 1):
        parts.append((au.box(f"Brace{y}", (t, 0.03, (s - 2 * t) * math.sqrt(2) - 0.02), (0, y * (s / 2 - 0.01), s / 2),
                             bevel=0.006, rotation=(0, 45, 0)), "b"))
    for x in (-1, 1):
        parts.append((au.box(f"Brace{x}s", (0.03, t, (s - 2 * t) * math.sqrt(2) - 0.02), (x * (s / 2 - 0.01), 0, s / 2),
                             bevel=0.006, rotation=(45, 0, 0)), "b"))
    return a, parts


def sandbags():
    a = au.Atlas(256, CELLS, 506)
    a.fill("a", "#a08a62", grain=0.3)
    a.stitch("a", "#7a6646", every=0.33, horizontal=False)
    a.fill("b", "#8a7650", grain=0.3, seed=1)
    parts = []

    def bag(name, centre, length, turn, cell):
        # A filled sack: a soft pillow, a little narrower at its tied ends.
        # (a box smoothed twice shrinks to about three quarters of its size, rounded like a pillow)
        obj = au.subdivide(au.box(name, (length * 1.18, 0.33, 0.2), (0, 0, 0), bevel=0, taper=(0.96, 0.92)), 2)
        for p in obj.data.vertices:
            k = 1.0 - 0.25 * (abs(p.co.x) / (length / 2)) ** 6
            p.co.y *= k
            p.co.z *= k
        obj.data.use_auto_smooth = False
        obj.rotation_euler = (0, 0, math.radians(turn))
        obj.location = centre
        au.bpy.context.view_layer.objects.active = obj
        au.bpy.ops.object.select_all(action='DESELECT')
        obj.select_set(True)
        au.bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
        parts.append((obj, cell))
    # Three rows laid like bricks, each row set back a little, bags turned a degree or two.
    for row, z in enumerate((0.07, 0.2, 0.33)):
        offset = 0.2 if row % 2 else 0.0
        xs = [-0.4 + offset, 0.0 + offset, 0.4 + offset] if row < 2 else [-0.2, 0.2]
        for i, x in enumerate(xs):
            if abs(x) > 0.55:
                continue
            bag(f"Bag{row}{i}", (x, 0.02 * row, z), 0.42, (-3, 2, -1)[i % 3] + row, "a" if (row + i) % 2 else "b")
    return a, parts


PROPS = {"AmmoPickup": ammo, "HealthPickup": health, "GrenadePickup": grenades, "ExplosiveBarrel": barrel,
         "Crate": crate, "Sandbags": sandbags}


def make(name):
    atlas, parts = PROPS[name]()
    mat = au.material(name, atlas, roughness=0.75)
    for obj, cell in parts:
        au.map_uv(obj, atlas, cell, metres=0.6 if name != "Crate" else 1.0)
        obj.data.materials.append(mat)
    body = au.join([p for p, _ in parts], name)
    return [body], None, f"{au.triangles(body)} triangles"


au.run(list(PROPS), make)
