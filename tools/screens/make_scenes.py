#!/usr/bin/env python3
"""Writes the front end's scene files, scenes/Splash.json and scenes/Menu.json.

The screens are laid out here, in reference units of a 1280 x 720 canvas that scales with the
screen's geometric mean, so a portrait screen is 720 units wide and 1280 tall. Every screen keeps
its content inside a 720-unit-wide column, or anchors it to the screen's edges, so the same layout
fits both orientations. Recurring pieces are templates under scenes/templates/ui/ placed with
overrides. Run it after changing a layout and commit both outputs:

    tools/screens/make_scenes.py            # writes the scene files
    tools/screens/make_scenes.py --check    # fails when a committed file differs from its output
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "gamescenes"))
import generator  # noqa: E402
import make_game_scenes  # noqa: E402  (the touch controls as a mission places them)

ROOT = pathlib.Path(__file__).resolve().parents[2]

GOLD = [0.98, 0.78, 0.3, 1]
WHITE = [1, 1, 1, 1]
PALE = [0.9, 0.92, 0.94, 1]
INK = [0.12, 0.09, 0.05, 1]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor),
         "anchorMax": list(anchor_max if anchor_max is not None else anchor), "sizeDelta": list(size)}
    if tuple(pos) != (0, 0):
        r["anchoredPosition"] = list(pos)
    if tuple(pivot) != (0.5, 0.5):
        r["pivot"] = list(pivot)
    return r


def portrait(pos, size, anchor=(0.5, 0.5)):
    """Where a rectangle goes while the screen is taller than wide (PortraitLayout)."""
    return {"type": "PortraitLayout", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def upright(o, pos, size, anchor=(0.5, 0.5)):
    """The object or template copy `o` with a portrait placement as well."""
    o.setdefault("components", []).append(portrait(pos, size, anchor))
    return o


def stretch(inset=(0, 0)):
    return rect((0, 0), size=(-inset[0], -inset[1]), anchor_max=(1, 1))


def cover():
    """A full-screen backdrop: over the whole screen, the notch's strip included; what it holds keeps to
    the safe area."""
    return stretch() | {"coverScreen": True}


def text(content, size=30, color=WHITE, align="MiddleCenter", bold=True, min_size=12):
    return {"type": "Text", "text": content,
            "font": "LiberationSans-Bold" if bold else "LiberationSans-Regular", "bold": bold,
            "color": list(color), "alignment": align, "resizeTextForBestFit": True,
            "resizeTextMinSize": min_size, "resizeTextMaxSize": size, "wrap": True, "raycastTarget": False}


def image(color=WHITE, sprite=None, raycast=True, **extra):
    c = {"type": "Image", "color": list(color), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def obj(name, *components, children=(), active=True, tag=None):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    return o


def label(name, rect_, content, size=30, color=WHITE, align="MiddleCenter", bold=True):
    return obj(name, rect_, text(content, size, color, align, bold))


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def menu_call(method, arg=None):
    return call("Menu", "Menu", method, arg)


def button(name, rect_, caption, calls, style="Primary", size=32, active=True):
    b = {"template": "ui/Button" + style, "name": name,
         "overrides": [rect_, {"path": "Label", "type": "Text", "text": caption, "resizeTextMaxSize": size},
                       {"type": "Button", "onClick": calls}]}
    if not active:
        b["active"] = False
    return b


def dialog(name, title, body, buttons, size=(640, 420), active=False):
    return {"template": "ui/Dialog", "name": name, "active": active,
            "overrides": [{"path": "Window", **rect(size=size)},
                          {"path": "Window/Title", "type": "Text", "text": title},
                          {"path": "Window/Body", "type": "Text", "text": body}],
            "children": buttons}


def page(name, title, children, active=False):
    return {"template": "ui/Page", "name": name, "active": active,
            "overrides": [{"path": "TitleBand/Title", "type": "Text", "text": title}], "children": children}


def canvas(children, order=0):
    return {"layer": 5} | obj("Canvas", {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": order},
               {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720],
                "matchWidthOrHeight": 0.5},
               {"type": "GraphicRaycaster"}, children=children)


def cash_panel(name, label_name):
    """The cash display with a coin and a plus button that opens the more-cash offer."""
    return obj(name, rect((0, 1), (16, -16), (250, 64), (0, 1)), image([0.05, 0.07, 0.08, 0.8]), children=[
        obj("Coin", rect((0, 0.5), (36, 0), (44, 44)), image(WHITE, "pictures/coin.png", False)),
        label(label_name, rect((0, 0), (66, 0), (-132, -8), (0, 0.5), (1, 1)), "0", 34, GOLD, "MiddleLeft"),
        button("MoreCash", rect((1, 0.5), (-34, 0), (56, 56)), "+", [menu_call("MoreCashScreen")], size=40),
    ])


# ---------------------------------------------------------------------------------------------
# Splash

def splash_scene():
    loading = {"type": "Loading", "waitForSecond": 2, "rectComponent": "Canvas/Background/Spinner",
               "imageComp": "Canvas/Background/Ring", "rotateSpeed": 200, "openSpeed": 0.005,
               "closeSpeed": 0.01, "splash": "Canvas/Splash", "background": "Canvas/Background",
               "GDPR": "Canvas/GDPR"}

    def loading_call(method):
        return [call("Loading", "Loading", method)]

    consent_body = ("We show adverts to keep the game free. With personalised ads our ad partners may use "
                    "data from your device to choose adverts for you. With standard ads they do not; "
                    "you still see adverts. Not now asks again at the next start. You can change your "
                    "answer in Settings.")
    gdpr = dialog("GDPR", "YOUR ADVERT CHOICE", consent_body, [
        button("Personal", rect(pos=(-210, -150), size=(200, 80)), "PERSONALISED", loading_call("Personal"), size=24),
        button("Random", rect(pos=(0, -150), size=(200, 80)), "STANDARD", loading_call("Random"),
               "Secondary", 24),
        button("Cancel", rect(pos=(210, -150), size=(200, 80)), "NOT NOW", loading_call("GDPR_Cancle"),
               "Secondary", 24),
    ], size=(700, 520))
    gdpr["overrides"].append({"path": "Window/Body", **rect((0, 0), (0, 40), (-70, -250), anchor_max=(1, 1))})
    # The titles behind would show above the dialog's window: they go while it asks.
    gdpr["overrides"].append({"type": "HideWhileShown", "add": True,
                              "others": ["Canvas/Splash/Title", "Canvas/Splash/Subtitle", "Canvas/Background/Title"]})

    splash = obj("Splash", cover(), image(WHITE, "pictures/splash.png", envelopeAspect=True), children=[
        label("Title", rect((0.5, 1), (0, -120), (700, 96)), "GRANITE SQUAD", 80, GOLD),
        label("Subtitle", rect((0.5, 1), (0, -196), (700, 48)), "A S S A U L T", 40, WHITE),
    ])
    background = obj("Background", cover(), image(WHITE, "pictures/backdrop.png", envelopeAspect=True), active=False, children=[
        label("Title", rect((0.5, 1), (0, -110), (700, 120)), "GRANITE SQUAD ASSAULT", 56, GOLD),
        obj("Ring", rect((0.5, 0), (0, 150), (120, 120)),
            image(GOLD, "builtin:ring", False, imageType=3, fillMethod=4, fillAmount=0)),
        obj("Spinner", rect((0.5, 0), (0, 150), (84, 84)),
            image(PALE, "builtin:ring", False, imageType=3, fillMethod=4, fillAmount=0.25)),
        label("Hint", rect((0.5, 0), (0, 60), (700, 40)), "Preparing your squad...", 26, PALE, bold=False),
    ])
    return {"objects": [
        {"template": "AudioController"},
        {"template": "GameData"},
        {"template": "AdvertisementManager"},
        {"template": "GameAnalyticsWithFirebase"},
        obj("Loading", loading),
        canvas([splash, background, gdpr]),
    ]}


# ---------------------------------------------------------------------------------------------
# Menu

def main_menu():
    side_w = 160
    ak47 = button("AK47Video", rect((0, 0.5), (16 + side_w / 2, 70), (side_w, 150)), "FREE AK-47",
                  [menu_call("ShowRewardedVideoAK47")], "Secondary", 26)
    ak47["overrides"].append({"path": "Label", **rect((0, 0), (0, 20), (-16, -50), anchor_max=(1, 1))})
    ak47["children"] = [
        obj("Counter", rect((0, 0), (0, 26), (-16, 40), anchor_max=(1, 0)), image([0.05, 0.07, 0.08, 0.7], raycast=False),
            children=[label("Videos", rect((0, 0), (8, 0), (-60, 0), (0, 0.5), (1, 1)), "VIDEOS", 20, PALE, "MiddleLeft"),
                      label("RewardedVideoText", rect((1, 0), (-8, 0), (48, 0), (1, 0.5), (1, 1)), "3", 26, GOLD,
                            "MiddleRight")])]
    unlock = button("UnlockMissionVideo", rect((0, 0.5), (16 + side_w / 2, -100), (side_w, 120)),
                    "UNLOCK MISSION", [menu_call("ShowRewardedVideoLevel")], "Secondary", 24)
    more_games = {"template": "promotion/MoreGamesPanel", "name": "MoreGames",
                  "overrides": [rect((1, 0.5), (-16 - side_w / 2, 70), (side_w, 150))]}
    promo = button("CrossPromotion", rect((1, 0.5), (-16 - side_w / 2, -100), (side_w, 120)), "HOT NEW GAME",
                   [menu_call("ShowCrossPermotionAd")], "Secondary", 24)
    links = [("Twitter", "TWITTER", "shareOnTwitter"), ("Facebook", "FACEBOOK", "shareOnFacebook"),
             ("RateUs", "RATE US", "RateUs"), ("MoreGame", "ALL GAMES", "MoreGame")]
    # Upright the row narrows to the width of a phone held so, clear above the banner at the foot.
    bottom = [upright(button(n, rect((0.5, 0), (-255 + 170 * i, 136), (160, 64)), c, [menu_call(m)], "Secondary", 22),
                      (-234 + 156 * i, 172), (148, 66), (0.5, 0))
              for i, (n, c, m) in enumerate(links)]
    # Held upright the menu is a column: title, the two main buttons larger, the four offers in a
    # two-by-two grid under them, the links at the foot.
    upright(ak47, (-160, -200), (300, 150))
    upright(more_games, (160, -200), (300, 150))
    upright(unlock, (-160, -370), (300, 120))
    upright(promo, (160, -370), (300, 120))
    return obj("MainMenu", cover(), image(WHITE, "pictures/backdrop.png", envelopeAspect=True), children=[
        obj("TopBar", rect((0, 1), (0, -48), (0, 96), anchor_max=(1, 1)), image([0.04, 0.05, 0.06, 0.55], raycast=False),
            children=[cash_panel("Cash", "CashText"),
                      button("Settings", rect((1, 1), (-236, -48), (170, 64)), "SETTINGS",
                             [menu_call("SettingScreen")], "Secondary", 24),
                      button("Quit", rect((1, 1), (-76, -48), (120, 64)), "QUIT", [menu_call("ExitScreen")],
                             "Secondary", 24)]),
        upright(label("Title", rect((0.5, 1), (0, -150), (700, 84)), "GRANITE SQUAD", 72, GOLD),
                (0, -190), (700, 96), (0.5, 1)),
        upright(label("Subtitle", rect((0.5, 1), (0, -214), (700, 44)), "A S S A U L T", 36, WHITE),
                (0, -262), (700, 48), (0.5, 1)),
        upright(button("Play", rect(pos=(0, 20), size=(340, 104)), "PLAY", [menu_call("MissionScreen")], size=52),
                (0, 150), (460, 130)),
        upright(button("Store", rect(pos=(0, -92), size=(340, 84)), "ARMORY", [menu_call("WeaponScreen")], size=36),
                (0, 8), (460, 100)),
        ak47, unlock, more_games, promo, *bottom,
    ])


def exit_screen():
    return dialog("ExitScreen", "LEAVE THE BATTLEFIELD?", "Your progress and cash are saved.", [
        button("Yes", rect(pos=(-130, -130), size=(220, 84)), "QUIT", [menu_call("Yes")], "Secondary"),
        button("No", rect(pos=(130, -130), size=(220, 84)), "STAY", [menu_call("No")]),
    ])


def settings_screen():
    setting = {"type": "Setting", "soundOnButton": "Canvas/SettingScreen/Sound/On",
               "soundOffButton": "Canvas/SettingScreen/Sound/Off",
               "soundStateText": "Canvas/SettingScreen/Sound/Caption"}
    options = {"type": "GameOptions",
               "personalAdsButton": "Canvas/SettingScreen/Ads/Personal",
               "standardAdsButton": "Canvas/SettingScreen/Ads/Standard",
               "sensitivitySlider": "Canvas/SettingScreen/Look/Slider",
               "sensitivityText": "Canvas/SettingScreen/Look/Value",
               "fps30Button": "Canvas/SettingScreen/Fps/Fps30",
               "fps60Button": "Canvas/SettingScreen/Fps/Fps60",
               "qualityLowButton": "Canvas/SettingScreen/Quality/Low",
               "qualityMediumButton": "Canvas/SettingScreen/Quality/Medium",
               "qualityHighButton": "Canvas/SettingScreen/Quality/High",
               "qualityAutoButton": "Canvas/SettingScreen/Quality/Auto",
               "aimAssistOnButton": "Canvas/SettingScreen/TouchLayoutScreen/Panel/AimAssistOn",
               "aimAssistOffButton": "Canvas/SettingScreen/TouchLayoutScreen/Panel/AimAssistOff"}

    # Two columns side by side when wide, one column when the screen is held upright (as wide as a
    # tall phone's 650 units allow). The caption ends short of the controls beside it, so a larger
    # text size shrinks it to fit rather than running it under them.
    def row(name, y, caption, controls, x=-320, upright_y=0):
        return upright(obj(name, rect(pos=(x, y), size=(620, 96)), image([0.05, 0.07, 0.08, 0.75], raycast=False),
                           children=[label("Caption", rect((0, 0.5), (20, 0), (205, 80), (0, 0.5)), caption, 28,
                                           PALE, "MiddleLeft"), *controls]), (0, upright_y), (620, 88))

    def controls_call(method):
        return [call("Canvas/SettingScreen", "ControlOptions", method)]

    def options_call(method):
        return [call("Canvas/SettingScreen", "GameOptions", method)]

    controls = {"type": "ControlOptions",
                "invertOnButton": "Canvas/SettingScreen/Invert/On",
                "invertOffButton": "Canvas/SettingScreen/Invert/Off",
                "actionText": "Canvas/SettingScreen/Keys/Action/Label",
                "keyText": "Canvas/SettingScreen/Keys/Key/Label",
                "textSmallButton": "Canvas/SettingScreen/TextSize/Small",
                "textMediumButton": "Canvas/SettingScreen/TextSize/Medium",
                "textLargeButton": "Canvas/SettingScreen/TextSize/Large",
                "soundCuesOnButton": "Canvas/SettingScreen/Cues/On",
                "soundCuesOffButton": "Canvas/SettingScreen/Cues/Off"}

    def sound_call(method):
        return [call("Canvas/SettingScreen", "Setting", method)]

    t = "Canvas/SettingScreen/TouchLayoutScreen"
    editor = {"type": "TouchLayoutEditor", "screen": t, "surface": t,
              "sizeSlider": t + "/Panel/Size/Bar", "opacitySlider": t + "/Panel/Opacity/Bar",
              "selectedText": t + "/Panel/Selected", "floatingButton": t + "/Panel/Floating",
              "fixedButton": t + "/Panel/Fixed"}

    slider = obj("Slider", rect((1, 0.5), (-236, 0), (300, 48)), {
        "type": "Slider", "minValue": 0.2, "maxValue": 3, "value": 1,
        "fillRect": "Canvas/SettingScreen/Look/Slider/Fill", "handleRect": "Canvas/SettingScreen/Look/Slider/Handle",
        "onValueChanged": options_call("SensitivityChanged")}, children=[
        obj("Track", rect((0, 0.35), size=(0, 0), anchor_max=(1, 0.65)), image([0.2, 0.23, 0.26, 1])),
        obj("Fill", rect((0, 0.35), size=(0, 0), anchor_max=(0.3, 0.65)), image(GOLD, raycast=False)),
        obj("Handle", rect((0.3, 0), size=(30, 0), anchor_max=(0.3, 1)), image(WHITE, raycast=False)),
    ])
    def choice(name, x, caption, calls, size=32, width=150):
        # Greyed while its choice is in force; the lit bar under it says it is the one chosen.
        b = button(name, rect((1, 0.5), (x, 0), (width, 72)), caption, calls, size=size)
        path = "Canvas/SettingScreen/%s/" + name + "/InForce"
        b["children"] = [obj("InForce", rect((0, 0), (0, -7), (-20, 6), anchor_max=(1, 0)), image(GOLD, raycast=False),
                             active=False)]
        b["overrides"].append({"type": "InForceMark", "add": True, "mark": path})
        return b

    def row_of(row_name, *buttons):
        for b in buttons:
            b["overrides"][-1]["mark"] = b["overrides"][-1]["mark"] % row_name
        return list(buttons)

    return page("SettingScreen", "SETTINGS", [
        row("Sound", 200, "SOUND", upright_y=455, controls=row_of("Sound",
            choice("On", -270, "ON", sound_call("SoundOnButtonClicked")),
            choice("Off", -100, "OFF", sound_call("SoundOffButtonClicked")))),
        row("Ads", 94, "ADVERTS", upright_y=363, controls=row_of("Ads",
            choice("Personal", -270, "PERSONAL", options_call("ChoosePersonalAds"), 22),
            choice("Standard", -100, "STANDARD", options_call("ChooseStandardAds"), 22))),
        row("Look", -12, "LOOK SPEED", upright_y=271,
            controls=[slider, label("Value", rect((1, 0.5), (-46, 0), (70, 60)), "1.0", 28, GOLD)]),
        row("Fps", -118, "FRAME RATE", upright_y=179, controls=row_of("Fps",
            choice("Fps30", -270, "30 FPS", options_call("ChooseFrameRate30"), 26),
            choice("Fps60", -100, "60 FPS", options_call("ChooseFrameRate60"), 26))),
        row("Quality", -224, "QUALITY", upright_y=-281, controls=row_of("Quality",
            choice("Low", -372, "LOW", options_call("ChooseQualityLow"), 19, 104),
            choice("Medium", -266, "MEDIUM", options_call("ChooseQualityMedium"), 19, 104),
            choice("High", -160, "HIGH", options_call("ChooseQualityHigh"), 19, 104),
            choice("Auto", -54, "AUTO", options_call("ChooseQualityAuto"), 19, 104))),
        row("Invert", 200, "INVERT LOOK", x=320, upright_y=87, controls=row_of("Invert",
            choice("On", -270, "ON", controls_call("InvertLookOn")),
            choice("Off", -100, "OFF", controls_call("InvertLookOff")))),
        row("Keys", 94, "KEYS", x=320, upright_y=-5, controls=[
            button("Action", rect((1, 0.5), (-270, 0), (150, 72)), "FORWARD", controls_call("NextAction"),
                   "Secondary", 20),
            button("Key", rect((1, 0.5), (-100, 0), (150, 72)), "", controls_call("RemapKey"), size=24)]),
        row("TextSize", -12, "TEXT SIZE", x=320, upright_y=-97, controls=row_of("TextSize",
            choice("Small", -305, "SMALL", controls_call("TextSizeSmall"), 18, 110),
            choice("Medium", -185, "MEDIUM", controls_call("TextSizeMedium"), 18, 110),
            choice("Large", -65, "LARGE", controls_call("TextSizeLarge"), 18, 110))),
        row("Cues", -118, "SOUND CUES", x=320, upright_y=-189, controls=row_of("Cues",
            choice("On", -270, "ON", controls_call("SoundCuesOn")),
            choice("Off", -100, "OFF", controls_call("SoundCuesOff")))),
        upright(button("Back", rect(pos=(500, -224), size=(220, 80)), "BACK", [menu_call("Back")], "Secondary"),
                (165, -385), (260, 80)),
        upright(button("TouchLayout", rect(pos=(200, -224), size=(300, 80)), "TOUCH LAYOUT",
                       [call("Canvas/SettingScreen", "TouchLayoutEditor", "OpenTouchLayout")], size=28),
                (-135, -385), (300, 80)),
        touch_layout_screen(),
    ]) | {"components": [setting, options, controls, editor]}


def touch_layout_screen():
    """The layout editor: the touch controls over the whole screen, and a panel at the top, clear of
    them in either orientation, that sizes and fades the control last picked up."""
    s = "Canvas/SettingScreen/TouchLayoutScreen/"

    def editor_call(method):
        return [call("Canvas/SettingScreen", "TouchLayoutEditor", method)]

    def options_call(method):
        return [call("Canvas/SettingScreen", "GameOptions", method)]

    def slider(name, x, caption, low, high, method):
        path = s + "Panel/" + name
        return obj(name, rect((0.5, 1), (x, -118), (250, 60)), children=[
            label("Caption", rect((0.5, 1), (0, 2), (250, 26), (0.5, 0)), caption, 22, PALE),
            obj("Bar", rect((0, 0), size=(0, 0), anchor_max=(1, 1)), {
                "type": "Slider", "minValue": low, "maxValue": high, "value": 1, "fillRect": path + "/Bar/Fill",
                "handleRect": path + "/Bar/Handle", "onValueChanged": editor_call(method)}, children=[
                obj("Track", rect((0, 0.35), size=(0, 0), anchor_max=(1, 0.65)), image([0.2, 0.23, 0.26, 1])),
                obj("Fill", rect((0, 0.35), size=(0, 0), anchor_max=(0.5, 0.65)), image(GOLD, raycast=False)),
                obj("Handle", rect((0.5, 0), size=(36, 0), anchor_max=(0.5, 1)), image(WHITE, raycast=False))])])

    panel = upright(obj("Panel", rect((0.5, 1), (0, -10), (600, 390), (0.5, 1)), image([0.05, 0.07, 0.08, 0.85]),
                        children=[
        label("Title", rect((0.5, 1), (0, -8), (560, 40), (0.5, 1)), "DRAG A CONTROL TO MOVE IT", 26, GOLD),
        label("Selected", rect((0.5, 1), (0, -50), (200, 30), (0.5, 1)), "", 24, GOLD),
        slider("Size", -140, "SIZE", 0.6, 1.8, "SizeChanged"),
        slider("Opacity", 140, "OPACITY", 0.2, 1, "OpacityChanged"),
        label("StickCaption", rect((0, 0), (14, 104), (86, 80), (0, 0)), "STICK", 22, PALE, "MiddleLeft"),
        button("Floating", rect((0, 0), (100, 104), (112, 80), (0, 0)), "FLOAT", editor_call("JoystickFloating"),
               size=22),
        button("Fixed", rect((0, 0), (218, 104), (112, 80), (0, 0)), "FIXED", editor_call("JoystickFixed"), size=22),
        # Aim assist helps only a thumb on these controls, so it is chosen here with them.
        label("AimCaption", rect((0, 0), (14, 14), (196, 80), (0, 0)), "AIM ASSIST", 22, PALE, "MiddleLeft"),
        button("AimAssistOn", rect((0, 0), (218, 14), (112, 80), (0, 0)), "ON", options_call("AimAssistOn"), size=22),
        button("AimAssistOff", rect((0, 0), (336, 14), (112, 80), (0, 0)), "OFF", options_call("AimAssistOff"),
               size=22),
        button("Reset", rect((1, 0), (-14, 104), (122, 80), (1, 0)), "RESET", editor_call("ResetLayout"),
               "Secondary", 22),
        button("Done", rect((1, 0), (-14, 14), (122, 80), (1, 0)), "DONE", editor_call("CloseTouchLayout"), size=24),
    ]), (0, -140), (600, 390), (0.5, 1))
    return obj("TouchLayoutScreen", cover(), image([0.16, 0.19, 0.15, 1]), active=False, children=[
        panel, make_game_scenes.layout_editor_controls()])


def mission_screen():
    def card(n, scene, title, subtitle, x):
        day = n == 1
        calls = [menu_call("MissionSelect", scene), call("Canvas/MissionScreen", "MissionSprites", "UpdateMissionFrame", scene)]
        b = {"name": "Card%d" % n, "components": [rect(pos=(x, 30), size=(320, 330)), image([0.05, 0.07, 0.08, 0.85]),
                                                {"type": "Button", "onClick": calls}],
             "children": [
                 obj("Normal", rect((0, 0), (0, 36), (-20, -92), anchor_max=(1, 1)),
                     image([0.62, 0.62, 0.62, 1], "pictures/card_%s.png" % ("day" if day else "night"), False)),
                 obj("Selected", rect((0, 0), (0, 36), (-8, -80), anchor_max=(1, 1)),
                     image(GOLD, raycast=False), children=[
                         obj("Picture", stretch((12, 12)),
                             image(WHITE, "pictures/card_%s.png" % ("day" if day else "night"), False))]),
                 label("Name", rect((0, 0), (0, 48), (-20, 50), anchor_max=(1, 0)), title, 34, GOLD),
                 label("About", rect((0, 0), (0, 18), (-20, 28), anchor_max=(1, 0)), subtitle, 20, PALE, bold=False),
             ]}
        return b
    sprites = {"type": "MissionSprites",
               "mission_01_normal": "Canvas/MissionScreen/Card1/Normal",
               "mission_01_Selacted": "Canvas/MissionScreen/Card1/Selected",
               "mission_02_normal": "Canvas/MissionScreen/Card2/Normal",
               "mission_02_Selacted": "Canvas/MissionScreen/Card2/Selected"}
    # Held upright the two campaigns stand one above the other, so the tall screen has no empty band.
    return page("MissionScreen", "CHOOSE A CAMPAIGN", [
        upright(card(1, "GamePlay", "DAY OPS", "20 missions in daylight", -170), (0, 215), (320, 330)),
        upright(card(2, "GamePlayNight", "NIGHT OPS", "20 missions after dark", 170), (0, -135), (320, 330)),
        upright(button("Back", rect(pos=(-170, -230), size=(240, 84)), "BACK", [menu_call("Back")], "Secondary"),
                (-170, -375), (240, 84)),
        upright(button("Play", rect(pos=(110, -230), size=(300, 84)), "MISSIONS", [menu_call("PlayGame")]),
                (110, -375), (300, 84)),
    ]) | {"components": [sprites]}


def strip_end(name, title, line, lead=True):
    """A panel that fills the strip before the first card or after the last (MissionStripEnds places and
    sizes it); its words keep to the side next to the cards, which is the side always in view."""
    side = 1 if lead else 0
    align = "MiddleRight" if lead else "MiddleLeft"
    inset = -24 if lead else 24
    return obj(name, rect(size=(300, 180), pivot=(1, 0.5)), image([0.05, 0.07, 0.08, 0.85], raycast=False), children=[
        obj("Edge", rect((side, 0), (0, 0), (4, -24), anchor_max=(side, 1), pivot=(side, 0.5)),
            image(GOLD, raycast=False)),
        label("Title", rect((side, 0.5), (inset, 24), (280, 48), (side, 0.5)), title, 34, GOLD, align),
        label("Line", rect((side, 0.5), (inset, -26), (280, 36), (side, 0.5)), line, 24, PALE, align, bold=False)])


def level_screen(count=20):
    step = 200
    buttons = []
    for i in range(count):
        n = "%02d" % (i + 1)
        buttons.append({"template": "ui/LevelButton", "name": n, "overrides": [
            rect((0, 0.5), (100 + step * i, 0), (180, 180)),
            {"type": "Button", "onClick": [menu_call("LevelSelect")]},
            {"path": "Picture/Number", "type": "Text", "text": n},
            {"path": "Picture", "type": "Image", "sprite": "pictures/mission_day_%s.png" % n}]})
    images = ["Canvas/LevelScreen/Missions/Content/%02d/Picture" % (i + 1) for i in range(count)]
    sprites = {"type": "LevelSprites", "Level_Images": images,
               "GamePlay": ["pictures/mission_day_%02d.png" % (i + 1) for i in range(count)],
               "GamePlayNight": ["pictures/mission_night_%02d.png" % (i + 1) for i in range(count)]}
    scroll = obj("Missions", rect((0, 0.5), (0, 120), (0, 220), anchor_max=(1, 0.5)),
                 image([0.04, 0.05, 0.06, 0.6]),
                 {"type": "ScrollRect", "content": "Canvas/LevelScreen/Missions/Content", "horizontal": True,
                  "vertical": False, "clamped": True},
                 {"type": "RectMask2D"},
                 {"type": "ScrollRectFocus", "scrollRect": "Canvas/LevelScreen/Missions",
                  "contentPanel": "Canvas/LevelScreen/Missions/Content"},
                 children=[obj("Content", rect((0.5, 0.5), (0, 0), (step * count, 200), (0, 0.5)), children=buttons),
                           strip_end("Lead", "CAMPAIGN", "0 / %d COMPLETE" % count),
                           strip_end("Trail", "FINAL MISSION", "More operations soon", lead=False)])
    ends = {"type": "MissionStripEnds", "viewport": "Canvas/LevelScreen/Missions",
            "content": "Canvas/LevelScreen/Missions/Content", "lead": "Canvas/LevelScreen/Missions/Lead",
            "trail": "Canvas/LevelScreen/Missions/Trail", "progressText": "Canvas/LevelScreen/Missions/Lead/Line"}
    scroll["components"].append(ends)
    objective = obj("Objective", rect(pos=(0, -90), size=(700, 150)), image([0.05, 0.07, 0.08, 0.85], raycast=False),
                    children=[label("Heading", rect((0, 1), (20, -24), (300, 36), (0, 0.5)), "OBJECTIVE", 24, GOLD,
                                    "MiddleLeft"),
                              label("Text", rect((0, 0), (0, -18), (-40, -56), anchor_max=(1, 1)), "", 26, WHITE,
                                    "UpperLeft", bold=False)])
    # The answer to a tap on a locked mission: its own bubble, above the list so the mask does not cut it.
    bubble = obj("LockedHint", rect(size=(330, 56), pivot=(0.5, 0)), image([0.05, 0.07, 0.08, 0.95], raycast=False),
                 active=False, children=[
                     obj("Edge", rect((0, 1), (0, -2), (0, 4), anchor_max=(1, 1)), image(GOLD, raycast=False)),
                     label("Text", stretch((16, 8)), "Complete mission 01 first", 24, WHITE)])
    content = "Canvas/LevelScreen/Missions/Content"
    hint = {"type": "LockedMissionHint", "content": content, "bubble": "Canvas/LevelScreen/LockedHint",
            "bubbleText": "Canvas/LevelScreen/LockedHint/Text"}
    ticks = {"type": "CompletedMissionTicks", "content": content}
    # Held upright: the strip higher, a taller objective under it, the buttons lower.
    scroll["components"].append(portrait((0, 210), (0, 220), (0, 0.5)) | {"anchorMax": [1, 0.5]})
    upright(objective, (0, -30), (680, 250))
    return page("LevelScreen", "SELECT MISSION", [
        scroll, objective,
        upright(button("Back", rect(pos=(-170, -240), size=(240, 84)), "BACK", [menu_call("BackToMissionScreen")],
                       "Secondary"), (-170, -290), (240, 90)),
        upright(button("Start", rect(pos=(110, -240), size=(300, 84)), "START", [menu_call("StartGame")], size=40),
                (110, -290), (300, 90)),
        bubble,
    ]) | {"components": [sprites, hint, ticks]}


WEAPONS = [
    # slot, name, description, picture, price, damage, force
    (6, "M4 CARBINE", "Standard issue. Accurate, quick to reload, good at every range.", "m4", 400, 20, 12),
    (4, "MP5", "Compact and fast. Sprays close quarters clean.", "mp5", 1500, 14, 8),
    (3, "SHOTGUN", "Devastating up close. Slow to reload, useless far away.", "shotgun", 2500, 60, 40),
    (5, "AK-47", "Heavy hitter with a kick. Earn it with videos or buy it outright.", "ak47", 4000, 28, 18),
    (7, "SNIPER RIFLE", "One shot, one kill. Scope in and hold your breath.", "sniper", 6000, 90, 60),
]


def gun_figures():
    """Fire rate, magazine and range of each gun by slot, from the player rig the missions use."""
    rig = json.loads((ROOT / "scenes" / "templates" / "shooter" / "PlayerRig.json").read_text())
    found = {}

    def walk(o):
        for c in o.get("components", []):
            if c.get("type") == "Weapon" and "slot" in c:
                found[c["slot"]] = (c.get("fireRate", 8), c.get("clipSize", 30), c.get("range", 120))
        for child in o.get("children", []):
            walk(child)
    walk(rig)
    return found


def weapon_screen():
    figures = gun_figures()
    order = []
    for s, n, d, p, pr, dm, f in WEAPONS:
        rate, clip, reach = figures.get(s, (8, 30, 120))
        order.append({"index": s, "name": n, "weaponDetail": d, "sprite": "pictures/weapon_%s.png" % p, "price": pr,
                      "damage": dm, "force": f, "fireRate": rate, "magazine": clip, "range": reach})
    w = "Canvas/WeaponScreen/"
    system = {"type": "WeaponSystem", "name": w + "Name", "weaponDetail": w + "Detail",
              "sprite": w + "Picture", "price": w + "PriceTag/Price",
              "buyButton": w + "Buy", "upgradeButton": w + "Upgrade",
              "gunLevel": w + "Levels/Bars",
              "gunLevelActiveColor": [0.96, 0.62, 0.12, 1], "gunLevelDeactiveColor": [0.22, 0.25, 0.28, 1],
              "WeaponOrder": order,
              "buyLabel": w + "Buy/Label", "upgradeLabel": w + "Upgrade/Label", "levelLabel": w + "Levels/Caption",
              "ownedMark": w + "Owned", "damageText": w + "Figures/Damage/Value",
              "fireRateText": w + "Figures/FireRate/Value", "magazineText": w + "Figures/Magazine/Value",
              "rangeText": w + "Figures/Range/Value"}

    def store_call(method):
        return [call("Canvas/WeaponScreen", "WeaponSystem", method)]

    def figure(name, caption, i):
        return obj(name, rect((0, 0.5), (80 + 160 * i, 0), (150, 60)), image([0.05, 0.07, 0.08, 0.75], raycast=False),
                   children=[label("Caption", rect((0.5, 1), (0, -13), (140, 24)), caption, 15, PALE, bold=False),
                             label("Value", rect((0.5, 0), (0, 17), (140, 30)), "0", 24, GOLD)])

    bars = [obj("Bar%d" % (i + 1), rect((0, 0.5), (50 + 96 * i, 0), (84, 22)), image(GOLD, raycast=False))
            for i in range(3)]
    return page("WeaponScreen", "ARMORY", [
        obj("CashBar", rect((0, 1), (0, -144), (0, 96), anchor_max=(1, 1)), children=[cash_panel("Cash", "CashText")]),
        # Held upright the store stands taller: a larger picture, the words below it, the buttons
        # lower, so the screen has no empty bands above and below. A tall phone is narrower than 720
        # units (about 650 at 19.5 by 9), so upright everything keeps within 620 across.
        upright(obj("Stage", rect(pos=(0, 158), size=(520, 176)), image([0.5, 0.55, 0.58, 0.55], raycast=False)),
                (0, 250), (500, 230)),
        upright(obj("Picture", rect(pos=(0, 158), size=(480, 160)), image(WHITE, "pictures/weapon_m4.png", False,
                                                                            preserveAspect=True)),
                (0, 250), (470, 200)),
        upright(obj("Owned", rect(pos=(196, 228), size=(128, 36)), image(GOLD, raycast=False),
                    children=[label("Label", stretch((8, 4)), "OWNED", 22, INK)], active=False),
                (186, 347), (128, 36)),
        upright(button("Previous", rect(pos=(-310, 158), size=(72, 120)), "<", store_call("PreviousWeapon"),
                       "Secondary", 48), (-270, 250), (76, 130)),
        upright(button("Next", rect(pos=(310, 158), size=(72, 120)), ">", store_call("NextWeapon"), "Secondary", 48),
                (270, 250), (76, 130)),
        upright(label("Name", rect(pos=(0, 46), size=(640, 44)), "M4", 38, GOLD), (0, 90), (600, 48)),
        upright(label("Detail", rect(pos=(0, 6), size=(640, 36)), "", 22, PALE, bold=False), (0, 30), (600, 64)),
        upright(obj("Figures", rect(pos=(0, -46), size=(640, 52)), children=[
            figure("Damage", "DAMAGE", 0), figure("FireRate", "FIRE RATE", 1), figure("Magazine", "MAGAZINE", 2),
            figure("Range", "RANGE", 3)]), (-5, -50), (630, 52)),
        upright(obj("Levels", rect(pos=(0, -100), size=(460, 36)), children=[
            label("Caption", rect((0, 0.5), (0, 0), (150, 36), (0, 0.5)), "LEVEL 1 / 3", 22, PALE, "MiddleLeft"),
            obj("Bars", rect((0, 0.5), (160, 0), (300, 36), (0, 0.5)), children=bars)]), (0, -125), (460, 36)),
        # Upright: the price beside the button that spends it, BACK on a row of its own below.
        upright(button("Back", rect(pos=(-240, -172), size=(190, 80)), "BACK", [menu_call("Back")], "Secondary"),
                (0, -350), (260, 84)),
        upright(button("Buy", rect(pos=(30, -172), size=(300, 80)), "BUY", store_call("BuyWeapon"), size=32),
                (80, -240), (300, 84)),
        upright(button("Upgrade", rect(pos=(30, -172), size=(300, 80)), "UPGRADE", store_call("UpgradeWeapon"),
                       size=32), (80, -240), (300, 84)),
        # The price as the scene names it, beside the button that spends it.
        upright(obj("PriceTag", rect(pos=(270, -172), size=(150, 64)), image([0.05, 0.07, 0.08, 0.85], raycast=False),
                    children=[obj("Coin", rect((0, 0.5), (26, 0), (34, 34)), image(WHITE, "pictures/coin.png", False)),
                              label("Price", rect((0, 0), (22, 0), (-52, -6), anchor_max=(1, 1)), "0", 28, GOLD)]),
                (-170, -240), (160, 64)),
    ]) | {"components": [system]}


def loading_screen():
    # The bar and its percentage sit above the tallest banner (90 pixels, at most 90 units here).
    return obj("LoadingScreen", cover(), image(WHITE, "pictures/splash.png", envelopeAspect=True), active=False, children=[
        obj("Band", rect((0, 0), (0, 200), (0, 200), anchor_max=(1, 0)), image([0.03, 0.04, 0.05, 0.8], raycast=False)),
        label("Caption", rect((0.5, 0), (0, 262), (600, 50)), "DEPLOYING...", 36, GOLD),
        obj("Bar", rect((0.5, 0), (0, 204), (600, 30)),
            {"type": "Slider", "interactable": False, "fillRect": "Canvas/LoadingScreen/Bar/Fill",
             "handleRect": None},
            children=[obj("Track", stretch(), image([0.2, 0.23, 0.26, 1], raycast=False)),
                      obj("Fill", rect((0, 0), size=(0, 0), anchor_max=(0, 1)), image(GOLD, raycast=False))]),
        label("Progress", rect((0.5, 0), (0, 150), (300, 44)), "0 %", 32, WHITE),
    ])


def overlays():
    def ok(method, caption="OK"):
        return [button("Close", rect(pos=(0, -130), size=(240, 84)), caption, [menu_call(method)])]
    more_cash = dialog("MoreCashScreen", "NEED MORE CASH?",
                       "Watch a short video and get 100 cash for the armory.", [
                           button("Watch", rect(pos=(130, -130), size=(240, 84)), "WATCH VIDEO",
                                  [menu_call("ShowRewardedVideoFreeCash")], size=28),
                           button("Close", rect(pos=(-130, -130), size=(220, 84)), "NO THANKS",
                                  [menu_call("MoreCashScreenClose")], "Secondary", 28)])
    return [
        more_cash,
        dialog("RewardScreen", "AK-47 UNLOCKED", "The AK-47 is yours. It joins your loadout in the next mission.",
               ok("RewardScreenClose")),
        dialog("RewardFreeCashScreen", "+100 CASH", "Thanks for watching. 100 cash has been added.",
               ok("RewardFreeCashScreenClose")),
        dialog("RewardLevelScreen", "MISSION UNLOCKED", "One more mission is open. Good hunting, soldier.",
               ok("RewardLevelScreenClose")),
    ]


# Made for thumbs on a phone: the canvas maps its units onto the screen's geometric mean, about 0.6
# CSS pixels a unit on a 19.5:9 phone either way up, so no type below 19 units (11 CSS pixels) and
# no button under 76 units (44 CSS pixels) either way.
SMALLEST_TYPE = 19
SMALLEST_TARGET = 76


def thumb_sized(o):
    """Raises every label under `o` to the smallest readable type and every button to a thumb's size
    (in both its placements), in place; returns `o`."""
    def texts(components):
        for c in components:
            if c.get("type") == "Text":
                for k in ("fontSize", "resizeTextMinSize", "resizeTextMaxSize"):
                    if k in c or k == "resizeTextMinSize" and c.get("path") == "Label":
                        c[k] = max(c.get(k, 0), SMALLEST_TYPE)

    def sized(components):
        for c in components:
            if c.get("type") in ("RectTransform", "PortraitLayout") and "path" not in c and "sizeDelta" in c \
                    and c.get("anchorMin") == c.get("anchorMax"):
                c["sizeDelta"] = [max(v, SMALLEST_TARGET) for v in c["sizeDelta"]]

    parts = o.get("components", []) + o.get("overrides", [])
    texts(parts)
    if any(c.get("type") == "Button" for c in parts) or str(o.get("template", "")).startswith("ui/Button"):
        sized(parts)
    for child in o.get("children", []):
        thumb_sized(child)
    return o


def menu_scene():
    c = "Canvas/"
    menu = {"type": "Menu",
            "cashText1": c + "MainMenu/TopBar/Cash/CashText", "cashText2": c + "WeaponScreen/CashBar/Cash/CashText",
            "menuScreen": c + "MainMenu", "exitScreen": c + "ExitScreen", "settingScreen": c + "SettingScreen",
            "missionScreen": c + "MissionScreen", "levelScreen": c + "LevelScreen", "weaponScreen": c + "WeaponScreen",
            "levelScreenContent": c + "LevelScreen/Missions/Content",
            "levelDescriptionText": c + "LevelScreen/Objective/Text", "loadingScreen": c + "LoadingScreen",
            "rewardScreen": c + "RewardScreen", "rewardFreeCashScreen": c + "RewardFreeCashScreen",
            "rewardLevelScreen": c + "RewardLevelScreen", "moreCashScreen": c + "MoreCashScreen",
            "slider": c + "LoadingScreen/Bar", "progressText": c + "LoadingScreen/Progress",
            "scrollRectFocus": c + "LevelScreen/Missions", "aK47Button": c + "MainMenu/AK47Video",
            "rewardedVideoText": c + "MainMenu/AK47Video/Counter/RewardedVideoText"}
    screens = [main_menu(), exit_screen(), settings_screen(), mission_screen(), level_screen(), weapon_screen(),
               loading_screen(), *overlays()]
    return {"objects": [obj("Menu", menu), thumb_sized(canvas(screens))]}


def render(value, indent=0):
    """JSON with one object a line where it fits in 120 columns, so a screen reads top to bottom."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= 120 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, list):
        items = [pad + render(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + render(v, indent + 1) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


GENERATED = "written by python3 tools/screens/make_scenes.py; do not edit"


def outputs():
    return {ROOT / "scenes" / "Splash.json": render({"_generated": GENERATED, **splash_scene()}) + "\n",
            ROOT / "scenes" / "Menu.json": render({"_generated": GENERATED, **menu_scene()}) + "\n"}


if __name__ == "__main__":
    sys.exit(generator.run(sys.argv[1:], outputs, "python3 tools/screens/make_scenes.py"))
