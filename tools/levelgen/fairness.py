#!/usr/bin/env python3
"""Fair starts: checks every level of both sets against three rules and prints each break.

1. Time to react: no enemy can see the player's start during the mission's first 3 seconds, from
   his marker or anywhere he can walk in that time (a guard along his route, a patrolling soldier
   in any direction). Sight is the soldier's own range, whichever way he faces (soldiers turn).
   With the soldiers' own reaction time on top, a player has at least 3 s to look round and move.
2. No marksman's one-shot start: in a mission whose hit points a marksman's shot or two takes away
   (the wounded missions), no marker that can hold a marksman (every spawn point draws its soldier
   at random, and marksman guards) sees the start, or a point 2 or 4 m away that a straight walk
   from it reaches, within a marksman's range.
3. A first view of the level: the start faces a way that sees on average at least 8 m across the
   player's view, not a wall at arm's length (the shelters' starts face out of them).

Sight lines are tested against the solid boxes of the level's geometry, as the physics world holds
them. Exit code 1 when any rule is broken, so the check runs as a test.

    tools/levelgen/fairness.py [--levels scenes/templates/levels] [Day05 Night12 ...]
"""
import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

REACTION_SECONDS = 3.0
PLAYER_EYE = 1.6
ENEMY_EYE = 1.65
# Sight range and walking speed of each soldier kind; a spawn point may draw any of them.
KINDS = {
    "Rifleman": (35, 1.8), "Scout": (42, 2.4), "Assault": (35, 1.8),
    "Heavy": (30, 1.4), "Marksman": (50, 1.4), "Officer": (40, 1.8),
}
SPAWN_SIGHT = max(r for r, _ in KINDS.values())
SPAWN_WALK = max(w for _, w in KINDS.values())
MARKSMAN_RANGE = 50
MARKSMAN_SHOT = 18
WOUNDED_HIT_POINTS = 10
FULL_HIT_POINTS = 100
VIEW_WIDTH = 60  # degrees across the player's view at the start
VIEW_REACH = 60  # metres: further counts as open level
VIEW_MIN = 8  # metres the first view must see on average


def euler(deg):
    """Rotation matrix for Euler degrees applied yaw (y), then pitch (x), then roll (z)."""
    x, y, z = (math.radians(a) for a in deg)
    cy, sy, cx, sx, cz, sz = math.cos(y), math.sin(y), math.cos(x), math.sin(x), math.cos(z), math.sin(z)
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return mul(mul(ry, rx), rz)


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


class Pose:
    def __init__(self, pos=(0, 0, 0), rot=None, scale=(1, 1, 1)):
        self.pos, self.rot, self.scale = list(pos), rot or euler((0, 0, 0)), list(scale)

    def child(self, obj):
        p = obj.get("position", [0, 0, 0])
        local = [p[i] * self.scale[i] for i in range(3)]
        pos = [self.pos[i] + apply(self.rot, local)[i] for i in range(3)]
        rot = mul(self.rot, euler(obj.get("rotation", [0, 0, 0])))
        s = obj.get("scale", [1, 1, 1])
        return Pose(pos, rot, [self.scale[i] * s[i] for i in range(3)])


def solid_boxes(obj, pose, out):
    """Every solid collider under obj as (centre, rotation, half extents)."""
    here = pose.child(obj)
    for c in obj.get("components", []):
        kind = c.get("type")
        if c.get("isTrigger") or kind not in ("BoxCollider", "SphereCollider", "CapsuleCollider"):
            continue
        if kind == "BoxCollider":
            size = c.get("size", [1, 1, 1])
            half = [abs(size[i] * here.scale[i]) / 2 for i in range(3)]
        else:
            r = c.get("radius", 0.5) * max(abs(s) for s in here.scale)
            half = [r, r, r]
            if kind == "CapsuleCollider":
                axis = c.get("direction", 1)
                half[axis] = max(r, c.get("height", 2) * abs(here.scale[axis]) / 2)
        centre = c.get("center", [0, 0, 0])
        offset = apply(here.rot, [centre[i] * here.scale[i] for i in range(3)])
        out.append(([here.pos[i] + offset[i] for i in range(3)], here.rot, half))
    for ch in obj.get("children", []):
        solid_boxes(ch, here, out)


def span_in_box(a, d, box, lo, hi):
    """The stretch (t_in, t_out) of a + t d, lo <= t <= hi, inside the box, or None when it misses."""
    centre, rot, half = box
    # The line in the box's own frame (rot is orthonormal: its transpose inverts it).
    rel = [a[i] - centre[i] for i in range(3)]
    o = [sum(rot[k][i] * rel[k] for k in range(3)) for i in range(3)]
    v = [sum(rot[k][i] * d[k] for k in range(3)) for i in range(3)]
    for i in range(3):
        if abs(v[i]) < 1e-9:
            if abs(o[i]) > half[i]:
                return None
            continue
        t1, t2 = (-half[i] - o[i]) / v[i], (half[i] - o[i]) / v[i]
        if t1 > t2:
            t1, t2 = t2, t1
        lo, hi = max(lo, t1), min(hi, t2)
        if lo > hi:
            return None
    return lo, hi


def blocked(a, b, boxes):
    """True when a solid box stands between points a and b."""
    d = [b[i] - a[i] for i in range(3)]
    for box in boxes:
        span = span_in_box(a, d, box, 0.0, 1.0)
        if span and span[1] > 1e-4 and span[0] < 1 - 1e-4:
            return True
    return False


def find(obj, name):
    for ch in obj.get("children", []):
        if ch.get("name") == name:
            return ch
    return None


def watchers(level, root_pose):
    """Each enemy as (label, kind or None for a random draw, the points he can reach in the first
    seconds, sight range)."""
    out = []
    spawns = find(level, "Enemies") or {}
    for ch in spawns.get("children", []):
        p = root_pose.child(ch).pos
        reach = REACTION_SECONDS * SPAWN_WALK
        points = [p] + [[p[0] + math.sin(a) * r, p[1], p[2] + math.cos(a) * r]
                        for r in (reach / 2, reach) for a in (k * math.pi / 4 for k in range(8))]
        out.append((ch.get("name", "spawn"), None, points, SPAWN_SIGHT))
    placed = find(level, "MaleSoldierNPC_Walk") or {}
    routes = find(level, "Routes") or {}
    for ch in placed.get("children", []):
        kind = ch.get("template", "enemies/Rifleman").split("/")[-1]
        sight, walk = KINDS.get(kind, (SPAWN_SIGHT, SPAWN_WALK))
        p = root_pose.child(ch).pos
        points = [p]
        route = find(routes, ch.get("name", ""))
        if route and route.get("children"):
            # Along the route from his post, as far as he walks in the first seconds.
            left = REACTION_SECONDS * walk
            at = p
            for wp in route["children"]:
                q = root_pose.child(wp).pos
                seg = math.dist(at[::2], q[::2])
                steps = max(1, int(seg / 1.0))
                for k in range(1, steps + 1):
                    f = k / steps
                    if seg * f > left:
                        break
                    points.append([at[i] + (q[i] - at[i]) * f for i in range(3)])
                left -= seg
                at = q
                if left <= 0:
                    break
        out.append((ch.get("name", "guard"), kind, points, sight))
    return out


def level_boxes(level):
    boxes = []
    geometry = find(level, "Geometry")
    if geometry:
        solid_boxes(geometry, Pose().child(level), boxes)
    return boxes


def start_eye(level):
    marker = find(level, "Player")
    start = Pose().child(level).child(marker).pos if marker else [0, 0, 0]
    return [start[0], start[1] + PLAYER_EYE, start[2]]


def ray_length(a, d, boxes, reach):
    """How far a ray from a along the unit direction d runs before a solid box, up to reach."""
    best = reach
    for box in boxes:
        span = span_in_box(a, d, box, 0.0, best)
        if span:
            best = min(best, span[0])
    return best


def view_depth(eye, yaw, boxes):
    """Mean distance the level eye-height view facing yaw sees, across the camera's width."""
    steps = 8
    total = 0.0
    for k in range(steps + 1):
        a = math.radians(yaw + VIEW_WIDTH * (k / steps - 0.5))
        total += ray_length(eye, [math.sin(a), 0.0, math.cos(a)], boxes, VIEW_REACH)
    return total / (steps + 1)


def start_yaw(level):
    marker = find(level, "Player") or {}
    return marker.get("rotation", [0, 0, 0])[1]


def check(path, record):
    with open(path) as f:
        level = json.load(f)
    root_pose = Pose()
    boxes = level_boxes(level)
    eye = start_eye(level)
    start = [eye[0], eye[1] - PLAYER_EYE, eye[2]]
    hit_points = WOUNDED_HIT_POINTS if record.get("lowHealth") else FULL_HIT_POINTS
    breaks = []
    for label, kind, points, sight in watchers(level, root_pose):
        for p in points:
            e = [p[0], p[1] + ENEMY_EYE, p[2]]
            if math.dist(e, eye) <= sight and not blocked(e, eye, boxes):
                breaks.append(f"{label} ({kind or 'any soldier'}) sees the start within {REACTION_SECONDS:.0f} s "
                              f"from ({p[0]:.1f}, {p[2]:.1f}), {math.dist(e, eye):.1f} m away")
                break
        if hit_points <= 2 * MARKSMAN_SHOT and kind in (None, "Marksman"):
            marker = [points[0][0], points[0][1] + ENEMY_EYE, points[0][2]]
            # The first steps: points 2 and 4 m away that a straight walk from the start reaches.
            waist = [start[0], start[1] + 0.5, start[2]]
            near = [[eye[0] + math.sin(a) * r, eye[1], eye[2] + math.cos(a) * r]
                    for r in (2, 4) for a in (k * math.pi / 4 for k in range(8))]
            near = [eye] + [q for q in near if not blocked(waist, [q[0], waist[1], q[2]], boxes)]
            for q in near:
                if math.dist(marker, q) <= MARKSMAN_RANGE and not blocked(marker, q, boxes):
                    breaks.append(f"{label} ({kind or 'any soldier'}) could be a marksman covering the start with "
                                  f"{hit_points} hit points: sees ({q[0]:.1f}, {q[2]:.1f}), "
                                  f"{math.dist(marker, q):.1f} m away")
                    break
    depth = view_depth(eye, start_yaw(level), boxes)
    if depth < VIEW_MIN:
        breaks.append(f"the first view meets a wall: it sees {depth:.1f} m on average, less than {VIEW_MIN} m")
    return breaks


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--levels", default=os.path.join(ROOT, "scenes", "templates", "levels"))
    ap.add_argument("--catalogue", default=os.path.join(ROOT, "scenes", "templates", "GameData.json"))
    ap.add_argument("names", nargs="*", help="levels to check (default: every DayNN and NightNN)")
    args = ap.parse_args()
    with open(args.catalogue) as f:
        records = json.load(f)["components"][0]["allLevelInformation"]
    names = args.names or [f"{s}{n:02d}" for s in ("Day", "Night") for n in range(1, len(records) + 1)]
    broken = 0
    for name in names:
        n = int(name[-2:])
        breaks = check(os.path.join(args.levels, name + ".json"), records[n - 1])
        broken += bool(breaks)
        print(f"{name}: {'fair' if not breaks else f'{len(breaks)} break(s)'}")
        for b in breaks:
            print(f"  {b}")
    print(f"{broken} of {len(names)} levels break a fairness rule")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
