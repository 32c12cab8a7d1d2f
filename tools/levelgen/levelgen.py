#!/usr/bin/env python3
"""Writes the game's level templates from the short descriptions in tools/levelgen/levels/.

Each mission has a description for the day set (levels/NN_name.txt) and one for the night set, a
place of its own with the same objective and kind of mission (levels/night/NN_name.txt); a mission
without a night description is fought at night where it is by day. The output,
scenes/templates/levels/DayNN.json and NightNN.json, is plain
scene-template JSON that the game loads as it is and that can be edited by hand; run this again
after changing a description (hand edits to the output are then replaced):

    python3 tools/levelgen/levelgen.py            # all levels
    python3 tools/levelgen/levelgen.py 03 17      # only these missions

The description language is documented in tools/levelgen/README.md.
"""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import fairness  # noqa: E402
import generator  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "scenes", "templates", "levels")

# Surfaces by name: a generated texture (tools/texgen), the metres it spans before it repeats, and
# the tint it is drawn with by day (at night the tint is cooled and dimmed a little).
SURFACES = {
    "dirt": ("dirt", 4, "#ffffff"),
    "grass": ("grass", 4, "#ffffff"),
    "sand": ("sand", 4, "#ffffff"),
    "snow": ("snow", 4, "#d0d8e2"),
    "asphalt": ("asphalt", 4, "#ffffff"),
    "gravel": ("gravel", 3, "#ffffff"),
    "concrete": ("concrete", 3, "#ffffff"),
    "brick": ("brick", 2.5, "#ffffff"),
    "plaster": ("plaster", 3, "#ffffff"),
    "metal": ("metal", 2, "#c8ccd2"),
    "rust": ("metal_rust", 2, "#ffffff"),
    "wood": ("planks", 2, "#ffffff"),
    "crate": ("crate", 1.2, "#ffffff"),
    "sandbag": ("sandbag", 1.2, "#ffffff"),
    "rock": ("rock", 3, "#ffffff"),
    "camo": ("camo_woodland", 2, "#ffffff"),
    "olive": ("metal", 2, "#6a7850"),
    "blue": ("metal", 2, "#4a7ea6"),
    "red": ("metal", 2, "#b04a34"),
    "leaves": ("grass", 2, "#9ac070"),
    "bark": ("planks", 1, "#7a5a40"),
    "roof": ("metal_rust", 3, "#c0a090"),
    "tile": ("concrete", 1.5, "#d8d4cc"),
    "glass": ("metal", 1, "#34465a"),
    "frame": ("planks", 1, "#6a5038"),
    "trim": ("concrete", 2, "#8c8478"),
    "tyre": ("asphalt", 1, "#3a3a3a"),
    "hub": ("metal", 1, "#8a8c90"),
}


def night_tint(hex_colour):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * 0.72), int(g * 0.76), int(b * 0.86))


ENEMY_TEMPLATES = ["Rifleman", "Scout", "Assault", "Heavy", "Marksman", "Officer"]


class DescriptionError(Exception):
    pass


def grenade_crate_amount():
    """The grenades one crate holds: the pickup template's amount, after the props copy's overrides."""
    props = os.path.join(ROOT, "scenes", "templates", "props", "Pickup_Grenade.json")
    with open(props, encoding="utf-8") as fh:
        crate = json.load(fh)
    with open(os.path.join(ROOT, "scenes", "templates", crate["template"] + ".json"), encoding="utf-8") as fh:
        base = json.load(fh)
    amount = next(c["amount"] for c in base["components"] if c["type"] == "Pickup")
    for o in crate.get("overrides", []):
        if o.get("type") == "Pickup" and "path" not in o and "amount" in o:
            amount = o["amount"]
    return amount


def crate_label(amount):
    """A label over a grenade crate showing what it holds; it goes once the crate is taken.

    Every level with grenade pickups gets one on each crate's marker. The number is the crate's own
    and never changes, so the label shows it as the level gives it (GrenadText)."""
    return {
        "name": "Crate Label",
        "layer": 5,
        "components": [
            {"type": "Canvas", "sortingOrder": -100, "keepInSafeArea": False},
            {"type": "CanvasScaler", "uiScaleMode": 2, "referenceResolution": [1280, 720]},
            {"type": "WorldLabel", "offset": [0, 0.75, 0], "maxDistance": 14, "whileTagWithin": "Usable",
             "radius": 0.6},
        ],
        "children": [{
            "name": "Badge",
            "layer": 5,
            "components": [
                {"type": "RectTransform", "sizeDelta": [64, 34]},
                {"type": "Image", "sprite": "builtin:circle", "color": [0.08, 0.1, 0.08, 0.7]},
            ],
            "children": [{
                "name": "Count",
                "layer": 5,
                "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Text", "text": "", "fontSize": 24, "bold": True, "alignment": 4,
                     "color": [1, 0.86, 0.35, 1], "wrap": False},
                    {"type": "GrenadText", "grenadGui": amount, "showMags": True},
                ],
            }],
        }],
    }


def rnd(v):
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


def vec(*xs):
    return [rnd(x) for x in xs]


class Level:
    """Reads one description for one set (day or night) and builds the level's object tree."""

    def __init__(self, number, night, lines, source):
        self.number = number
        self.night = night
        self.source = source
        self.geometry = []
        self.enemies = []
        self.guards = []
        self.routes = []
        self.pickups = {"Health": [], "Gun": [], "Ammo": [], "Grenade": []}
        self.objects = {"Mine": [], "ExplosiveBarrel": []}
        self.player = None
        self.shelters = []  # (x, z, yaw) of each shelter
        self.goal = None
        self.counts = {}
        self.title = ""
        for no, line in lines:
            try:
                self.read(line)
            except (DescriptionError, ValueError, IndexError) as e:
                raise DescriptionError(f"{source}:{no}: {e}: {line.strip()}")
        if self.player is None:
            raise DescriptionError(f"{source}: no player start")

    # -- reading --------------------------------------------------------------------------------

    def read(self, line):
        words = line.split()
        if words[0] in ("day:", "night:"):
            if (words[0] == "night:") != self.night:
                return
            words = words[1:]
        key, args = words[0], words[1:]
        opts = {}
        pos = []
        for a in args:
            if "=" in a:
                k, v = a.split("=", 1)
                opts[k] = v
            else:
                pos.append(a)
        handler = getattr(self, "do_" + key, None)
        if handler is None:
            raise DescriptionError(f"unknown word \"{key}\"")
        handler(pos, opts)

    def name(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return f"{kind} {self.counts[kind]}"

    def surface(self, key, size=None):
        if key not in SURFACES:
            raise DescriptionError(f"unknown surface \"{key}\"")
        texture, metres, tint = SURFACES[key]
        m = {"color": night_tint(tint) if self.night else tint, "texture": f"textures/{texture}.png"}
        if size is not None:
            u, v = size
            m["tiling"] = vec(max(1, u / metres), max(1, v / metres))
        return m

    @staticmethod
    def f(xs, i, default=None):
        if i < len(xs):
            return float(xs[i])
        if default is None:
            raise DescriptionError(f"missing value {i + 1}")
        return default

    def solid(self, name, pos, scale, surface, yaw=0, mesh="Box", tiling=None, collide=True):
        comps = []
        if collide:
            comps.append({"type": "BoxCollider"} if mesh == "Box" else {"type": "CapsuleCollider", "radius": 0.5, "height": 2 if mesh == "Cylinder" else 1})
        comps.append({"type": "MeshRenderer", "mesh": mesh, "material": self.surface(surface, tiling)})
        o = {"name": name, "position": vec(*pos)}
        if yaw:
            o["rotation"] = vec(0, yaw, 0)
        o["scale"] = vec(*scale)
        o["components"] = comps
        return o

    def modelled(self, o, model):
        """A solid drawn by a modelled prop instead of its box: the collider stays, the model (standing
        on its origin, one unit tall like the box) sits at the box's foot."""
        o["components"] = [c for c in o["components"] if c["type"] != "MeshRenderer"]
        o["children"] = [{"name": "Model", "position": vec(0, -0.5, 0),
                          "components": [{"type": "SkinnedMeshRenderer", "model": f"models/{model}.gsm"}]}]
        return o

    def decal(self, name, pos, size, colour, alpha, texture="builtin:shadow", yaw=0):
        """A flat mark lying on the ground (worn grass, a gravel path, tyre tracks): no collider."""
        r, g, b = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
        if self.night:
            r, g, b = r * 0.72, g * 0.76, b * 0.86
        m = {"color": vec(r, g, b, alpha), "unlit": False}
        if texture:
            m["texture"] = texture
        o = {"name": name, "position": vec(*pos), "rotation": vec(90, yaw, 0), "scale": vec(size[0], size[1], 1),
             "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": m}]}
        return o

    def ground_detail(self):
        """Worn and grown patches across the ground, the same for a level every time it is written."""
        if not getattr(self, "size", None):
            return []
        w, d = self.size
        seed = self.number * 7919 + 17
        def rand():
            nonlocal seed
            seed = (seed * 1103515245 + 12345) & 0x7fffffff
            return seed / 0x7fffffff
        patches = []
        looks = [("#4a6a2c", 0.55), ("#6a5a3e", 0.5), ("#8a8478", 0.45), ("#3e5a26", 0.5)]
        for i in range(int(min(24, w * d / 160))):
            colour, alpha = looks[i % len(looks)]
            x, z = (rand() - 0.5) * (w - 6), (rand() - 0.5) * (d - 6)
            sx, sz = 3 + rand() * 6, 3 + rand() * 6
            patches.append(self.decal(f"Patch {i + 1}", (x, 0.02, z), (sx, sz), colour, alpha, yaw=rnd(rand() * 180)))
        return [self.group("Ground Detail", (0, 0, 0), 0, patches)] if patches else []

    def group(self, name, pos, yaw, children):
        o = {"name": name, "position": vec(*pos)}
        if yaw:
            o["rotation"] = vec(0, yaw, 0)
        o["children"] = children
        return o

    def marker(self, kind, pos, yaw=0):
        o = {"name": self.name(kind), "position": vec(*pos)}
        if yaw:
            o["rotation"] = vec(0, yaw, 0)
        return o

    def at(self, p, o, yi=None):
        """x, z and an optional y= height."""
        x, z = self.f(p, 0), self.f(p, 1)
        y = float(o.get("y", 0))
        return x, y, z

    # -- the words ------------------------------------------------------------------------------

    def do_title(self, p, o):
        self.title = " ".join(p)

    def do_size(self, p, o):
        w, d = self.f(p, 0), self.f(p, 1)
        self.size = (w, d)
        ground = o.get("ground", "dirt")
        self.geometry.append(self.solid("Ground", (0, -0.5, 0), (w, 1, d), ground, tiling=(w, d)))

    def do_border(self, p, o):
        h = self.f(p, 0)
        surface = p[1] if len(p) > 1 else "concrete"
        w, d = self.size
        t = 0.6
        for name, pos, scale in (
            ("North", (0, h / 2, d / 2), (w + t, h, t)),
            ("South", (0, h / 2, -d / 2), (w + t, h, t)),
            ("East", (w / 2, h / 2, 0), (t, h, d)),
            ("West", (-w / 2, h / 2, 0), (t, h, d)),
        ):
            self.geometry.append(self.solid(f"Border {name}", pos, scale, surface, tiling=(max(scale[0], scale[2]), h)))

    def do_player(self, p, o):
        x, y, z = self.at(p, o)
        self.player = {"name": "Player", "position": vec(x, y, z), "rotation": vec(0, self.f(p, 2, 0), 0),
                       "scale": [1, 1, 1]}

    def do_shelter(self, p, o):
        """shelter x z yaw surface [w=8] [back=-0.5]: a dug-in start w metres wide: a wall in front
        (towards yaw), 2.5 m high and roofed over, with short wings at both ends reaching back to
        `back` metres behind the start (a negative number stops them in front of it), open behind
        and at the sides, so a mission starts out of the enemy's sight and the player's first
        steps stay hidden. A start in a shelter faces out of it, along the front wall or out of the
        back, whichever way sees furthest into the level."""
        x, y, z = self.at(p, o)
        yaw = self.f(p, 2, 0)
        s = p[3] if len(p) > 3 else "sandbag"
        half, front, back, h, t = float(o.get("w", 8)) / 2, 1.5, -float(o.get("back", -0.5)), 2.5, 0.5
        self.shelters.append((x, z, yaw))
        depth = front - back
        kids = [self.solid("Front", (0, h / 2, front + t / 2), (2 * half + 2 * t, h, t), s, tiling=(2 * half, h)),
                self.solid("Left", (-half - t / 2, h / 2, (front + back) / 2), (t, h, depth), s, tiling=(depth, h)),
                self.solid("Right", (half + t / 2, h / 2, (front + back) / 2), (t, h, depth), s, tiling=(depth, h)),
                self.solid("Roof", (0, h + 0.1, front - 1), (2 * half + 2 * t, 0.2, 2 + t), "wood", tiling=(2 * half, 2))]
        self.geometry.append(self.group(self.name("Shelter"), (x, y, z), yaw, kids))

    def do_enemy(self, p, o):
        x, y, z = self.at(p, o)
        self.enemies.append(self.marker("Spawn", (x, y, z), self.f(p, 2, 180)))

    def do_squad(self, p, o):
        """squad x z n yaw: n spawn points in a loose ring around a centre."""
        x, y, z = self.at(p, o)
        n = int(p[2])
        yaw = self.f(p, 3, 180)
        r = float(o.get("r", 2.5))
        for i in range(n):
            a = 2 * math.pi * i / n + 0.4
            self.enemies.append(self.marker("Spawn", (x + r * math.cos(a), y, z + r * math.sin(a)), yaw + (i % 3 - 1) * 20))

    def do_guard(self, p, o):
        """guard TEMPLATE x z yaw [route=x,z;x,z...]: an enemy placed in the level."""
        kind = p[0]
        if kind.capitalize() not in ENEMY_TEMPLATES:
            raise DescriptionError(f"unknown enemy \"{kind}\"")
        x, z = float(p[1]), float(p[2])
        y = float(o.get("y", 0))
        yaw = self.f(p, 3, 180)
        name = self.name("Guard")
        g = {"template": "enemies/" + kind.capitalize(), "name": name, "position": vec(x, y, z),
             "rotation": vec(0, yaw, 0)}
        if "route" in o:
            # The points stay where they are while he walks: they live under the level's "Routes".
            points = []
            for i, pt in enumerate(o["route"].split(";")):
                px, pz = (float(v) for v in pt.split(","))
                points.append({"name": f"Point {i + 1}", "position": vec(px, y, pz)})
            self.routes.append({"name": name, "children": points})
            g["components"] = [{"type": "PatrolRoute",
                                "points": [f"Routes/{name}/{q['name']}" for q in points]}]
        self.guards.append(g)

    def do_wait(self, p, o):
        """wait x z size GUARD: a wait zone linked to a placed guard (1-based)."""
        x, y, z = self.at(p, o)
        s = self.f(p, 2)
        guard = int(p[3])
        if guard < 1 or guard > len(self.guards):
            raise DescriptionError(f"no guard {guard}")
        target = self.guards[guard - 1]["name"]
        self.geometry.append({
            "name": self.name("Wait Zone"), "layer": 2, "position": vec(x, y + 1, z),
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": vec(s, 2, s)},
                {"type": "WaitOnPoint", "npcAi": f"MaleSoldierNPC_Walk/{target}"},
            ]})

    def pickup(self, group, p, o):
        x, y, z = self.at(p, o)
        self.pickups[group].append(self.marker(group, (x, y, z), self.f(p, 2, 0)))

    def do_health(self, p, o):
        self.pickup("Health", p, o)

    def do_gun(self, p, o):
        self.pickup("Gun", p, o)

    def do_ammo(self, p, o):
        self.pickup("Ammo", p, o)

    def do_grenades(self, p, o):
        self.pickup("Grenade", p, o)

    def do_mine(self, p, o):
        x, y, z = self.at(p, o)
        self.objects["Mine"].append(self.marker("Mine", (x, y, z)))

    def do_barrel(self, p, o):
        x, y, z = self.at(p, o)
        self.objects["ExplosiveBarrel"].append(self.marker("Barrel", (x, y, z)))

    def do_barrels(self, p, o):
        x, y, z = self.at(p, o)
        for i in range(int(p[2])):
            self.objects["ExplosiveBarrel"].append(self.marker("Barrel", (x + 0.9 * (i % 3), y, z + 0.9 * (i // 3))))

    def do_goal(self, p, o):
        x, y, z = self.at(p, o)
        self.goal = {"name": "DestinationPoint", "position": vec(x, y, z), "rotation": vec(0, self.f(p, 2, 0), 0)}

    def do_block(self, p, o):
        """block x z w d h surface [yaw=]"""
        x, y, z = self.at(p, o)
        w, d, h = self.f(p, 2), self.f(p, 3), self.f(p, 4)
        s = p[5] if len(p) > 5 else "concrete"
        self.geometry.append(self.solid(self.name("Block"), (x, y + h / 2, z), (w, h, d), s,
                                        float(o.get("yaw", 0)), tiling=(max(w, d), h)))

    def do_wall(self, p, o):
        """wall x1 z1 x2 z2 h surface: a wall 0.5 thick between two points."""
        x1, z1, x2, z2, h = (self.f(p, i) for i in range(5))
        s = p[5] if len(p) > 5 else "concrete"
        y = float(o.get("y", 0))
        length = math.hypot(x2 - x1, z2 - z1)
        yaw = math.degrees(math.atan2(x2 - x1, z2 - z1))
        t = float(o.get("t", 0.5))
        self.geometry.append(self.solid(self.name("Wall"), ((x1 + x2) / 2, y + h / 2, (z1 + z2) / 2),
                                        (t, h, length), s, yaw, tiling=(length, h)))

    def do_ramp(self, p, o):
        """ramp x z w length h [yaw=]: a slope rising by h over its length, towards +z before the turn."""
        x, y, z = self.at(p, o)
        w, length, h = self.f(p, 2), self.f(p, 3), self.f(p, 4)
        t = 0.3
        pitch = -math.degrees(math.atan2(h, length))
        slope = math.hypot(h, length)
        o2 = self.solid(self.name("Ramp"), (x, y + h / 2 - t / 2, z), (w, t, slope), o.get("s", "concrete"),
                        tiling=(w, slope))
        o2["rotation"] = vec(pitch, float(o.get("yaw", 0)), 0)
        o2 = {k: o2[k] for k in ("name", "position", "rotation", "scale", "components")}
        self.geometry.append(o2)

    def do_crate(self, p, o):
        x, y, z = self.at(p, o)
        s = self.f(p, 2, 1.2)
        self.geometry.append(self.modelled(self.solid(self.name("Crate"), (x, y + s / 2, z), (s, s, s), "crate",
                                                      float(o.get("yaw", 0))), "Crate"))

    def do_crates(self, p, o):
        """crates x z n: a stack, two wide, the top one turned."""
        x, y, z = self.at(p, o)
        n = int(p[2])
        s = 1.2
        children = []
        for i in range(n):
            layer, slot = divmod(i, 2)
            cx = (slot - 0.5) * s * 1.02 if n > 1 else 0
            if layer % 2 == 1:
                cx = 0
            children.append(self.modelled(self.solid(f"Crate {i + 1}", (cx, s / 2 + layer * s, 0), (s, s, s), "crate",
                                                     (i * 17) % 30 - 15 if layer else 0), "Crate"))
        self.geometry.append(self.group(self.name("Crate Stack"), (x, y, z), float(o.get("yaw", 0)), children))

    def do_sandbags(self, p, o):
        """sandbags x z length yaw: a low wall of bags, waist high."""
        x, y, z = self.at(p, o)
        length, yaw = self.f(p, 2), self.f(p, 3, 0)
        children = [self.solid("Bags", (0, 0.45, 0), (length, 0.9, 0.8), "sandbag", tiling=(length, 1)),
                    self.solid("Top Row", (0, 1.0, 0), (length * 0.92, 0.22, 0.6), "sandbag", collide=False,
                               tiling=(length, 1))]
        self.geometry.append(self.group(self.name("Sandbags"), (x, y, z), yaw, children))

    def do_building(self, p, o):
        """building x z w d h surface door=n|s|e|w [roof=surface]: walls with a doorway and a roof."""
        x, y, z = self.at(p, o)
        w, d, h = self.f(p, 2), self.f(p, 3), self.f(p, 4)
        s = p[5] if len(p) > 5 else "plaster"
        roof = o.get("roof", "roof")
        doors = o.get("door", "s")
        t = 0.35
        door = 1.6
        kids = []

        def side(name, cx, cz, length, along_x, has_door):
            if not has_door:
                scale = (length, h, t) if along_x else (t, h, length)
                kids.append(self.solid(name, (cx, h / 2, cz), scale, s, tiling=(length, h)))
                return
            part = (length - door) / 2
            for k, off in (("A", -(door + part) / 2), ("B", (door + part) / 2)):
                px, pz = (cx + off, cz) if along_x else (cx, cz + off)
                scale = (part, h, t) if along_x else (t, h, part)
                kids.append(self.solid(f"{name} {k}", (px, h / 2, pz), scale, s, tiling=(part, h)))
            lintel = h - 2.3
            if lintel > 0.05:
                scale = (door, lintel, t) if along_x else (t, lintel, door)
                kids.append(self.solid(f"{name} Lintel", (cx, h - lintel / 2, cz), scale, s))

        side("Wall N", 0, d / 2, w, True, "n" in doors)
        side("Wall S", 0, -d / 2, w, True, "s" in doors)
        side("Wall E", w / 2, 0, d - t, False, "e" in doors)
        side("Wall W", -w / 2, 0, d - t, False, "w" in doors)
        kids += self.building_details(w, d, h, t, door, doors)
        kids.append(self.solid("Roof", (0, h + 0.1, 0), (w + 0.4, 0.2, d + 0.4), roof, tiling=(w, d)))
        kids.append(self.solid("Roof Edge", (0, h + 0.24, 0), (w + 0.5, 0.1, d + 0.5), "trim", collide=False))
        kids.append(self.solid("Floor", (0, 0.02, 0), (w - 0.1, 0.04, d - 0.1), "tile", collide=False, tiling=(w, d)))
        if "fan" in o:
            kids.append(self.fan((w / 4, h + 0.2, d / 4), float(o["fan"])))
        self.geometry.append(self.group(self.name("Building"), (x, y, z), float(o.get("yaw", 0)), kids))

    def building_details(self, w, d, h, t, door, doors):
        """Windows with frames on the outer faces, an open door leaf in each doorway: looks only."""
        out = []
        for wall, (nx, nz), length in (("n", (0, 1), w), ("s", (0, -1), w), ("e", (1, 0), d), ("w", (-1, 0), d)):
            along_x = nz != 0
            # Windows in the stretches beside the door, or spread along a blind wall.
            count = max(0, int((length - (door + 1.2 if wall in doors else 0.6)) // 2.6))
            if h < 2.6 or count == 0:
                continue
            slots = [(i + 0.5) / count - 0.5 for i in range(count)]
            for i, f in enumerate(slots):
                off = f * length
                if wall in doors and abs(off) < door / 2 + 0.7:
                    off += (door / 2 + 0.7) * (1 if off >= 0 else -1)
                    if abs(off) > length / 2 - 0.7:
                        continue
                face = (d if along_x else w) / 2 + t / 2
                px, pz = (off, nz * face) if along_x else (nx * face, off)
                size = (1.0, 0.9, 0.06) if along_x else (0.06, 0.9, 1.0)
                out.append(self.solid(f"Window {wall.upper()}{i + 1} Frame", (px, 1.65, pz), size, "frame", collide=False))
                glass = (0.84, 0.74, 0.08) if along_x else (0.08, 0.74, 0.84)
                out.append(self.solid(f"Window {wall.upper()}{i + 1}", (px, 1.65, pz), glass, "glass", collide=False))
            if wall in doors:
                # The door stands open against the inside of the wall, hinged at the doorway's edge.
                inner = (d if along_x else w) / 2 - t / 2 - 0.05
                hinge = door / 2
                if along_x:
                    pos, size = (hinge + 0.05, 1.1, nz * (inner - door / 2)), (0.05, 2.2, door - 0.1)
                else:
                    pos, size = (nx * (inner - door / 2), 1.1, hinge + 0.05), (door - 0.1, 2.2, 0.05)
                out.append(self.solid(f"Door {wall.upper()}", pos, size, "wood", collide=False))
        return out

    def fan(self, pos, speed):
        blades = []
        for i in range(3):
            blades.append({"name": f"Blade {i + 1}", "rotation": vec(0, i * 120, 0), "children": [
                {"name": "Vane", "position": vec(0, 0, 0.28), "scale": vec(0.12, 0.02, 0.5),
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "material": self.surface("metal")}]}]})
        return {"name": "AirCon", "position": vec(*pos), "children": [
            self.solid("Housing", (0, 0.35, 0), (1.4, 0.7, 1.4), "metal"),
            {"name": "Blades", "position": vec(0, 0.73, 0), "components": [{"type": "AirConFan", "speed": rnd(speed)}],
             "children": blades},
        ]}

    def do_fan(self, p, o):
        x, y, z = self.at(p, o)
        self.geometry.append(self.group(self.name("Fan"), (x, y, z), 0, [self.fan((0, 0, 0), self.f(p, 2, 240))]))

    def do_container(self, p, o):
        """container x z yaw surface: a shipping container (solid)."""
        x, y, z = self.at(p, o)
        yaw = self.f(p, 2, 0)
        s = p[3] if len(p) > 3 else "blue"
        kids = [self.solid("Box", (0, 1.3, 0), (2.5, 2.6, 6.1), s, tiling=(6, 2.6)),
                self.solid("Roof Rim", (0, 2.63, 0), (2.6, 0.08, 6.2), "metal", collide=False),
                self.solid("Doors", (0, 1.3, 3.06), (2.3, 2.4, 0.04), "rust", collide=False)]
        self.geometry.append(self.group(self.name("Container"), (x, y, z), yaw, kids))

    def do_tower(self, p, o):
        """tower x z h: a watch tower on four legs with a platform, rails and a climb zone on one leg."""
        x, y, z = self.at(p, o)
        h = self.f(p, 2)
        kids = []
        for i, (lx, lz) in enumerate(((-1.4, -1.4), (1.4, -1.4), (-1.4, 1.4), (1.4, 1.4))):
            kids.append(self.solid(f"Leg {i + 1}", (lx, h / 2, lz), (0.25, h, 0.25), "wood"))
        kids.append(self.solid("Platform", (0, h, 0), (3.4, 0.25, 3.4), "wood", tiling=(3, 3)))
        for name, pos, scale in (("Rail N", (0, h + 0.55, 1.65), (3.4, 0.9, 0.1)),
                                 ("Rail E", (1.65, h + 0.55, 0), (0.1, 0.9, 3.4)),
                                 ("Rail W", (-1.65, h + 0.55, 0), (0.1, 0.9, 3.4))):
            kids.append(self.solid(name, pos, scale, "wood"))
        kids.append(self.solid("Roof", (0, h + 2.4, 0), (3.8, 0.15, 3.8), "roof"))
        kids.append(self.ladder((0, 0, -1.85), h))
        self.geometry.append(self.group(self.name("Tower"), (x, y, z), float(o.get("yaw", 0)), kids))

    def ladder(self, pos, h):
        """Rungs and a climb zone, switched on by a switch zone at the foot."""
        x, _, z = pos
        rungs = [self.solid(f"Rung {i + 1}", (0, 0.4 + i * 0.4, 0), (0.9, 0.06, 0.06), "wood", collide=False)
                 for i in range(int(h / 0.4))]
        rails = [self.solid(f"Rail {s}", (0.45 * (1 if s == 'R' else -1), h / 2, 0), (0.08, h, 0.08), "wood",
                            collide=False) for s in ("L", "R")]
        back = self.solid("Back", (0, h / 2, 0.08), (1.0, h, 0.1), "wood")
        return {"name": "Ladder", "position": vec(x, 0, z), "children": [back] + rungs + rails + [
            {"name": "Climb Zone", "layer": 2, "position": vec(0, h / 2 + 0.6, -0.35),
             "components": [{"type": "BoxCollider", "enabled": False, "isTrigger": True, "size": vec(1.2, h + 1.2, 0.9)},
                            {"type": "ClimbZone"}]},
            {"name": "Climb Switch", "layer": 2, "position": vec(0, 1, -1.2),
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": vec(2.4, 2, 1.2)},
                            {"type": "EdgeClimbTriggerActivate", "triggerToActivate": "PLACEHOLDER"}]},
        ]}

    def do_ridge(self, p, o):
        """ridge x z w d h surface: a raised, walkable slab (overwatch positions)."""
        x, y, z = self.at(p, o)
        w, d, h = self.f(p, 2), self.f(p, 3), self.f(p, 4)
        s = p[5] if len(p) > 5 else "rock"
        self.geometry.append(self.solid(self.name("Ridge"), (x, y + h / 2, z), (w, h, d), s, tiling=(max(w, d), h)))

    def do_climb(self, p, o):
        """climb x z w h yaw surface: a wall to climb, with its edge-climb switch in front."""
        x, y, z = self.at(p, o)
        w, h, yaw = self.f(p, 2), self.f(p, 3), self.f(p, 4, 0)
        s = p[5] if len(p) > 5 else "brick"
        kids = [self.solid("Face", (0, h / 2, 1.5), (w, h, 3), s, tiling=(w, h)),
                {"name": "Climb Zone", "layer": 2, "position": vec(0, h / 2 + 0.6, -0.35),
                 "components": [{"type": "BoxCollider", "enabled": False, "isTrigger": True, "size": vec(w, h + 1.2, 0.9)},
                                {"type": "ClimbZone"}]},
                {"name": "Climb Switch", "layer": 2, "position": vec(0, 1, -1.6),
                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": vec(w, 2, 1)},
                                {"type": "EdgeClimbTriggerActivate", "triggerToActivate": "PLACEHOLDER"}]}]
        self.geometry.append(self.group(self.name("Climb Wall"), (x, y, z), yaw, kids))

    def do_tree(self, p, o):
        x, y, z = self.at(p, o)
        s = self.f(p, 2, 1)
        kids = [self.solid("Trunk", (0, 1.6 * s, 0), (0.4 * s, 1.6 * s, 0.4 * s), "bark", mesh="Cylinder"),
                self.solid("Crown", (0, 3.6 * s, 0), (2.6 * s, 2.4 * s, 2.6 * s), "leaves", mesh="Sphere", collide=False),
                self.solid("Top", (0, 4.7 * s, 0), (1.6 * s, 1.6 * s, 1.6 * s), "leaves", mesh="Sphere", collide=False)]
        self.geometry.append(self.group(self.name("Tree"), (x, y, z), 0, kids))

    def do_rock(self, p, o):
        x, y, z = self.at(p, o)
        s = self.f(p, 2, 1.5)
        self.geometry.append(self.solid(self.name("Rock"), (x, y + s * 0.35, z), (s * 1.3, s * 0.9, s), "rock",
                                        (x * 37 + z * 11) % 180, mesh="Sphere"))

    def do_tank(self, p, o):
        """tank x z r h: an upright fuel tank."""
        x, y, z = self.at(p, o)
        r, h = self.f(p, 2, 2), self.f(p, 3, 4)
        kids = [self.solid("Shell", (0, h / 2, 0), (2 * r, h / 2, 2 * r), o.get("s", "metal"), mesh="Cylinder", collide=False),
                {"name": "Body", "position": vec(0, h / 2, 0),
                 "components": [{"type": "CapsuleCollider", "radius": rnd(r), "height": rnd(max(h, 2 * r))}]},
                self.solid("Cap", (0, h + 0.05, 0), (2 * r * 0.9, 0.1, 2 * r * 0.9), "rust", mesh="Cylinder", collide=False)]
        self.geometry.append(self.group(self.name("Tank"), (x, y, z), 0, kids))

    def do_truck(self, p, o):
        x, y, z = self.at(p, o)
        yaw = self.f(p, 2, 0)
        s = o.get("s", "olive")
        kids = [self.solid("Chassis", (0, 0.8, 0), (2.3, 0.6, 7), "metal"),
                self.solid("Cab", (0, 1.8, 2.4), (2.3, 1.6, 1.9), s),
                self.solid("Bed", (0, 2.0, -1.0), (2.4, 1.8, 4.6), "camo" if s == "olive" else s),
                self.solid("Windscreen", (0, 2.2, 3.36), (2.0, 0.7, 0.03), "blue", collide=False)]
        for i, (wx, wz) in enumerate(((-1.1, 2.3), (1.1, 2.3), (-1.1, -1.6), (1.1, -1.6), (-1.1, -2.8), (1.1, -2.8))):
            kids.append({"name": f"Wheel {i + 1}", "position": vec(wx, 0.5, wz), "rotation": vec(0, 0, 90),
                         "scale": vec(1, 0.3, 1),
                         "components": [{"type": "MeshRenderer", "mesh": "Cylinder",
                                         "material": {"color": "#1e1e1e"}}],
                         "children": [{"name": "Hub", "scale": vec(0.45, 1.08, 0.45), "components": [
                             {"type": "MeshRenderer", "mesh": "Cylinder", "material": self.surface("hub")}]}]})
        kids += [self.solid("Bumper", (0, 0.55, 3.55), (2.4, 0.25, 0.15), "metal", collide=False),
                 self.solid("Grille", (0, 1.3, 3.37), (1.6, 0.6, 0.04), "metal", collide=False),
                 self.solid("Side Window L", (-1.16, 2.2, 2.5), (0.03, 0.6, 1.1), "glass", collide=False),
                 self.solid("Side Window R", (1.16, 2.2, 2.5), (0.03, 0.6, 1.1), "glass", collide=False)]
        for side in (-1, 1):
            kids.append(self.decal(f"Tyre Track {'L' if side < 0 else 'R'}", (side * 1.1, 0.03, -9), (0.45, 12),
                                   "#2a2620", 0.4))
        kids.append(self.decal("Oil Stain", (0.3, 0.031, 0.8), (2.2, 3), "#101010", 0.45))
        self.geometry.append(self.group(self.name("Truck"), (x, y, z), yaw, kids))

    def do_lamp(self, p, o):
        """lamp x z: a lamp post; lit at night."""
        x, y, z = self.at(p, o)
        kids = [self.solid("Post", (0, 2.2, 0), (0.16, 2.2, 0.16), "metal", mesh="Cylinder"),
                self.solid("Arm", (0, 4.3, 0.45), (0.1, 0.1, 0.9), "metal", collide=False),
                {"name": "Bulb", "position": vec(0, 4.15, 0.85), "scale": vec(0.35, 0.18, 0.35),
                 "components": [{"type": "MeshRenderer", "mesh": "Sphere",
                                 "material": {"color": "#ffe6a0" if self.night else "#d8d4c8", "unlit": self.night}}]}]
        if self.night:
            kids.append({"name": "Lamp Light", "position": vec(0, 3.9, 0.85), "components": [
                {"type": "Light", "lightType": 1, "color": [1, 0.84, 0.58], "intensity": 2.2, "range": 16,
                 "shadows": True}]})
        self.geometry.append(self.group(self.name("Lamp"), (x, y, z), float(o.get("yaw", 0)), kids))

    def do_dish(self, p, o):
        """dish x z: a radar dish on a mast, turning slowly."""
        x, y, z = self.at(p, o)
        kids = [self.solid("Mast", (0, 2, 0), (0.3, 2, 0.3), "metal", mesh="Cylinder"),
                {"name": "Head", "position": vec(0, 4.1, 0), "components": [
                    {"type": "ItemRotate", "rotate": True, "rotationSpeed": int(self.f(p, 2, 30))}],
                 "children": [self.solid("Dish", (0, 0.4, 0.3), (1.8, 1.8, 0.25), "metal", mesh="Sphere", collide=False),
                              self.solid("Feed", (0, 0.4, 0.8), (0.08, 0.08, 0.9), "metal", collide=False)]}]
        self.geometry.append(self.group(self.name("Radar"), (x, y, z), 0, kids))

    def do_fence(self, p, o):
        """fence x1 z1 x2 z2: a chain-link style fence, a thin see-through-looking wall."""
        x1, z1, x2, z2 = (self.f(p, i) for i in range(4))
        length = math.hypot(x2 - x1, z2 - z1)
        yaw = math.degrees(math.atan2(x2 - x1, z2 - z1))
        n = max(2, int(length / 3) + 1)
        kids = [self.solid("Mesh", (0, 1.1, 0), (0.05, 2.2, length), "metal", tiling=(length, 2))]
        for i in range(n):
            kids.append(self.solid(f"Post {i + 1}", (0, 1.2, -length / 2 + i * length / (n - 1)), (0.12, 2.4, 0.12),
                                   "metal", collide=False))
        self.geometry.append(self.group(self.name("Fence"), ((x1 + x2) / 2, 0, (z1 + z2) / 2), yaw, kids))

    # -- output ---------------------------------------------------------------------------------

    def tree(self):
        def kids(name, items):
            return {"name": name, "children": items} if items else {"name": name}

        root = {
            "name": f"Level{self.number:02d}",
            "active": False,
            "children": [
                {"name": "Geometry", "children": self.geometry + self.ground_detail()},
                kids("Enemies", self.enemies),
                kids("MaleSoldierNPC_Walk", self.guards),
                self.player,
                {"name": "PickUp", "children": [kids(g, self.pickups[g]) for g in ("Health", "Gun", "Ammo", "Grenade")]},
                {"name": "Objects", "children": [kids(g, self.objects[g]) for g in ("Mine", "ExplosiveBarrel")]},
            ],
        }
        if self.goal:
            root["children"].append(self.goal)
        if self.routes:
            root["children"].append({"name": "Routes", "children": self.routes})
        if self.pickups["Grenade"]:
            label = crate_label(grenade_crate_amount())
            for m in root["children"][4]["children"][3]["children"]:
                m["children"] = [label]
        fix_climb_links(root, "")
        face_out_of_shelter(root, self.shelters)
        return root


# Ways out of a shelter a start may face, in degrees from the shelter's own facing: along the
# front wall to either side, out of the back, and between.
SHELTER_VIEWS = (90, -90, 105, -105, 120, -120, 135, -135, 150, -150, 165, -165, 180)


def face_out_of_shelter(root, shelters):
    """Turns a start that stands in a shelter to the way out that sees furthest into the level."""
    player = next((c for c in root["children"] if c.get("name") == "Player"), None)
    if not player:
        return
    px, _, pz = player["position"]
    here = [yaw for x, z, yaw in shelters if math.hypot(x - px, z - pz) < 0.5]
    if not here:
        return
    boxes = fairness.level_boxes(root)
    eye = fairness.start_eye(root)
    best = max(SHELTER_VIEWS, key=lambda turn: (round(fairness.view_depth(eye, here[0] + turn, boxes), 1), -abs(turn)))
    player["rotation"] = vec(0, (here[0] + best + 180) % 360 - 180, 0)


def fix_climb_links(o, path):
    """Points each edge-climb switch at the climb zone beside it."""
    here = o.get("name", "") if not path else path + "/" + o.get("name", "")
    names = [c.get("name") for c in o.get("children", [])]
    for c in o.get("children", []):
        for comp in c.get("components", []):
            if comp.get("type") == "EdgeClimbTriggerActivate" and "Climb Zone" in names:
                inner = here.split("/", 1)[1] if "/" in here else ""
                comp["triggerToActivate"] = (inner + "/" if inner else "") + "Climb Zone"
        fix_climb_links(c, here)


def dumps(v, indent=0):
    """JSON with short arrays and small records on one line, the rest one member a line."""
    flat = json.dumps(v)
    if len(flat) <= 96 and not (isinstance(v, dict) and any(isinstance(x, (dict, list)) and x for x in v.values())
                                 and len(flat) > 60):
        return flat
    pad = "  " * (indent + 1)
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + dumps(x, indent + 1) for x in v) + "\n" + "  " * indent + "]"
    if isinstance(v, dict):
        return "{\n" + ",\n".join(pad + json.dumps(k) + ": " + dumps(x, indent + 1) for k, x in v.items()) + \
            "\n" + "  " * indent + "}"
    return flat


def descriptions(folder):
    out = {}
    for f in sorted(os.listdir(folder)):
        m = re.match(r"(\d\d)_.*\.txt$", f)
        if m:
            out[int(m.group(1))] = os.path.join(folder, f)
    return out


def read_lines(path):
    lines = []
    with open(path, encoding="utf-8") as fh:
        for no, line in enumerate(fh, 1):
            line = line.split("#", 1)[0].rstrip()
            if line.strip():
                lines.append((no, line))
    return lines


GENERATED = "written by python3 tools/levelgen/levelgen.py from tools/levelgen/levels/; do not edit"


def outputs(wanted):
    """Every level template's path and text, for the missions asked for (all when none)."""
    out = {}
    day = descriptions(os.path.join(HERE, "levels"))
    night = descriptions(os.path.join(HERE, "levels", "night"))
    for number, path in day.items():
        if wanted and number not in wanted:
            continue
        for is_night in (False, True):
            # The night set has places of its own; a mission without one is fought where the day's is.
            source = night.get(number, path) if is_night else path
            level = Level(number, is_night, read_lines(source), os.path.relpath(source, ROOT))
            name = f"{'Night' if is_night else 'Day'}{number:02d}.json"
            out[os.path.join(OUT, name)] = dumps({"_generated": GENERATED, **level.tree()}) + "\n"
    return out


if __name__ == "__main__":
    args = sys.argv[1:]
    wanted = {int(a) for a in args if a != "--check"}
    sys.exit(generator.run(args, lambda: outputs(wanted), "python3 tools/levelgen/levelgen.py",
                           input_errors=(DescriptionError,)))
