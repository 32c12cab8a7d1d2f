#!/usr/bin/env python3
"""Writes the two game scenes, scenes/GamePlay.json (day) and scenes/GamePlayNight.json (night).

Both hold the same mission manager, kill feedback, player rig, touch controls and in-mission
interface; they differ in their environment and their 20 levels. Levels are placed from the level
templates (levels/Day01 .. Day20, levels/Night01 .. Night20) and enemies from enemies/*; while those
templates are missing, a plain stand-in yard is written in their place so the scene still plays.

Run from the repository root: python3 tools/gamescenes/make_game_scenes.py (--check fails when a
scene file differs from what it would write). Never edit the scene files by hand: change this
script (or the level descriptions under tools/levelgen/levels/) and run it.
"""
import json
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generator  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TEMPLATES = os.path.join(ROOT, "scenes", "templates")
MISSIONS = 20

# Interface palette.
INK = "#f2f2ea"
DIM = "#0a0d10c8"
SHADE = "#0a0d10eb"  # behind the pause and end panels: the objective card may still be open
CARD = "#1c232bf0"
OLIVE = "#56652f"
OLIVE_DARK = "#3b4621"
AMBER = "#e0a82e"
RED = "#b8322a"
STEEL = "#3a4650"


def has_template(name):
    return os.path.isfile(os.path.join(TEMPLATES, name + ".json"))


def catalogue():
    with open(os.path.join(TEMPLATES, "GameData.json")) as f:
        return json.load(f)["components"][0]["allLevelInformation"]


# ---------------------------------------------------------------- interface helpers


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min),
            "anchorMax": list(anchor_max if anchor_max else anchor_min), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(margin=0):
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-2 * margin, -2 * margin))


def cover():
    """A full-screen backdrop: over the whole screen, the notch's strip included; what it holds keeps to
    the safe area."""
    return stretch() | {"coverScreen": True}


def image(color, raycast=False, sprite=None):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    return c


def text(value, size=28, color=INK, align="MiddleCenter", bold=False, best_fit=False):
    # The menus' type: Liberation Sans, bold for everything that is not running text.
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "font": "LiberationSans-Bold" if bold else "LiberationSans-Regular", "raycastTarget": False, "wrap": True}
    if bold:
        c["bold"] = True
    if best_fit:
        c.update({"resizeTextForBestFit": True, "resizeTextMinSize": 14, "resizeTextMaxSize": size})
    return c


def node(name, components, children=None, active=True):
    o = {"name": name, "layer": 5, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(name, value, r, size=28, color=INK, align="MiddleCenter", bold=False, best_fit=False):
    return node(name, [r, text(value, size, color, align, bold, best_fit)])


def call(target, component, method):
    return {"target": target, "component": component, "method": method}


# The menus' two button styles (scenes/templates/ui/ButtonPrimary and ButtonSecondary) and a red one
# for the offers that play a video: the painted button picture tinted, and its label's colour.
BUTTON_STYLES = {
    OLIVE: ("#f59e1f", "#1f170d"),
    STEEL: ("#5c7080", INK),
    RED: ("#c8372d", INK),
}


def button(name, caption, r, on_click, color=OLIVE, size=30, active=True):
    tint, ink = BUTTON_STYLES.get(color, (color, INK))
    return node(name, [r, image(tint, raycast=True, sprite="pictures/button.png"),
                       {"type": "Button", "onClick": on_click, "disabledColor": [0.55, 0.55, 0.55, 0.6]}],
                [label("Label", caption, stretch(8), size=size, color=ink, bold=True, best_fit=True)], active)


def gm_button(name, caption, r, method, color=OLIVE, size=30, active=True):
    return button(name, caption, r, [call("GameManager", "GameManager", method)], color, size, active)


def canvas(name, order, children):
    return {"name": name, "layer": 5,
            "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": order},
                           {"type": "CanvasScaler", "uiScaleMode": 2, "referenceResolution": [1280, 720]},
                           {"type": "GraphicRaycaster"}],
            "children": children}


def bar(name, r, fill_color, value=1, max_value=1, back="#0b0e11d0"):
    return node(name, [r, {"type": "Slider", "value": value, "maxValue": max_value, "interactable": False,
                           "fillRect": None}],
                [node("Background", [stretch(), image(back)]),
                 node("Fill", [stretch(3), image(fill_color)])])


def link_fill(slider_node, path):
    slider_node["components"][1]["fillRect"] = path + "/Fill"
    return slider_node


# ---------------------------------------------------------------- the HUD and panels


# The controls keep fixed distances from the screen's corners, in reference units of the shorter
# side (720), so nothing overlaps in either orientation: the touch controls' offsets are fractions of
# the shorter side, and the HUD's canvas maps its 720 reference units onto the same side.
UNIT = 1 / 720.0
FIRE = (124, 265, 79)  # from the bottom-right corner: left, up, radius
RINGS = {  # the round buttons around the fire button, same measures
    "AimButton": (256, 217, 42),
    "SwitchWeaponButton": (256, 313, 42),
    "GrenadeButton": (194, 386, 42),
    "JumpButton": (100, 403, 42),
    "CrouchButton": (60, 505, 42),
}
# Made for thumbs on the smallest phones (360 CSS pixels across the shorter side): no type below
# 22 units (11 CSS pixels there) and no button under 88 units (44 CSS pixels).
SMALLEST_TYPE = 22
SMALLEST_TARGET = 88
STICK = (180, 223, 101)  # from the bottom-left corner: right, up, radius


def from_bottom_right(left, up):
    return {"center": [1, 1], "offset": [-left * UNIT, -up * UNIT]}


def touch_controls():
    def c(name, comp, active=True):
        o = {"name": name, "components": [comp]}
        if not active:
            o["active"] = False
        return o

    def ring(name, action, caption, active=True):
        left, up, r = RINGS[name]
        return c(name, {"type": "TouchButton", "action": action, "label": caption, "radius": r * UNIT,
                        **from_bottom_right(left, up)}, active)
    return {"name": "TouchControls", "children": [
        c("LookArea", {"type": "TouchLookArea", "area": [0.5, 0.0, 1.0, 1.0], "sensitivity": 0.25}),
        c("Joystick", {"type": "TouchJoystick", "center": [0, 1], "offset": [STICK[0] * UNIT, -STICK[1] * UNIT],
                       "radius": STICK[2] * UNIT, "deadZone": 0.12, "floating": True, "area": [0.0, 0.3, 0.5, 1.0]}),
        c("FireButton", {"type": "TouchFireButton", "radius": FIRE[2] * UNIT, **from_bottom_right(FIRE[0], FIRE[1])}),
        ring("SwitchWeaponButton", 1, "SWAP"),
        ring("GrenadeButton", 2, "NADE"),
        ring("AimButton", 4, "SCOPE", active=False),
        ring("JumpButton", 3, "JUMP"),
        ring("CrouchButton", 5, "DUCK"),
    ]}


# Where the layout editor shows the two interface buttons it places (TouchLayoutPlacement): RELOAD
# and pause, as round stand-ins over their rectangles, in the touch controls' measures.
HUD_STAND_INS = [
    ("ReloadButton", "RELOAD", {"center": [1, 1], "offset": [-89 * UNIT, -136 * UNIT]}, 50),
    ("PauseButton", "II", {"center": [1, 0], "offset": [-68 * UNIT, 62 * UNIT]}, 44),
]


def layout_editor_controls():
    """The touch controls as a mission places them, and stand-ins for RELOAD and pause, for the
    settings screen's layout editor (tools/screens/make_scenes.py)."""
    tree = touch_controls()
    for c in tree["children"]:
        c.pop("active", None)  # the editor shows every control, the scope's too
    tree["children"] += [{"name": name, "components": [{"type": "TouchButton", "action": 0, "label": caption,
                                                        "radius": r * UNIT, **place}]}
                         for name, caption, place, r in HUD_STAND_INS]
    return tree


def corner_box(name, left, up, size, components=None, children=None, active=True):
    """A HUD box whose bottom-right corner sits `left` and `up` units from the screen's bottom-right."""
    return node(name, [rect((1, 0), None, (1, 0), (-left, up), size)] + (components or []), children, active)


def readable(tree):
    """Raises every label under `tree` to the smallest readable type, best fit included."""
    for comp in tree.get("components", []):
        if comp.get("type") == "Text":
            comp["fontSize"] = max(comp["fontSize"], SMALLEST_TYPE)
            if comp.get("resizeTextForBestFit"):
                comp["resizeTextMinSize"] = max(comp["resizeTextMinSize"], SMALLEST_TYPE)
                comp["resizeTextMaxSize"] = max(comp["resizeTextMaxSize"], SMALLEST_TYPE)
    for child in tree.get("children", []):
        readable(child)
    return tree


def hud():
    health = link_fill(bar("PlayerHealth", rect((0, 1), None, (0, 1), (28, -26), (212, 36)), "#c8372d", 100, 100),
                       "GamePlayUI/PlayerHealth")
    health["children"].append(label("Label", "HEALTH 100", stretch(), 22, INK, "MiddleCenter", True))
    health["components"].append({"type": "HealthReadout", "bar": "GamePlayUI/PlayerHealth",
                                 "label": "GamePlayUI/PlayerHealth/Label"})
    # Both top panels stay clear of the health bar on a portrait screen (720 units across).
    enemies = node("EnemyCounter", [rect((0.5, 1), None, (0.5, 1), (0, -16), (190, 80)), image(CARD)], [
        label("Caption", "ENEMIES LEFT", rect((0.5, 1), None, (0.5, 1), (0, -3), (184, 28)), 22, AMBER, bold=True),
        label("Count", "00", rect((0.5, 0), None, (0.5, 0), (0, 2), (184, 46)), 38, INK, bold=True),
    ])
    goal = node("GoalPanel", [rect((0.5, 1), None, (0.5, 1), (0, -16), (210, 86)), image(CARD)], [
        label("Caption", "EXTRACTION", rect((0.5, 1), None, (0.5, 1), (0, -3), (204, 28)), 22, AMBER, bold=True),
        label("Distance", "0 m", rect((0.5, 0), None, (0.5, 0), (0, 4), (204, 50)), 38, INK, bold=True),
    ], active=False)
    marker = node("MarkerLayer", [stretch()], [
        node("GoalMarker", [rect((0, 0), None, (0.5, 0.5), (0, 0), (96, 96))], [
            node("Ring", [rect((0.5, 1), None, (0.5, 1), (0, 0), (52, 52)), image(AMBER, sprite="builtin:ring")]),
            node("Dot", [rect((0.5, 1), None, (0.5, 1), (0, -18), (16, 16)), image(AMBER, sprite="builtin:circle")]),
            node("Plate", [rect((0.5, 0), None, (0.5, 0), (0, 0), (96, 36)), image(CARD)], [
                label("Distance", "0 m", stretch(), 24, INK, bold=True)]),
        ], active=False),
    ])
    ammo = corner_box("Ammo", 24, 24, (180, 56), [image(CARD)], [
        label("Clip", "0", rect((0, 0), (0.55, 1), (0.5, 0.5), (0, 0), (0, 0)), 38, INK, "MiddleRight", True),
        label("Reserve", "0", rect((0.55, 0), (1, 1), (0.5, 0.5), (0, 0), (-10, 0)), 24, "#c9ccc0", "MiddleLeft"),
    ])
    grenades = corner_box("Grenades", 216, 24, (140, 66), [image(CARD)], [
        label("Caption", "GRENADES", rect((0.5, 1), None, (0.5, 1), (0, -2), (136, 26)), 22, AMBER, bold=True),
        label("Count", "0", rect((0.5, 0), None, (0.5, 0), (0, 1), (136, 38)), 28, INK, bold=True),
    ])
    reload = gm_button("ReloadButton", "RELOAD", rect((1, 0), None, (1, 0), (-24, 92), (130, SMALLEST_TARGET)),
                       "WeaponReload", STEEL, 26)
    # The gun in hand, named for a moment after a switch, low in the middle where the eyes are.
    weapon_name = node("WeaponName", [rect((0.5, 0), None, (0.5, 0), (0, 112), (260, 52)), image(CARD)], [
        label("Label", "M4", stretch(4), 30, AMBER, bold=True)], active=False)
    reload["components"][2]["disabledColor"] = [0.55, 0.55, 0.55, 0.45]
    # The player's touch layout moves, sizes and fades these two as it does the touch controls.
    reload["components"].append({"type": "TouchLayoutPlacement"})
    pause = gm_button("PauseButton", "II", rect((1, 1), None, (1, 1), (-24, -18), (SMALLEST_TARGET, SMALLEST_TARGET)),
                      "PauseGame", STEEL, 34)
    pause["components"].append({"type": "TouchLayoutPlacement"})
    # Kill feedback: high in the middle, clear of the crosshair and the line of fire.
    hit_panel = node("HitPanel", [rect((0.5, 1), None, (0.5, 1), (0, -198), (260, 70)), image("#00000099"),
                                  {"type": "HitControler", "hitAna": "HitAnalyser"},
                                  {"type": "HitPanelTimer", "showSeconds": 1}], [
        label("HitPointName", "Head Shot", rect((0.5, 1), None, (0.5, 1), (0, -2), (250, 38)), 30, AMBER, bold=True),
        label("ScoreValue", "100", rect((0.5, 0), None, (0.5, 0), (0, 2), (250, 30)), 24, INK, bold=True),
    ], active=False)
    ui = canvas("GamePlayUI", 10, [
        marker,
        health,
        enemies,
        goal,
        pause,
        gm_button("ObjectiveButton", "?", rect((1, 1), None, (1, 1), (-124, -18), (SMALLEST_TARGET, SMALLEST_TARGET)),
                  "ShowObjective", STEEL, 38),
        ammo,
        grenades,
        reload,
        weapon_name,
        gm_button("HealthPackButton", "+ HEALTH (video)",
                  rect((0, 1), None, (0, 1), (28, -74), (212, SMALLEST_TARGET)), "HealthPackAds", RED, 24,
                  active=False),
        hit_panel,
        touch_controls(),
    ])
    t = "GamePlayUI/TouchControls/"
    ui["components"] += [
        {"type": "MissionControls", "gameManager": "GameManager", "fireButton": t + "FireButton",
         "reloadButton": "GamePlayUI/ReloadButton", "ammoPanel": "GamePlayUI/Ammo", "joystick": t + "Joystick",
         "aimButton": t + "AimButton", "jumpButton": t + "JumpButton", "crouchButton": t + "CrouchButton",
         "grenadeButton": t + "GrenadeButton", "deathFade": "Player/PlayerFade/Veil"},
        # Fades the whole HUD with the death veil.
        {"type": "CanvasGroup"},
        {"type": "ObjectiveHud", "gameManager": "GameManager", "enemyCounter": "GamePlayUI/EnemyCounter",
         "goalPanel": "GamePlayUI/GoalPanel", "goalDistance": "GamePlayUI/GoalPanel/Distance",
         "markerLayer": "GamePlayUI/MarkerLayer", "marker": "GamePlayUI/MarkerLayer/GoalMarker",
         "markerDistance": "GamePlayUI/MarkerLayer/GoalMarker/Plate/Distance"},
        {"type": "WeaponNameFlash", "weapons": "Player/FPS Weapons", "label": "GamePlayUI/WeaponName/Label",
         "panel": "GamePlayUI/WeaponName"},
    ]
    return readable(ui)


def card(name, title, title_color, size, children, active=False, backdrop=SHADE, top=None):
    place = rect((0.5, 1), None, (0.5, 1), (0, -top), size) if top else rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), size)
    # The frame's title band grows with the card (about a quarter of its height): the title sits in
    # its middle.
    title_top = max(18, round((size[1] * 0.265 - 64) / 2))
    return node(name, [cover(), image(backdrop, raycast=True)], [
        # The menus' dialog frame.
        node("Card", [place, image("#ffffff", sprite="pictures/panel.png")],
             [label("Title", title, rect((0.5, 1), None, (0.5, 1), (0, -title_top), (size[0] - 40, 64)), 46,
                    title_color, bold=True, best_fit=True)] + children)
    ], active)


def row_button(name, caption, y, method, color=OLIVE, width=520):
    return gm_button(name, caption, rect((0.5, 0), None, (0.5, 0), (0, y), (width, SMALLEST_TARGET)), method, color,
                     32)


def score_row(name, caption, y, color=INK):
    return node(name, [rect((0.5, 1), None, (0.5, 1), (0, y), (520, 48))], [
        label("Caption", caption, rect((0, 0), (0.6, 1), (0.5, 0.5), (0, 0), (0, 0)), 28, "#c9ccc0", "MiddleLeft"),
        label("Value", "0", rect((0.6, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)), 34, color, "MiddleRight", True),
    ])


def panels():
    objective = card("ObjectivePanel", "OBJECTIVE", AMBER, (640, 400), [
        label("Description", "", rect((0.5, 1), None, (0.5, 1), (0, -96), (580, 186)), 32, INK, "UpperLeft"),
        row_button("ContinueButton", "CONTINUE", 24, "ObjectiveContinue"),
    ], active=True, backdrop=DIM, top=110)
    pause = card("PausePanel", "PAUSED", INK, (600, 440), [
        row_button("ResumeButton", "RESUME", 216, "ResumeGame"),
        row_button("RestartButton", "RESTART", 120, "LevelRestart", STEEL),
        row_button("MenuButton", "MAIN MENU", 24, "GoToMainMenu", STEEL),
    ])
    complete = card("CompletePanel", "MISSION COMPLETE", AMBER, (600, 640), [
        # The figures below the frame's title band, filling the card down to its buttons.
        score_row("Bonus", "Mission bonus", -184),
        score_row("Kills", "Kill points", -236),
        score_row("Total", "Total", -294, AMBER),
        row_button("DoubleRewardButton", "DOUBLE REWARD  (watch video)", 216, "DoubleYourReward", RED),
        row_button("NextButton", "NEXT MISSION", 120, "NextLevel"),
        gm_button("RestartButton", "RESTART", rect((0.5, 0), None, (0, 0), (-256, 24), (250, SMALLEST_TARGET)),
                  "LevelRestart", STEEL, 30),
        gm_button("MenuButton", "MENU", rect((0.5, 0), None, (1, 0), (256, 24), (250, SMALLEST_TARGET)),
                  "GoToMainMenu", STEEL, 30),
    ])
    failed = card("FailedPanel", "MISSION FAILED", "#e0584e", (600, 360), [
        label("Hint", "You were taken down.", rect((0.5, 1), None, (0.5, 1), (0, -92), (520, 40)), 28, "#c9ccc0"),
        row_button("RestartButton", "RESTART", 120, "LevelRestart"),
        row_button("MenuButton", "MAIN MENU", 24, "GoToMainMenu", STEEL),
    ])
    loading_bar = link_fill(bar("Progress", rect((0.5, 0.5), None, (0.5, 0.5), (0, -10), (560, 30)), AMBER, 0, 1, STEEL),
                            "MissionPanels/LoadingPanel/Progress")
    loading = node("LoadingPanel", [cover(), image("#0b0e11", raycast=True)], [
        label("Title", "LOADING", rect((0.5, 0.5), None, (0.5, 0.5), (0, 60), (560, 70)), 50, INK, bold=True),
        loading_bar,
        label("Percent", "0 %", rect((0.5, 0.5), None, (0.5, 0.5), (0, -64), (300, 50)), 34, AMBER, bold=True),
    ], active=False)
    return readable(canvas("MissionPanels", 20, [objective, pause, complete, failed, loading]))


# ---------------------------------------------------------------- levels


def box(name, pos, size, color, rot=(0, 0, 0)):
    return {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(size),
            "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                           {"type": "MeshRenderer", "mesh": "Box", "material": {"color": color}}]}


def marker(name, pos, yaw=0):
    return {"name": name, "position": list(pos), "rotation": [0, yaw, 0]}


def group(name, children):
    return {"name": name, "children": children}


def stand_in_level(n, record, night):
    """A plain yard for mission n: size, cover and enemies grow with the mission number."""
    rnd = random.Random(n * 7919 + (1 if night else 0))
    half = 18 + n * 1.5 + (25 if record["sniperMode"] else 0)
    ground = "#3d4a33" if not night else "#1f2622"
    wall = "#7d7466" if not night else "#3f3b36"
    crate = "#8a6a3e" if not night else "#4e3e28"
    parts = [box("Ground", (0, -0.5, 0), (2 * half, 1, 2 * half), ground)]
    for name, pos, size in (("Wall North", (0, 1.5, half), (2 * half, 3, 1)),
                            ("Wall South", (0, 1.5, -half), (2 * half, 3, 1)),
                            ("Wall East", (half, 1.5, 0), (1, 3, 2 * half)),
                            ("Wall West", (-half, 1.5, 0), (1, 3, 2 * half))):
        parts.append(box(name, pos, size, wall))
    for i in range(4 + n):
        x, z = rnd.uniform(-half + 4, half - 4), rnd.uniform(-half + 8, half - 4)
        w, h, d = rnd.choice([(2, 1.2, 2), (4, 1.1, 1), (1.5, 2.5, 1.5), (6, 3, 2)])
        parts.append(box("Cover %d" % (i + 1), (x, h / 2, z), (w, h, d), crate, (0, rnd.choice([0, 15, 30, 90]), 0)))
    enemies = 0 if record["noWeapons"] else 2 + n // 2
    spawns = [marker("Spawn %d" % (i + 1), (rnd.uniform(-half + 3, half - 3), 0, rnd.uniform(0, half - 3)), 180)
              for i in range(enemies)]
    pickups = group("PickUp", [
        group("Health", [marker("Health 1", (-half + 3, 0, -half + 6))] if n % 2 == 0 or record["lowHealth"] else []),
        group("Gun", [marker("M4 1", (2, 0, -half + 7))] if record["noWeapons"] else []),
        group("Ammo", [marker("Ammo 1", (half - 3, 0, -half + 6))]),
        group("Grenade", [marker("Grenades 1", (0, 0, 0))] if record["grenadeMode"] or n % 3 == 0 else []),
    ])
    objects = group("Objects", [
        group("Mine", [marker("Mine %d" % (i + 1), (rnd.uniform(-half + 4, half - 4), 0, rnd.uniform(0, half - 6)))
                       for i in range(n // 6)]),
        group("ExplosiveBarrel", [marker("Barrel %d" % (i + 1), (rnd.uniform(-half + 4, half - 4), 0,
                                                                 rnd.uniform(-4, half - 4)))
                                  for i in range(1 + n // 5)]),
    ])
    children = [group("Geometry", parts), group("Enemies", spawns), group("MaleSoldierNPC_Walk", []),
                marker("Player", (0, 0, -half + 3)), pickups, objects]
    if record["escapeMode"]:
        children.append(marker("DestinationPoint", (rnd.uniform(-half / 2, half / 2), 0, half - 3)))
    return {"name": "Level%02d" % n, "children": children}


def level(n, record, night):
    name = "levels/%s%02d" % ("Night" if night else "Day", n)
    if has_template(name):
        # Placed hidden: the mission set-up shows one, and the others are never built.
        return {"template": name, "name": "Level%02d" % n, "active": False}
    return stand_in_level(n, record, night)


def enemy_templates():
    folder = os.path.join(TEMPLATES, "enemies")
    found = sorted(f[:-5] for f in os.listdir(folder) if f.endswith(".json")) if os.path.isdir(folder) else []
    names = ["enemies/" + f for f in found]
    if not names:
        names = ["shooter/Soldier", "shooter/SoldierHeavy", "shooter/SoldierSniper"]
    while len(names) < 6:
        names = names + names
    return names


def prop(preferred, fallback):
    for name in preferred:
        if has_template(name):
            return name
    return fallback


# ---------------------------------------------------------------- the scene


def environment(night):
    name = "environment/Night" if night else "environment/Day"
    if has_template(name):
        return [{"template": name, "name": "Environment"}]
    if night:
        return [
            {"name": "Lighting", "components": [{
                "type": "RenderSettings", "ambientLight": [0.24, 0.26, 0.36], "skyColor": [0.03, 0.04, 0.09],
                "fog": True, "fogColor": [0.05, 0.06, 0.1], "fogStartDistance": 12, "fogEndDistance": 70}]},
            {"name": "Moon", "rotation": [38, 150, 0],
             "components": [{"type": "Light", "color": [0.55, 0.62, 0.85], "intensity": 0.55}]},
        ]
    return [
        {"name": "Lighting", "components": [{
            "type": "RenderSettings", "ambientLight": [0.42, 0.44, 0.48], "skyColor": [0.56, 0.74, 0.93],
            "fog": True, "fogColor": [0.72, 0.8, 0.88], "fogStartDistance": 40, "fogEndDistance": 160}]},
        {"name": "Sun", "rotation": [52, -35, 0],
         "components": [{"type": "Light", "color": [1, 0.96, 0.86], "intensity": 1.05}]},
    ]


def game_manager():
    hud_path = "GamePlayUI"
    panels_path = "MissionPanels"
    weapons = "Player/FPS Weapons"
    return {"name": "GameManager", "components": [{
        "type": "GameManager",
        "player": "Player",
        "sniper": weapons + "/Sniper",
        "m4": weapons + "/M4",
        "mp5": weapons + "/MP5",
        "shootGun": weapons + "/Shotgun",
        "ak47": weapons + "/AK47",
        "grenade": weapons + "/Grenade",
        "gameUi": hud_path,
        "gunSwitchButton": hud_path + "/TouchControls/SwitchWeaponButton",
        "grenadeText": hud_path + "/Grenades/Count",
        "levelObjective": panels_path + "/ObjectivePanel",
        "levelCompleteScreen": panels_path + "/CompletePanel",
        "levelFaildScreen": panels_path + "/FailedPanel",
        "pauseScreen": panels_path + "/PausePanel",
        "loadingScreen": panels_path + "/LoadingPanel",
        "slider": panels_path + "/LoadingPanel/Progress",
        "progressText": panels_path + "/LoadingPanel/Percent",
        "allLevels": "Levels",
        "enemyRefrance": enemy_templates(),
        "healthRefrance": prop(["props/Pickup_Health"], "shooter/Pickup_Health"),
        "ammoRefrance": prop(["props/Pickup_Ammo"], "shooter/Pickup_Ammo"),
        "grenadeRefrance": prop(["props/Pickup_Grenade"], "shooter/Pickup_Grenade"),
        "m4Refrance": prop(["props/Pickup_M4"], "shooter/Pickup_M4"),
        "minefrance": prop(["props/Mine"], "shooter/Mine"),
        "explosiveBarrelRefrance": prop(["props/ExplosiveBarrel"], "shooter/ExplosiveBarrel"),
        "destinationPointRefrance": prop(["props/DestinationPoint", "props/EscapeGoal"], None),
        "levelEnemyCountText": hud_path + "/EnemyCounter/Count",
        "bulletsAmmoCountText": hud_path + "/Ammo/Reserve",
        "bulletsLeftCountText": hud_path + "/Ammo/Clip",
        "levelDescriptionText": panels_path + "/ObjectivePanel/Card/Description",
        "joystick": hud_path + "/TouchControls/Joystick",
        "fireButton": hud_path + "/TouchControls/FireButton",
        "cam": "Player/FPS Player/Main Camera",
        "camWeapon": "Player/FPS Player/Main Camera/Weapon Camera",
        "healthPackButton": hud_path + "/HealthPackButton",
        "enemyKillBounesText": panels_path + "/CompletePanel/Card/Kills/Value",
        "levelBounesText": panels_path + "/CompletePanel/Card/Bonus/Value",
        "totleScoreText": panels_path + "/CompletePanel/Card/Total/Value",
        "doubleRewardButton": panels_path + "/CompletePanel/Card/DoubleRewardButton",
    }]}


# Each gun of the player rig raises its own shot ("FireM4"); every shot, hit, step and shout has a clip.
GUN_SHOTS = {"FireShotgun": "gunshot_shotgun", "FireMP5": "gunshot_mp5", "FireAK47": "gunshot_ak47",
             "FireM4": "gunshot_m4", "FireSniper": "gunshot_sniper"}


def sounds():
    def clip(name):
        return "audio/%s.wav" % name
    return {
        "type": "ShooterSounds", "fire": clip("gunshot_ak47"), "enemyFire": clip("enemy_shot"),
        "reload": clip("reload"), "empty": clip("empty_click"), "explosion": clip("explosion"),
        "playerHurt": clip("player_hurt"), "playerDeath": clip("player_death"),
        "enemyDeath": clip("enemy_death"), "pickup": clip("pickup"), "throwGrenade": clip("throw"),
        "hitConfirm": clip("hit_confirm"), "headShot": clip("head_shot"), "switchWeapon": clip("weapon_switch"),
        "enemyAlert": clip("enemy_alert"), "enemyLost": clip("enemy_lost"),
        "footsteps": [clip("footstep_%d" % i) for i in range(1, 5)],
        "weaponFire": [{"sound": s, "clip": clip(c)} for s, c in GUN_SHOTS.items()]}


def scene(night):
    records = catalogue()
    if len(records) != MISSIONS:
        sys.exit("the catalogue holds %d missions, the scenes %d" % (len(records), MISSIONS))
    # The run's singletons come from the splash scene; copies here let a game scene also be played on
    # its own, and discard themselves when the splash scene's exist.
    singletons = [t for t in ("AudioController", "AdvertisementManager", "GameAnalyticsWithFirebase")
                  if has_template(t)]
    objects = [{"template": t} for t in singletons] + [{"template": "GameData"}, game_manager(),
               {"name": "HitAnalyser", "components": [{
                   "type": "HitAnalyser", "Obj": "GamePlayUI/HitPanel",
                   "hitPointName": "GamePlayUI/HitPanel/HitPointName",
                   "scoreValue": "GamePlayUI/HitPanel/ScoreValue"}]}]
    objects += environment(night)
    objects.append({"name": "Sounds", "components": [sounds()]})
    objects.append({"name": "Player", "template": "shooter/PlayerRig",
                    "overrides": [{"path": "FPS Player", "type": "FpsPlayer", "autoFire": True},
                                  # Walk-over pickups: messages to what the player touches, and
                                  # auto-fire from a spawned M4 pickup.
                                  {"path": "FPS Player", "type": "PickUpItems", "add": True}]})
    # The shown level's corners, wall feet and the ground under trucks darken (baked when first drawn).
    objects.append({"name": "Levels", "components": [{"type": "AmbientOcclusion"}],
                    "children": [level(n + 1, r, night) for n, r in enumerate(records)]})
    # Plays the mission by itself under --autoplay (and does nothing without it).
    objects.append({"name": "AutoPilot", "components": [{"type": "AutoPilot"}]})
    objects.append(hud())
    objects.append(panels())
    return {"objects": objects}


GENERATED = "written by python3 tools/gamescenes/make_game_scenes.py; do not edit"


def outputs():
    out = {}
    for night, name in ((False, "GamePlay"), (True, "GamePlayNight")):
        path = os.path.join(ROOT, "scenes", name + ".json")
        out[path] = json.dumps({"_generated": GENERATED, **scene(night)}, indent=1) + "\n"
    return out


if __name__ == "__main__":
    sys.exit(generator.run(sys.argv[1:], outputs, "python3 tools/gamescenes/make_game_scenes.py"))
