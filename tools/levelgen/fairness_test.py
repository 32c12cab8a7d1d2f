#!/usr/bin/env python3
"""The fairness rules on small made-up levels: each case is one level and whether it is fair."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fairness  # noqa: E402


def box(name, pos, scale, yaw=0):
    o = {"name": name, "position": pos, "scale": scale, "components": [{"type": "BoxCollider"}]}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


def level(geometry=(), spawns=(), guards=(), routes=(), yaw=180):
    """A start at (0, -20), by default facing south, away from the walls the cases put in front."""
    return {"name": "Level01", "children": [
        {"name": "Geometry", "children": [box("Ground", [0, -0.5, 0], [80, 1, 80])] + list(geometry)},
        {"name": "Enemies", "children": [{"name": f"Spawn {i}", "position": p} for i, p in enumerate(spawns)]},
        {"name": "MaleSoldierNPC_Walk", "children": list(guards)},
        {"name": "Player", "position": [0, 0, -20], "rotation": [0, yaw, 0]},
        {"name": "Routes", "children": list(routes)},
    ]}


WALL = box("Wall", [0, 1.5, -14], [12, 3, 0.5])
# A shelter's front wall and wings around the start, open behind and at the sides.
SHELTER = [box("Front", [0, 1.25, -18.25], [9, 2.5, 0.5]), box("Left", [-4.25, 1.25, -19], [0.5, 2.5, 1]),
           box("Right", [4.25, 1.25, -19], [0.5, 2.5, 1])]
CASES = [
    # what, level, wounded, fair
    ("a soldier in the open 30 m ahead", level(spawns=[[0, 0, 10]]), False, False),
    ("the same soldier 60 m ahead, out of every range", level(spawns=[[0, 0, 40]]), False, True),
    ("a wall between them", level([WALL], spawns=[[0, 0, 10]]), False, True),
    ("the wall turned edge-on no longer hides him", level([box("Wall", [3, 1.5, -14], [12, 3, 0.5], 90)],
                                                          spawns=[[0, 0, 10]]), False, False),
    ("a scout 25 m to the side, hidden at his post, walks into view within 3 s",
     level([box("Wall", [-6, 1.5, -20], [0.5, 3, 2])],
           guards=[{"name": "Guard 1", "template": "enemies/Scout", "position": [-25, 0, -20]}],
           routes=[{"name": "Guard 1", "children": [{"name": "P", "position": [-25, 0, -40]}]}]), False, False),
    ("wounded: a spawn behind the wall but seeing the first steps out",
     level([box("Wall", [0, 1.5, -14], [3, 3, 0.5])], spawns=[[0, 0, 10]]), True, False),
    ("unhurt, the same level is fair", level([box("Wall", [0, 1.5, -14], [3, 3, 0.5])], spawns=[[0, 0, 10]]),
     False, True),
    ("the scout who stays at his post stays hidden",
     level([box("Wall", [-6, 1.5, -20], [0.5, 3, 2])],
           guards=[{"name": "Guard 1", "template": "enemies/Scout", "position": [-25, 0, -20]}]), False, True),
    ("the start faces its shelter's front wall at arm's length", level(SHELTER, yaw=0), False, False),
    ("the start faces along the front wall, out of the open side", level(SHELTER, yaw=90), False, True),
    ("the start faces out of the open back", level(SHELTER, yaw=180), False, True),
    ("a wall 5 m ahead fills most of the view", level([box("Wall", [0, 1.5, -15], [12, 3, 0.5])], yaw=0), False,
     False),
]


class FairnessRules(unittest.TestCase):
    def test_cases(self):
        with tempfile.TemporaryDirectory() as d:
            for what, lvl, wounded, fair in CASES:
                with self.subTest(what):
                    path = os.path.join(d, "level.json")
                    with open(path, "w") as f:
                        json.dump(lvl, f)
                    breaks = fairness.check(path, {"lowHealth": wounded})
                    self.assertEqual(not breaks, fair, breaks)


if __name__ == "__main__":
    unittest.main()
