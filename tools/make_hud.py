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
from contentgen.objects import comp, walk, write  # noqa: E402
from contentgen.ui import (OUTLINE, OUTLINE_AND_SHADOW, at, button, centred, fill, icon_button, image,  # noqa: E402
                           label, node, rect, safe, text)

SKINS = 9
TRAIL_COLOURS = ["#FFD23F", "#FF5D8F", "#3FA7FF", "#6BE36B", "#B36BFF", "#FF8C3F", "#3FFFE0", "#FFFFFF", "#FF3F3F"]


# The top of the screen.

# The bottom strip, under the character: what the screen shows before the run. Everything in it
# stands within the lowest BOTTOM_STRIP units of the screen (inside its safe area), so the
# character and the track ahead stay clear at every aspect from 3:4 to 9:21: with the camera's
# fixed vertical view the character's feet stand about a sixth of the screen's height up.
BOTTOM_STRIP = 212
STRIP_MARGIN = 16


def shop_button():
    # The badge says a skin is for sale: a red dot with "!" on the button's corner.
    badge = node("notificationIcon", [centred((44, 44), (1, 1)), image("Graphics/UI/Badge")],
                 [node("Label", [fill(), text("<b>!</b>", 30)])], position=(-6, -6, 0), active=False)
    return icon_button("shopButton", safe(at((0.5, 0), (232, 80))), "#34C759", "Graphics/UI/Shop", "SHOP", 32,
                       (0, STRIP_MARGIN, 0), [badge])


def tutorial():
    """The start hint between the two upgrade cards, above SHOP: the swipe arrows and "SWIPE TO
    START" on one dark pill (the track under them is white)."""
    top = BOTTOM_STRIP
    backing = node("HintBacking", [safe(at((0.5, 0), (280, 106))), image("Graphics/UI/Pill", "#00000055")],
                   position=(0, top - 106, 0))
    hint = node("Hint", [safe(at((0.5, 0), (150, 56))), image("Graphics/UI/SwipeHint")], position=(0, top - 62, 0))
    caption = node("Label", [safe(at((0.5, 0), (276, 44))), text("SWIPE TO START", 30, edge=OUTLINE_AND_SHADOW)],
                   position=(0, top - 104, 0))
    # A see-through button over the whole screen: the first press starts the run. The shop button
    # lives here, between the OFFLINE and UPGRADE cards, so the start tap takes it away with the
    # hint; a press on it is its own and does not start the run.
    return node("tutorial", [fill(), image(color=[1, 1, 1, 0]), comp("Button", {"consumesPress": False}),
                             comp("StartTap", {"controller": ""})], [backing, hint, caption, shop_button()])


def level_tracker():
    level = node("levelText", [fill(), text("LEVEL 1", 56, edge=OUTLINE)])
    return node("uiLevelTracker", [safe(at((0.5, 1), (400, 80))), text("", 56)], [level, top_level_bar()],
                position=(0, -150, 0))


# The zone's five levels under "LEVEL n": the played ones green, the current one pink, the rest
# dim until the game paints them (TopLevelBar).
BAR_MARKERS = 5
BAR_SPACING = 92


def top_level_bar():
    line = node("Line", [centred(((BAR_MARKERS - 1) * BAR_SPACING, 10)), image("Graphics/UI/Pill", "#00000040")])
    markers, trackers = [], []
    for i in range(BAR_MARKERS):
        name = "Level%d" % (i + 1)
        # Dark-edged numbers: the pale skies (sand, lime) show through the dim circles.
        markers.append(node(name, [centred((64, 64)), image("Graphics/UI/Circle", "#00000059")],
                            [node("levelText", [fill(), text("%d" % (i + 1), 30, edge=OUTLINE)])],
                            position=((i - (BAR_MARKERS - 1) / 2) * BAR_SPACING, 0, 0)))
        path = "uiLevelTracker/TopLevelBar/" + name  # from the Canvas root, as every path of the template
        trackers.append({"imageColor": path, "levelText": path + "/levelText"})
    bar = comp("TopLevelBar", {"_LevelManager": "", "levelTracker": trackers,
                               "color1": "#FF5D8F", "color2": "#4CD964"})
    return node("TopLevelBar", [centred((BAR_MARKERS * BAR_SPACING, 72), (0.5, 0)), bar], [line] + markers,
                position=(0, -70, 0))


def line_tracker():
    """The progress bar. The game sets the marker's x to -227 + 490 p (p the progress, 0..1) and the
    fill to p, so the bar is 490 long from x = -227 of the tracker's centre, and the fill's right
    end is under the marker."""
    bar = lambda name, colour, height, **extra: node(name, [centred((490 + height - 22, height)),
                                                            image("Graphics/UI/BarTrack", colour, **extra)],
                                                     position=(18, 0, 0))
    track = bar("Track", "#00000055", 30)
    green = bar("greenLine", "#4CD964", 22, fillAmount=0, fill="horizontal")
    marker = node("playerIcon", [centred((44, 44)), image("Graphics/UI/Marker")], position=(-227, 0, 0))
    number = node("UILineTrackerLevelText", [centred((54, 54)), image("Graphics/UI/Circle", "#FF5D8F"),
                                             text("1", 30, edge=OUTLINE)], position=(-282, 0, 0))
    flag = node("Flag", [centred((44, 44)), image("Graphics/UI/Flag", "#3A3F55")], position=(306, 0, 0))
    # Centred 18 left of the screen's middle, so the whole bar sits in the middle; right under the
    # row of the gear and the gem counter, as high as it goes: the character climbs the screen as
    # the column grows.
    return node("uiLineTracker", [safe(at((0.5, 1), (640, 54)))], [track, green, marker, number, flag],
                position=(-18, -110, 0), active=False)


def gem_counter():
    backing = node("GemBar", [safe(rect((1, 1), (1, 1), (1, 0.5), (236, 68))), image("Graphics/UI/Pill", "#00000040")],
                   position=(-16, -60, 0))
    icon = node("gem", [safe(centred((56, 56), (1, 1))), image("Graphics/UI/Gem"),
                        comp("Animator", {"controller": "Anim/HUD/Gem"})], position=(-210, -60, 0), tag="mainGem")
    count = node("GemText", [safe(rect((1, 1), (1, 1), (0, 0.5), (150, 60))), text("0", 44, align="middleLeft", edge=OUTLINE)],
                 position=(-175, -60, 0))
    return [backing, icon, count]


SETTINGS_ROW = 112  # a row per 56 dp touch area, so no toggle takes a press on its neighbour


def settings_row(name, sprite, caption, row):
    """A row of the settings panel: its icon (the button; the game swaps a toggle's image) and its
    caption beside it. "PRIVACY" opens the consent settings, so a choice made on the banner can
    be changed as easily as it was made."""
    y = -16 - SETTINGS_ROW * row
    toggle = node(name, [at((0, 1), (80, 80)), image(sprite), comp("Button")], position=(16, y, 0))
    words = node(caption.title() + "Caption", [at((0, 1), (196, 80)), text(caption, 30, align="middleLeft")],
                 position=(108, y, 0))
    return [toggle, words]


def settings_panel():
    """The gear and, under it, a small panel of labelled toggles that the gear opens and closes
    (its animation scales "Toggles" up from the gear's corner)."""
    rows = settings_row("SoundOnOffButton", "Graphics/UI/SoundOn", "SOUND", 0) + \
        settings_row("vibrateButton", "Graphics/UI/VibrationOn", "VIBRATION", 1) + \
        settings_row("privacyPolicyButton", "Graphics/UI/Privacy", "PRIVACY", 2)  # the consent settings
    height = 32 + SETTINGS_ROW * 3 - 12
    toggles = node("Toggles", [rect((0, 0), (0, 0), (0, 1), (320, height)), image("Graphics/UI/Card", "#1E2A4A"),
                               comp("Button")], rows, position=(0, -12, 0), scale=(0, 0, 1))
    gear = node("settingsButton", [fill(), image("Graphics/UI/Settings"), comp("Button")])
    return node("SettingsPanel", [safe(centred((96, 96), (0, 1))),
                                  comp("Animator", {"controller": "Anim/HUD/SettingsPanel"})],
                [gear, toggles], position=(70, -60, 0))


def restart_button():
    return node("restartButton", [safe(centred((88, 88), (0, 1))), image("Graphics/UI/Restart"), comp("Button")],
                position=(180, -60, 0))


# Before the run.

# The starting-column upgrade: row i's price buys level i (row 0 is the start, never charged); the
# top level that can be bought is the second-to-last row's. Every level adds one cube.
CUBE_PRICES = [0, 250, 500, 900, 1400, 2000, 2800, 3800, 5000, 6500]
# The offline earnings: row i's price is level i's hourly rate and what level i costs.
OFFLINE_RATES = [25, 100, 200, 350, 550, 800]


CARD_SIZE = (200, BOTTOM_STRIP - STRIP_MARGIN)


def upgrade_card(name, title, colour, anchor, position, prefix):
    """A card offering the next level of an upgrade: its level, the price, and a gem button with a
    video button in the same place (for a player short of gems)."""
    heading = node("Title", [at((0.5, 1), (190, 40)), text("<b>%s</b>" % title, 30)], position=(0, -6, 0))
    caption = node("LevelCaption", [centred((110, 32)), text("LEVEL", 24, align="middleRight")], position=(-22, 44, 0))
    level = node(prefix + "LevelText", [centred((60, 32)), text("1", 28, "#FFD23F", align="middleLeft")],
                 position=(66, 44, 0))
    price = node(prefix + "PriceText", [centred((120, 40)), text("0", 34, align="middleLeft")], [
        node("Icon", [centred((40, 40)), image("Graphics/UI/Gem")], position=(-84, 0, 0))], position=(24, 6, 0))
    buy = icon_button(prefix + "Buy", centred((172, 64)), "#34C759", "Graphics/UI/Gem", "BUY", 28, (0, -54, 0))
    video = icon_button(prefix + "Video", centred((172, 64)), "#8E5BFF", "Graphics/UI/Video", "FREE", 28, (0, -54, 0),
                        active=False)
    return node(name, [safe(at(anchor, CARD_SIZE)), image("Graphics/UI/Card", colour)],
                [heading, caption, level, price, buy, video], position=position)


def upgrade_panel():
    """What the screen shows before the run; the game shows the panel when the level starts. The
    two cards stand in the bottom corners, either side of SHOP and the start hint, and go with the
    start tap."""
    offline = upgrade_card("OfflineEarnButton", "OFFLINE", "#3FA7FF", (0, 0), (STRIP_MARGIN, STRIP_MARGIN, 0),
                           "OfflineUpgrade")
    upgrade = upgrade_card("CubeUpgaradeButton", "UPGRADE", "#FF8C3F", (1, 0), (-STRIP_MARGIN, STRIP_MARGIN, 0),
                           "UpgradeCube")
    return node("UpgradePanel", [fill()], [offline, upgrade], active=False)


def offline_earning_panel():
    """The gems earned while the game was closed, offered at the level's start on a card of its
    own, with how long the game was away. Its dim is a button of its own, so a tap beside COLLECT
    does not start the run under it."""
    title = node("Title", [centred((500, 80)), text("<b>OFFLINE EARNINGS</b>", 44)], position=(0, 170, 0))
    away = node("awayText", [centred((500, 50)), text("", 32, "#FFFFFFDD")], position=(0, 108, 0))
    amount = node("Amount", [centred((360, 110)), image("Graphics/UI/Pill", "#00000066")], [
        node("Icon", [centred((76, 76)), image("Graphics/UI/Gem")], position=(-110, 0, 0)),
        node("collectText", [rect((0.5, 0.5), (0.5, 0.5), (0, 0.5), (220, 90)), text("0", 64, "#FFD23F",
                                                                                     align="middleLeft")],
             position=(-60, 0, 0))], position=(0, 0, 0))
    collect = button("collectButton", centred((340, 116)), "#34C759", "<b>COLLECT</b>", 48, (0, -150, 0))
    card = node("Card", [centred((560, 480)), image("Graphics/UI/Card", "#3FA7FF")], [title, away, amount, collect],
                position=(0, 60, 0))
    return node("panelOfflineEarning", [fill(), image(color="#000000B0"), comp("Button")], [card], active=False)


def progression():
    """The components of the two upgrades, on the Canvas root: it stays active all scene long, so
    the offline earnings hear the application quit."""
    cards = lambda card, prefix: {"UpgradeButton": "UpgradePanel/%s/%sBuy" % (card, prefix),
                                  "AdUpgradeButton": "UpgradePanel/%s/%sVideo" % (card, prefix),
                                  "priceText": "UpgradePanel/%s/%sPriceText" % (card, prefix),
                                  "levelText": "UpgradePanel/%s/%sLevelText" % (card, prefix),
                                  "_UIController": ""}
    cubes = dict(cards("CubeUpgaradeButton", "UpgradeCube"),
                 cubes=[{"cubes": level, "price": price} for level, price in enumerate(CUBE_PRICES)])
    offline = dict(cards("OfflineEarnButton", "OfflineUpgrade"),
                   levels=[{"earning": rate, "price": rate} for rate in OFFLINE_RATES],
                   collectButton="panelOfflineEarning/Card/collectButton",
                   collectText="panelOfflineEarning/Card/Amount/collectText",
                   awayText="panelOfflineEarning/Card/awayText", panelOfflineEarning="panelOfflineEarning")
    return [comp("UpgradeCubes", cubes), comp("OfflineEarning", offline)]


# The end of a run.

def panel_fail():
    title = node("Label", [centred((600, 100)), text("LEVEL FAILED", 64)], position=(0, 200, 0))
    retry = button("retryButton", centred((320, 110)), "#FF5D8F", "RETRY", 44, (0, -100, 0))
    skip = icon_button("SkipButton", centred((320, 100)), "#8E5BFF", "Graphics/UI/Video", "SKIP LEVEL", 34,
                       (0, -240, 0))
    # A plain dim over the whole screen: a stretched rounded sprite would round the screen's corners.
    return node("PanelFail", [fill(), image(color="#000000B0")], [title, retry, skip], active=False)


def panel_success():
    ribbon = node("Title", [centred((600, 168)), image("Graphics/UI/Ribbon", "#FF5D8F")],
                  [node("Label", [rect((0, 0.2), (1, 1), (0.5, 0.5), (0, 0)), text("<b>LEVEL COMPLETE</b>", 52)])],
                  position=(0, 340, 0))
    stars = node("Stars", [centred((330, 124)), image("Graphics/UI/Stars")], position=(0, 185, 0))
    rays = node("Rays", [centred((560, 560)), image("Graphics/UI/Rays", "#FFE06624", raycastTarget=False)],
                position=(0, 30, 0))
    multiplier = node("x5Text", [centred((500, 200)), text("<b>1X</b>", 150, "#FFD23F", edge=OUTLINE)],
                      position=(0, 40, 0))
    bonus = node("Bonus", [centred((320, 88)), image("Graphics/UI/Pill", "#00000066")], [
        node("Icon", [centred((64, 64)), image("Graphics/UI/Gem")], position=(-90, 0, 0)),
        node("bonusGemsText", [rect((0.5, 0.5), (0.5, 0.5), (0, 0.5), (180, 70)), text("0", 54, align="middleLeft")],
             position=(-48, 0, 0))], position=(0, -125, 0))
    next_button = button("nextButton", centred((380, 124)), "#34C759", "<b>NEXT</b>", 56, (0, -295, 0))
    gift_button = icon_button("BallonButtonNext", centred((380, 124)), "#FF8C3F", "Graphics/UI/Gift",
                              "<b>OPEN GIFT</b>", 44, (0, -295, 0), active=False)
    return node("PanelSuccess", [fill(), image(color="#000000A0")],
                [rays, ribbon, stars, multiplier, bonus, next_button, gift_button], active=False)


def keep_it_or_lose_panel():
    """The skin offer after some won runs: the skin's picture on child 0, the keep button (a
    rewarded video) on child 1 and the decline on child 2, as KeepItOrLose expects."""
    card = node("Offer", [centred((460, 520)), image("Graphics/UI/Card", "#FF5D8F")], [
        node("Title", [at((0.5, 1), (440, 80)), text("<b>NEW SKIN!</b>", 52)], position=(0, -20, 0)),
        node("targetpos", [centred((260, 260)), image("Graphics/UI/Panel")], position=(0, 10, 0)),
        node("Caption", [centred((440, 60)), text("Keep it for a video?", 32, edge=OUTLINE)], position=(0, -190, 0))],
        position=(0, 130, 0))
    keep = icon_button("keepIt", centred((360, 116)), "#34C759", "Graphics/UI/Video", "<b>KEEP IT</b>", 44,
                       (0, -230, 0))
    lose = button("loseIt", centred((260, 72)), "#00000066", "No, thanks", 30, (0, -360, 0))
    offer = comp("KeepItOrLose", {"targetpos": "KeepItOrLosePanel/Offer/targetpos", "AudioSource": "", "AUDButtonClick": "Sounds/Click",
                                  "_UIController": ""})
    return node("KeepItOrLosePanel", [fill(), image(color="#000000B0"), offer], [card, keep, lose], active=False)


def perfect_text():
    return node("perfectText", [centred((600, 120)), text("<b>PERFECT!</b>", 84, "#FFD23F"),
                                comp("Animator", {"controller": "Anim/HUD/PerfectText"})],
                position=(0, 250, 0), active=False)


def controller():
    return comp("UIController", {
        "tutorial": "tutorial", "uiLevelTracker": "uiLevelTracker", "uiLineTracker": "uiLineTracker",
        "OfflineEarnButton": "UpgradePanel/OfflineEarnButton", "CubeUpgaradeButton": "UpgradePanel/CubeUpgaradeButton",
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
        "restartButton": "restartButton", "retryButton": "PanelFail/retryButton",
        "nextButton": "PanelSuccess/nextButton", "BallonButtonNext": "PanelSuccess/BallonButtonNext",
        "SkipButton": "PanelFail/SkipButton", "shopButton": "tutorial/shopButton",
        "privacyPolicyButton": "SettingsPanel/Toggles/privacyPolicyButton",
        "PanelSuccess": "PanelSuccess", "KeepItOrLosePanel": "KeepItOrLosePanel",
        "playerIcon": "uiLineTracker/playerIcon", "greenLine": "uiLineTracker/greenLine",
        "notificationIcon": "tutorial/shopButton/notificationIcon", "UpgradePanel": "UpgradePanel",
        "confettiTemplate": "Prefabs/Confetti",
        "levelText": "uiLevelTracker/levelText", "UILineTrackerLevelText": "uiLineTracker/UILineTrackerLevelText",
        "x5Text": "PanelSuccess/x5Text", "bonusGemsText": "PanelSuccess/Bonus/bonusGemsText",
        "perfectText": "perfectText",
    })


def canvas():
    # Drawing order is child order: the panels cover the run's HUD, the counters and the top
    # buttons stay over the panels.
    children = [tutorial(), level_tracker(), line_tracker(), upgrade_panel(), offline_earning_panel(), panel_fail(),
                panel_success(), keep_it_or_lose_panel(), perfect_text()]
    children += gem_counter() + [restart_button(), settings_panel()]
    # LevelManager before UIController: the controller asks it for the level number when created.
    root = {"name": "Canvas",
            "components": [comp("Canvas", {"referenceResolution": [720, 1280]}), comp("LevelManager"), controller(),
                           comp("AudioSource")] + progression(),
            "children": children}
    return {"name": "Canvas", "root": root}


# The back key's "Quit?" panel, the touch areas and the feedback sounds.

def quit_panel():
    """Opened by the back key while the level is at rest. Its dim is a button of its own, so a
    press beside QUIT and PLAY ON starts no run under it."""
    card = node("Card", [centred((480, 460)), image("Graphics/UI/Card", "#3FA7FF")], [
        node("Title", [at((0.5, 1), (440, 90)), text("<b>Quit?</b>", 56)], position=(0, -28, 0))],
        position=(0, 20, 0))
    quit_button = button("quitButton", centred((320, 104)), "#FF5D8F", "<b>QUIT</b>", 42, (0, 28, 0))
    play_on = button("playOnButton", centred((320, 104)), "#34C759", "<b>PLAY ON</b>", 42, (0, -108, 0))
    panel = comp("QuitPanel", {"quitButton": "QuitPanel/quitButton", "playOnButton": "QuitPanel/playOnButton",
                               "_UIController": ""})
    return node("QuitPanel", [fill(), image(color="#000000B0"), comp("Button"), panel], [card, quit_button, play_on],
                active=False)


# 48 dp is the smallest comfortable finger target; a dp is 2 canvas units (src/engine/ui/README.md).
# The toggles are drawn 48 dp wide and stand 56 dp apart: a press that misses one by a few pixels
# still reaches it, not the start area under it, and one between two goes to the nearer.
TOUCH_DP = 56
SMALL_TOUCH_BUTTONS = ("settingsButton", "SoundOnOffButton", "vibrateButton", "privacyPolicyButton")
FEEDBACK_SOUNDS = {"failAudio": "Sounds/Fail", "offlineCollectAudio": "Sounds/Collect"}


def touch_and_keys(root):
    """Added once the HUD is laid out: the start at the press (a swipe starts and steers at
    once), the small buttons' touch areas, the quit panel on top of everything, and the clips of
    the feedback sounds."""
    for o in walk([root]):
        for c in o.get("components", []):
            if c["type"] == "StartTap":
                c["fields"]["onPress"] = True
            elif c["type"] == "Button" and o["name"] in SMALL_TOUCH_BUTTONS:
                c.setdefault("fields", {})["minTouchDp"] = TOUCH_DP
            elif c["type"] == "UIController":
                c["fields"].update(FEEDBACK_SOUNDS)
    root["children"].append(quit_panel())
    return root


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
    # Praise: pops in, holds, fades.
    perfect = {"length": 1.2, "curves": scale_curves([(0, 0.3), (0.15, 1.25), (0.3, 1)]) + [
        {"property": "alpha", "keys": [[0, 0], [0.1, 1], [0.9, 1], [1.2, 0]]}]}
    perfect_ctrl = {"defaultState": "Idle",
                    "states": [{"name": "Idle"}, {"name": "TextPerfect", "clip": "Anim/HUD/TextPerfect"}]}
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
            "SettingsClosed.anim": settings_closed, "SettingsPanel.controller": settings_ctrl,
            "TextPerfect.anim": perfect, "PerfectText.controller": perfect_ctrl}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    res = os.path.join(content, "Resources")
    hud = canvas()
    touch_and_keys(hud["root"])
    write(os.path.join(res, "Prefabs", "HUD", "Canvas.json"), hud)
    for name, data in anims().items():
        write(os.path.join(res, "Anim", "HUD", name), data)


if __name__ == "__main__":
    main()
