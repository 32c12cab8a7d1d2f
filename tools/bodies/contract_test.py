#!/usr/bin/env python3
"""The committed models keep what the engine relies on: names, skeletons, clips, events, sizes.

    python3 tools/bodies/contract_test.py
"""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glb as glb_file  # noqa: E402

MODELS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models"))

SOLDIERS = ["Soldier", "SoldierHeavy", "SoldierSniper"]
GUNS = {"Shotgun": "Shell", "MP5": "Magazine", "AK47": "Magazine", "M4": "Magazine", "Sniper": "Magazine"}
PROPS = ["AmmoPickup", "HealthPickup", "GrenadePickup", "ExplosiveBarrel", "Crate", "Sandbags"]
SOLDIER_BONES = {"Hips", "Spine", "Chest", "Neck", "Head", "Weapon"} | {
    f"{b}.{s}" for b in ("Shoulder", "UpperArm", "LowerArm", "Hand", "UpperLeg", "LowerLeg", "Foot", "Toe")
    for s in "LR"}
SOLDIER_CLIPS = {"Idle", "AlertIdle", "Walk", "Run", "StrafeLeft", "StrafeRight", "Crouch", "CrouchWalk", "Aim",
                 "Fire", "Reload", "GrenadeThrow", "TakeCover", "Peek", "HitHeadFront", "HitHeadBack",
                 "HitBodyFront", "HitBodyBack", "HitLegsFront", "HitLegsBack", "Die1", "Die2", "Die3", "Spot"}
UPPER_BODY = {"Aim", "Fire", "Reload", "GrenadeThrow", "Spot"}
LOOPS = {"Idle", "AlertIdle", "Walk", "Run", "StrafeLeft", "StrafeRight", "Crouch", "CrouchWalk"}
SPEEDS = {"Walk": 1.5, "Run": 4.5, "StrafeLeft": 1.5, "StrafeRight": 1.5}
GUN_CLIPS = ("Idle", "Fire", "Reload", "ReloadEmpty", "SwitchIn", "SwitchOut")


def load(name):
    return glb_file.Glb(os.path.join(MODELS, name + ".glb"))


def parents(glb):
    out = {}
    names = glb.node_names()
    for i, node in enumerate(glb.doc["nodes"]):
        for c in node.get("children", []):
            out[names[c]] = names[i]
    return out


def descendants(glb, root):
    names = glb.node_names()
    nodes = glb.doc["nodes"]
    todo, seen = [names.index(root)], set()
    while todo:
        i = todo.pop()
        seen.add(names[i])
        todo += nodes[i].get("children", [])
    return seen


def clips(glb):
    """name -> (length, {bone: {path: (times, values)}})"""
    names = glb.node_names()
    out = {}
    for anim in glb.doc.get("animations", []):
        tracks, length = {}, 0.0
        for ch in anim["channels"]:
            s = anim["samplers"][ch["sampler"]]
            times = [t[0] for t in glb.accessor(s["input"])]
            tracks.setdefault(names[ch["target"]["node"]], {})[ch["target"]["path"]] = (times, glb.accessor(s["output"]))
            length = max(length, times[-1])
        out[anim["name"]] = (length, tracks)
    return out


def joint_weights(glb):
    """Per vertex, {joint name: weight} of the one skinned primitive."""
    skin = glb.doc["skins"][0]
    names = glb.node_names()
    prim = next(p for m in glb.doc["meshes"] for p in m["primitives"] if "JOINTS_0" in p["attributes"])
    joints = glb.accessor(prim["attributes"]["JOINTS_0"])
    weights = glb.accessor(prim["attributes"]["WEIGHTS_0"])
    out = []
    for js, ws in zip(joints, weights):
        w = {}
        for j, x in zip(js, ws):
            if x > 0:
                w[names[skin["joints"][j]]] = w.get(names[skin["joints"][j]], 0) + x
        out.append(w)
    return out


def _mat(t, r, sc):
    """A node's local matrix (row-major 4x4) from translation, rotation (x, y, z, w), scale."""
    x, y, z, w = r
    rot = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
           [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
           [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    return [[rot[i][0] * sc[0], rot[i][1] * sc[1], rot[i][2] * sc[2], t[i]] for i in range(3)] + [[0, 0, 0, 1]]


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def _value(times, values, t):
    """A channel's value at time t, blended linearly between its keys (rotations renormalised)."""
    if t <= times[0]:
        return values[0]
    for i in range(len(times) - 1):
        if times[i] <= t <= times[i + 1]:
            f = (t - times[i]) / max(times[i + 1] - times[i], 1e-9)
            a, b = values[i], values[i + 1]
            if len(a) == 4 and sum(x * y for x, y in zip(a, b)) < 0:
                b = [-x for x in b]
            v = [x + (y - x) * f for x, y in zip(a, b)]
            if len(v) == 4:
                n = sum(x * x for x in v) ** 0.5
                v = [x / n for x in v]
            return v
    return values[-1]


def bone_positions(glb, clip, t):
    """Every node's position in the model at time t of a clip."""
    tracks = clips(glb)[clip][1]
    names = glb.node_names()
    nodes = glb.doc["nodes"]
    parent = {c: i for i, n in enumerate(nodes) for c in n.get("children", [])}
    world = {}

    def matrix(i):
        if i not in world:
            n = nodes[i]
            trs = {"translation": n.get("translation", [0, 0, 0]), "rotation": n.get("rotation", [0, 0, 0, 1]),
                   "scale": n.get("scale", [1, 1, 1])}
            for path, (times, values) in tracks.get(names[i], {}).items():
                trs[path] = _value(times, values, t)
            m = _mat(trs["translation"], trs["rotation"], trs["scale"])
            world[i] = _mul(matrix(parent[i]), m) if i in parent else m
        return world[i]
    return {names[i]: tuple(matrix(i)[k][3] for k in range(3)) for i in range(len(nodes))}


def events(name):
    with open(os.path.join(MODELS, name + ".events.json"), encoding="utf-8") as fh:
        return json.load(fh)


class Models(unittest.TestCase):
    def test_every_model_is_one_mesh_with_one_textured_material(self):
        for name in SOLDIERS + ["Arms"] + list(GUNS) + PROPS:
            with self.subTest(name):
                g = load(name)
                self.assertEqual(len(g.doc["materials"]), 1)
                pbr = g.doc["materials"][0].get("pbrMetallicRoughness", {})
                self.assertIn("baseColorTexture", pbr)
                self.assertEqual(len([p for m in g.doc["meshes"] for p in m["primitives"]]), 1)

    def test_triangle_budgets(self):
        budgets = {n: (3000, 8000) for n in SOLDIERS}
        budgets.update({"Arms": (1500, 8000)})
        budgets.update({n: (400, 6000) for n in GUNS})
        budgets.update({n: (100, 3000) for n in PROPS})
        for name, (lo, hi) in budgets.items():
            with self.subTest(name):
                self.assertTrue(lo <= load(name).triangles() <= hi, load(name).triangles())

    def test_weights_are_normalised_and_rigid_parts_stay_on_one_bone(self):
        rigid = {n: {"Weapon"} for n in SOLDIERS}
        rigid.update({n: {"Gun"} for n in GUNS})
        for name, alone in rigid.items():
            with self.subTest(name):
                for w in joint_weights(load(name)):
                    self.assertAlmostEqual(sum(w.values()), 1.0, places=2)
                    if alone & set(w):
                        # A rifle bending with the wrist (heat weights leaking onto it) shows here.
                        self.assertEqual(len(w), 1, w)

    def test_headgear_moves_with_the_head_alone(self):
        # Everything above the brow (the helmet or hat, the top of the head) is on "Head" only: a
        # helmet that stretched with the neck would show as a crumpled dome when he looks about.
        for name in SOLDIERS:
            with self.subTest(name):
                g = load(name)
                prim = g.doc["meshes"][0]["primitives"][0]
                heights = [p[1] for p in g.accessor(prim["attributes"]["POSITION"])]
                above = [w for y, w in zip(heights, joint_weights(g)) if y > 1.7]
                self.assertGreater(len(above), 50)
                self.assertTrue(all(set(w) == {"Head"} for w in above))

    def test_props_are_static(self):
        for name in PROPS:
            with self.subTest(name):
                g = load(name)
                self.assertFalse(g.doc.get("skins"))
                self.assertFalse(g.doc.get("animations"))


class Soldiers(unittest.TestCase):
    def test_one_skeleton_with_the_named_bones(self):
        for name in SOLDIERS:
            with self.subTest(name):
                g = load(name)
                skin = g.doc["skins"][0]
                names = g.node_names()
                joints = {names[j] for j in skin["joints"]}
                self.assertEqual(joints, SOLDIER_BONES)
                self.assertLessEqual(len(joints), 60)
                p = parents(g)
                self.assertEqual(p["Weapon"], "Hand.R")
                self.assertNotIn(p.get("Hips"), joints)
                for bone in joints - {"Hips"}:
                    self.assertIn(bone, descendants(g, "Hips"))

    def test_clips_and_what_they_key(self):
        for name in SOLDIERS:
            g = load(name)
            upper = descendants(g, "Spine")
            cs = clips(g)
            self.assertEqual(set(cs), SOLDIER_CLIPS, name)
            for clip, (length, tracks) in cs.items():
                with self.subTest(model=name, clip=clip):
                    for times, _ in (tv for t in tracks.values() for tv in t.values()):
                        self.assertEqual(times[0], 0.0)
                        self.assertEqual(times, sorted(times))
                    if clip in UPPER_BODY:
                        self.assertLessEqual(set(tracks), upper)
                    if clip.startswith("Hit"):
                        self.assertTrue(0.3 <= length <= 0.4, length)
                    if clip in LOOPS:
                        for path in tracks.values():
                            for times, values in path.values():
                                # A loop closes on the pose it opened with.
                                for a, b in zip(values[0], values[-1]):
                                    self.assertAlmostEqual(a, b, places=3)
                        hips = tracks.get("Hips", {}).get("translation")
                        if hips:
                            # In place: the engine moves the body, the clip only bobs it.
                            rest = g.doc["nodes"][g.node_names().index("Hips")].get("translation", [0, 0, 0])
                            for v in hips[1]:
                                self.assertLess(abs(v[0] - rest[0]) + abs(v[2] - rest[2]), 0.1)

    def test_deaths_end_on_the_ground(self):
        for name in SOLDIERS:
            g = load(name)
            cs = clips(g)
            for clip in ("Die1", "Die2", "Die3"):
                with self.subTest(model=name, clip=clip):
                    times, values = cs[clip][1]["Hips"]["translation"]
                    self.assertLess(values[-1][1], 0.3)  # the hips end near the ground

    def test_events_name_clips_within_their_length(self):
        for name in SOLDIERS:
            cs = clips(load(name))
            ev = events(name)
            with self.subTest(name):
                self.assertEqual(set(ev) - {"_speeds"}, SOLDIER_CLIPS)
                for clip, speed in SPEEDS.items():
                    self.assertAlmostEqual(ev["_speeds"][clip], speed, delta=0.2)
                for clip, items in ev.items():
                    if clip == "_speeds":
                        continue
                    for e in items:
                        self.assertTrue(0 <= e["time"] <= cs[clip][0] + 1e-6, (clip, e))
                self.assertEqual([e["name"] for e in ev["Walk"]], ["footstep", "footstep"])
                self.assertEqual([e["name"] for e in ev["Reload"]][:2], ["mag_out", "mag_in"])


class FirstPerson(unittest.TestCase):
    def test_arms_bones_and_clips(self):
        g = load("Arms")
        names = set(g.node_names())
        for bone in ("Root", "UpperArm.L", "UpperArm.R", "LowerArm.L", "LowerArm.R", "Hand.L", "Hand.R", "Gun"):
            self.assertIn(bone, names)
        self.assertTrue(any(n.startswith("Index") for n in names))
        wanted = {f"{gun}.{c}" for gun in GUNS for c in GUN_CLIPS} | {"Grenade.Throw"}
        self.assertEqual(set(clips(g)), wanted)
        self.assertEqual(set(events("Arms")) - {"_speeds"}, wanted)

    def test_guns_bones_and_clips(self):
        for gun, feed in GUNS.items():
            with self.subTest(gun):
                g = load(gun)
                names = g.node_names()
                joints = {names[j] for j in g.doc["skins"][0]["joints"]}
                self.assertIn("Gun", joints)
                self.assertIn(feed, joints)
                self.assertIn("Trigger", joints)
                self.assertTrue({"Bolt", "Slide"} & joints)
                arms = clips(load("Arms"))
                for clip, (length, _) in clips(g).items():
                    self.assertTrue(clip.startswith(gun + "."), clip)
                    # The gun's clip plays beside the arms' clip of the same name: one length.
                    self.assertAlmostEqual(length, arms[clip][0], places=3)
                self.assertEqual({c for c in clips(g)}, {f"{gun}.{c}" for c in GUN_CLIPS})

    def test_hands_stay_on_the_gun_while_it_moves(self):
        # The hands follow the gun by IK: a hand that cannot reach, or a pose solved in the wrong
        # frame, drifts from the gun as it sways and kicks.
        arms = load("Arms")
        cases = [(f"{gun}.{clip}", hand) for gun in GUNS for clip in ("Idle", "SwitchIn", "SwitchOut") for hand in ("Hand.L", "Hand.R")]
        cases += [(f"{gun}.Fire", "Hand.R") for gun in GUNS if gun != "Sniper"]
        for clip, hand in cases:
            with self.subTest(clip=clip, hand=hand):
                length = clips(arms)[clip][0]
                gaps = []
                for k in range(7):
                    p = bone_positions(arms, clip, length * k / 6)
                    gaps.append(sum((a - b) ** 2 for a, b in zip(p[hand], p["Gun"])) ** 0.5)
                self.assertLess(max(gaps) - min(gaps), 0.01, gaps)

    def test_reload_empty_works_the_bolt(self):
        for gun, feed in GUNS.items():
            with self.subTest(gun):
                g = load(gun)
                cs = clips(g)
                names = set(cs[f"{gun}.ReloadEmpty"][1])
                self.assertTrue({"Bolt", "Slide"} & names, names)
                kinds = [e["name"] for e in events("Arms")[f"{gun}.Reload"]]
                self.assertIn("shell_in" if feed == "Shell" else "mag_in", kinds)


if __name__ == "__main__":
    unittest.main()
