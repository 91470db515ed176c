#!/usr/bin/env python3
"""Writes the level HUD: the "Prefabs/HUD/Canvas" template and its animations under Anim/HUD/.

Layout units are those of a 720x1280 canvas, y up (docs: src/engine/ui/README.md). Every button
is named after the UIController field that holds it, so `click NAME` in an input script reaches it.
Usage: make_hud.py [CONTENT_DIR]
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contentgen.objects import comp, write  # noqa: E402

WHITE = "#FFFFFF"
SKINS = 9
TRAIL_COLOURS = ["#FFD23F", "#FF5D8F", "#3FA7FF", "#6BE36B", "#B36BFF", "#FF8C3F", "#3FFFE0", "#FFFFFF", "#FF3F3F"]


def node(name, components=(), children=(), position=(0, 0, 0), scale=None, tag=None, active=True):
    """A UI object; unlike scene objects, a HUD object always states its position."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    o["position"] = list(position)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(anchor_min, anchor_max, pivot, size):
    return comp("RectLayout", {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
                               "sizeDelta": list(size)})


def at(anchor, size, pivot=None):
    """A fixed-size rectangle at one anchor point of its parent."""
    return rect(anchor, anchor, pivot if pivot is not None else anchor, size)


def centred(size, anchor=(0.5, 0.5)):
    return rect(anchor, anchor, (0.5, 0.5), size)


def fill():
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0))


def image(sprite=None, color=None, **extra):
    fields = {}
    if sprite:
        fields["sprite"] = sprite
    if color is not None:
        fields["color"] = color
    fields.update(extra)
    return comp("UiImage", fields)


def text(value, size, color=WHITE, align="middleCenter"):
    return comp("RichText", {"text": value, "fontSize": size, "color": color, "alignment": align})


def label(value, size, position=(0, 0, 0)):
    """A caption filling its parent."""
    return node("Label", [fill(), text(value, size)], position=position)


def button(name, layout, colour, caption, caption_size, position):
    return node(name, [layout, image("Graphics/UI/Button", colour), comp("Button")], [label(caption, caption_size)],
                position=position)


# The top of the screen.

def tutorial():
    hint = node("Hint", [at((0.5, 0), (256, 128)), image("Graphics/UI/SwipeHint")], position=(0, 220, 0))
    caption = node("Label", [at((0.5, 0), (600, 60)), text("SWIPE TO START", 44)], position=(0, 120, 0))
    # A see-through button over the whole screen: the first press starts the run.
    return node("tutorial", [fill(), image(color=[1, 1, 1, 0]), comp("Button", {"consumesPress": False}),
                             comp("StartTap", {"controller": ""})], [hint, caption])


def level_tracker():
    level = node("levelText", [fill(), text("LEVEL 1", 56)])
    return node("uiLevelTracker", [at((0.5, 1), (400, 80)), text("", 56)], [level], position=(0, -150, 0))


def line_tracker():
    green = node("greenLine", [fill(), image("Graphics/UI/Bar", "#4CD964", fillAmount=0, fill="horizontal")])
    marker = node("playerIcon", [centred((48, 48)), image("Graphics/UI/Marker")], position=(-227, 0, 0))
    number = node("UILineTrackerLevelText", [centred((80, 48)), text("1", 36)], position=(-300, 0, 0))
    return node("uiLineTracker", [at((0.5, 1), (520, 32)), image("Graphics/UI/Bar", "#00000066")],
                [green, marker, number], position=(0, -150, 0), active=False)


def gem_counter():
    icon = node("gem", [centred((56, 56), (1, 1)), image("Graphics/UI/Gem"),
                        comp("Animator", {"controller": "Anim/HUD/Gem"})], position=(-190, -60, 0), tag="mainGem")
    count = node("GemText", [rect((1, 1), (1, 1), (0, 0.5), (150, 60)), text("0", 44, align="middleLeft")],
                 position=(-155, -60, 0))
    return [icon, count]


def settings_panel():
    toggle = lambda name, sprite, y: node(name, [centred((96, 96), (0.5, 1)), image(sprite), comp("Button")],
                                          position=(0, y, 0))
    toggles = node("Toggles", [rect((0.5, 0.5), (0.5, 0.5), (0.5, 1), (96, 220))],
                   [toggle("SoundOnOffButton", "Graphics/UI/SoundOn", -48),
                    toggle("vibrateButton", "Graphics/UI/VibrationOn", -160)],
                   position=(0, -110, 0), scale=(0, 0, 1))
    gear = node("settingsButton", [fill(), image("Graphics/UI/Settings"), comp("Button")])
    return node("SettingsPanel", [centred((96, 96), (0, 1)), comp("Animator", {"controller": "Anim/HUD/SettingsPanel"})],
                [gear, toggles], position=(70, -60, 0))


# Before the run.

def pre_run_buttons():
    offline = button("OfflineEarnButton", at((0, 0), (200, 90)), "#3FA7FF", "OFFLINE", 30, (120, 420, 0))
    upgrade = button("CubeUpgaradeButton", at((1, 0), (200, 90)), "#FF8C3F", "UPGRADE", 30, (-120, 420, 0))
    return [offline, upgrade]


# The end of a run.

def panel_fail():
    title = node("Label", [centred((600, 100)), text("LEVEL FAILED", 64)], position=(0, 200, 0))
    retry = button("retryButton", centred((320, 110)), "#FF5D8F", "RETRY", 44, (0, -100, 0))
    return node("PanelFail", [fill(), image("Graphics/UI/Panel", "#000000B0")], [title, retry], active=False)


def controller():
    return comp("UIController", {
        "tutorial": "tutorial", "uiLevelTracker": "uiLevelTracker", "uiLineTracker": "uiLineTracker",
        "OfflineEarnButton": "OfflineEarnButton", "CubeUpgaradeButton": "CubeUpgaradeButton",
        "PanelFail": "PanelFail", "GemText": "GemText", "gem": "gem",
        "cubeMat": "Materials/Cube",
        "cubeTextures": ["Graphics/CubeImages/cube%d" % i for i in range(SKINS)],
        "trailerColor": TRAIL_COLOURS,
        "AUDsource": "",
        "cubecollectAudio": ["Sounds/CubeCollect1", "Sounds/CubeCollect2", "Sounds/CubeCollect3"],
        "buttonClickAudio": "Sounds/Click", "collectGemAudio": "Sounds/Gem", "speedUpAudio": "Sounds/SpeedUp",
        "magnetAudio": "Sounds/Magnet", "checkPointAudio": "Sounds/CheckPoint", "cubeDropAudio": "Sounds/CubeDrop",
        "levelPassAudio": "Sounds/LevelPass",
        "soundOnImage": "Graphics/UI/SoundOn", "soundOffImage": "Graphics/UI/SoundOff",
        "vibrationOnImage": "Graphics/UI/VibrationOn", "vibrationOffImage": "Graphics/UI/VibrationOff",
        "settingsButton": "SettingsPanel/settingsButton",
        "SoundOnOffButton": "SettingsPanel/Toggles/SoundOnOffButton",
        "vibrateButton": "SettingsPanel/Toggles/vibrateButton",
    })


def canvas():
    children = [tutorial(), level_tracker(), line_tracker()] + pre_run_buttons() + [panel_fail()]
    children += gem_counter() + [settings_panel()]
    root = {"name": "Canvas",
            "components": [comp("Canvas", {"referenceResolution": [720, 1280]}), controller(), comp("AudioSource")],
            "children": children}
    return {"name": "Canvas", "root": root}


# Animations of the HUD: paths from the animated object.

def scale_curves(keys, path=None):
    curves = []
    for axis in ("x", "y"):
        c = {}
        if path:
            c["path"] = path
        c["property"] = "localScale." + axis
        c["keys"] = [list(k) for k in keys]
        curves.append(c)
    return curves


def anims():
    gem_pulse = {"length": 0.25, "curves": scale_curves([(0, 1), (0.1, 1.35), (0.25, 1)])}
    gem_ctrl = {"defaultState": "Idle",
                "states": [{"name": "Idle"}, {"name": "MainUIGem", "clip": "Anim/HUD/GemPulse"}],
                "transitions": [{"from": "MainUIGem", "to": "Idle", "exitTime": 1.0}]}
    settings_open = {"length": 0.2, "curves": scale_curves([(0, 0), (0.2, 1)], "Toggles")}
    settings_closed = {"length": 0.2, "curves": scale_curves([(0, 1), (0.2, 0)], "Toggles")}
    settings_ctrl = {"parameters": {"isOpen": "trigger"}, "defaultState": "Idle",
                     "states": [{"name": "Idle"}, {"name": "Open", "clip": "Anim/HUD/SettingsOpen"},
                                {"name": "Closed", "clip": "Anim/HUD/SettingsClosed"}],
                     "transitions": [{"from": "Idle", "to": "Open", "trigger": "isOpen"},
                                     {"from": "Closed", "to": "Open", "trigger": "isOpen"},
                                     {"from": "Open", "to": "Closed", "trigger": "isOpen"}]}
    return {"Gem.controller": gem_ctrl, "GemPulse.anim": gem_pulse, "SettingsOpen.anim": settings_open,
            "SettingsClosed.anim": settings_closed, "SettingsPanel.controller": settings_ctrl}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    res = os.path.join(content, "Resources")
    write(os.path.join(res, "Prefabs", "HUD", "Canvas.json"), canvas())
    for name, data in anims().items():
        write(os.path.join(res, "Anim", "HUD", name), data)


if __name__ == "__main__":
    main()
