#!/usr/bin/env python3
"""Writes the scenes between levels: "GiftScene", "GiftSceneAB" and "ShopScene", with their
templates ("Prefabs/CoinsGift", "Prefabs/GiftCoinText", "Prefabs/ParticleNailGift",
"Prefabs/BalloonPop") and animations (Anim/Gift, Anim/Shop). docs/gift-shop-content.md says what
the code expects of them.

Each scene's canvas sits in the camera's view (renderMode "camera", src/engine/ui/README.md): the
camera looks along +z from z = -1 at a canvas 1 unit in front of it, so 1280 canvas units are
2 tan 30 = 1.155 world units tall and the coins, which fly at one world unit per second, cross the
screen in about a second. Everything whose world position the code reads (balloons, the counter
icon, prize parents) is anchored at its parent's pivot, all the way up to the canvas.
Usage: make_menus.py [CONTENT_DIR]
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contentgen.anim import clip, controller, curve, scaled  # noqa: E402
from contentgen.objects import comp, instance, obj, walk, write  # noqa: E402
from contentgen.ui import centred, fill, image, node, text  # noqa: E402

SKINS = 9
BALLOONS = 9
BALLOON_SPRITES = ["BalloonRed", "BalloonYellow", "BalloonBlue", "BalloonGreen", "BalloonPurple"]
CLICK = "Sounds/Click"
GOLD = "#FFD23F"
NO_DIM = [1, 1, 1, 1]  # buttons that go dead keep their look: the code shows why


def ui(name):
    return "Graphics/UI/" + name


# ---- Pieces shared by the scenes ----

def camera(clear):
    return obj("Main Camera", [comp("Camera", {"fieldOfView": 60, "nearClip": 0.05, "farClip": 10, "clearColor": clear})],
               position=[0, 0, -1], tag="MainCamera")


def lighting():
    light = obj("Directional Light", [comp("DirectionalLight", {"color": [1, 0.97, 0.92], "intensity": 1.0})],
                rotation=[35, 25, 0])
    settings = obj("RenderSettings", [comp("RenderSettings", {"ambientColor": [0.55, 0.55, 0.62]})])
    return [light, settings]


def canvas(background, glow, children):
    """The camera-mode canvas, tagged "Canvas" (the prizes' parent), with the click's source."""
    back = [node("Background", [fill(), image(color=background)]),
            node("Glow", [centred((1400, 1400)), image(ui("Rays"), glow), comp("ClipPlayer", {"clip": "Anim/Gift/Breathe"})],
                 position=(0, 120, 0))]
    return node("Canvas", [comp("Canvas", {"referenceResolution": [720, 1280], "renderMode": "camera",
                                           "planeDistance": 1}),
                           comp("AudioSource", {"volume": 0.8})], back + children, tag="Canvas")


# The title ribbon, under the top row (the gem counter, the shop's BACK) so neither covers it.
RIBBON_Y = 452


def ribbon(words, colour, y):
    return node("Ribbon", [centred((600, 150)), image(ui("Ribbon"), colour)],
                [node("Title", [centred((560, 110)), text("<b>" + words + "</b>", 72, "#FFFFFF")], position=(0, 12, 0))],
                position=(0, y, 0))


def coin_counter(icon_extra=()):
    """The gem balance at the top right: "IconCoin" (the coins' target) and "TextCoin"."""
    icon = node("IconCoin", [centred((72, 72)), image(ui("Gem"))] + list(icon_extra), position=(-78, 0, 0))
    label = node("TextCoin", [centred((150, 70)), text("0", 44, "#FFFFFF", "middleLeft")], position=(42, 0, 0))
    return node("CoinBar", [centred((250, 84)), image(ui("Pill"), "#00000055")], [icon, label], position=(205, 570, 0))


def big_button(name, colour, caption, size, y, icon=None, active=True):
    children = [node("Label", [fill(), text("<b>" + caption + "</b>", 42)], position=(28 if icon else 0, 0, 0))]
    if icon:
        children.insert(0, node("Icon", [centred((60, 60)), image(ui(icon))], position=(-size[0] / 2 + 52, 0, 0)))
    return node(name, [centred(size), image(ui("Button"), colour), comp("Button")], children, position=(0, y, 0),
                active=active)


# ---- The gift scenes ----

def balloon_places():
    places = []
    for i in range(BALLOONS):
        row, col = divmod(i, 3)
        x = -220 + 220 * col
        y = 225 - 240 * row + (12 if col == 1 else 0)
        places.append((x, y))
    return places


def balloon(i, x, y):
    """A balloon: a button whose first child is the graphic, which carries the pick animation."""
    string = node("String", [centred((4, 70)), image(color="#FFFFFFAA")], position=(0, -112, 0))
    graphic = node("Balloon", [centred((168, 210)), image(ui(BALLOON_SPRITES[(i * 2) % len(BALLOON_SPRITES)])),
                               comp("Animator", {"controller": "Anim/Gift/Balloon%d" % (i % 3)})], [string])
    return node("BaloonObject%d" % i, [centred((176, 236)), comp("Button", {"disabledTint": NO_DIM})], [graphic],
                position=(x, y, 0))


# Where the exit group comes to rest: "NO, THANKS" stays 60 units clear of a 1280-unit screen's
# bottom edge, the lowest a portrait screen gets (taller ones have more below).
EXIT_Y = -420


def exit_group():
    """Starts off screen below; its animation brings the two buttons in once the prizes are out."""
    again = big_button("ButtonOpenAgain", "#3CC862", "OPEN 3 MORE", (440, 112), 0, icon="Video")
    thanks = node("noThanks", [centred((320, 80)), image(ui("Pill"), "#00000040"), comp("Button")],
                  [node("Label", [fill(), text("NO, THANKS", 34, "#FFFFFF")])], position=(0, -102, 0))
    return node("Buttons", [centred((720, 260)), comp("Animator", {"controller": "Anim/Gift/Buttons"}, enabled=False)],
                [again, thanks], position=(0, EXIT_Y, 0))


def gift_scene(name, component, rainbow):
    # The game counts the picks down in it.
    hint = node("PicksLeft", [centred((640, 60)), text("POP <color=#FFD23F><b>3</b></color> BALLOONS!", 40, "#FFFFFF")],
                position=(0, 372, 0))
    balloons = [balloon(i, x, y) for i, (x, y) in enumerate(balloon_places())]
    children = [ribbon("FREE GIFTS", "#FF5D8F", RIBBON_Y), hint, coin_counter([
        comp("GiftUICoin"), comp("BoxCollider", {"isTrigger": True, "size": [72, 72, 72]})])] + balloons + [exit_group()]
    fields = {"BaloonParticle": "Prefabs/BalloonPop", "AudioSource": "Canvas", "AUDButtonClick": CLICK}
    if rainbow:
        fields["rainBowBalloonImage"] = ui("BalloonRainbow")
    background, glow, clear = ("#5B3FD0", "#FFFFFF22", "#4A32B0") if not rainbow else ("#2F7FE0", "#FFFFFF26", "#2566B8")
    return {"name": name, "objects": [camera(clear)] + lighting() +
            [canvas(background, glow, children), obj(component, [comp(component, fields)])]}


# ---- The shop ----

def holder(skin, x, y):
    """A skin's card: back outline, outline, question mark, picture (named with the skin)."""
    parts = [
        node("BackOutline", [centred((168, 188)), image(ui("Outline"), "#FFFFFF")]),
        node("Outline", [centred((152, 172)), image(ui("Outline"), "#FFFFFF00")]),
        node("QuestionMark", [centred((84, 84)), image(ui("QuestionMark"), "#8C7BD8")]),
        node("Cube%d" % skin, [centred((110, 110)), image("Graphics/CubeImages/cube%d" % skin)], active=False),
    ]
    return node("NailObject%d" % skin, [centred((156, 176)), image(ui("Card"), "#FFFFFF"),
                                        comp("Button", {"disabledTint": NO_DIM}),
                                        comp("ClipPlayer", {"clip": "Anim/Shop/Unlock", "playOnEnable": False})],
                parts, position=(x, y, 0))


def shop_scene():
    displays = [instance("Prefabs/GiftCubes/Cubes%d" % skin, name="Nail%d" % skin, position=[0, 0, 0],
                         rotation=[-90, 0, 0], scale=[150, 150, 150], active=skin == 0) for skin in range(SKINS)]
    stage = node("Stage", [centred((300, 70)), image(ui("Circle"), "#00000030")], position=(0, 200, 0))
    nails = node("Nails", [centred((10, 10))], displays, position=(0, 290, 0))
    cards = [holder(skin, -190 + 190 * (skin % 3), 200 - 200 * (skin // 3)) for skin in range(SKINS)]
    grid = node("Grid", [centred((620, 640)), image(ui("Panel"), "#FFFFFF26")], cards, position=(0, -135, 0))
    unlock = big_button("ButtonUnlock", "#3CC862", "UNLOCK  3000", (460, 104), -515, icon="Gem")
    # Under the button: the gems still missing, while the saved gems are short of the price.
    shortfall = node("UnlockShortfall", [centred((460, 36)), text("", 30, GOLD)], position=(0, -594, 0))
    exit_button = node("ButtonExit", [centred((170, 76)), image(ui("Pill"), "#00000055"), comp("Button")],
                       [node("Label", [fill(), text("<b>BACK</b>", 36)])], position=(-250, 570, 0))
    children = [ribbon("SKINS", "#FF8C3F", RIBBON_Y), coin_counter(), stage, nails, grid, unlock, shortfall, exit_button]
    fields = {"AudioSource": "Canvas", "AUDButtonClick": CLICK}
    return {"name": "ShopScene", "objects": [camera("#2566B8")] + lighting() +
            [canvas("#2F8BE0", "#FFFFFF1C", children), obj("ShopScene", [comp("ShopScene", fields)])]}


# ---- The back key, the quit record and the feedback sounds ----

# Added to each scene once it is laid out: the button that is the screen's own way out for the
# back key (BackButton), the offline earnings' quit record (a level scene's OfflineEarning keeps
# it there; a quit from these scenes must keep it too), and the clips of the screen's feedback.
WAY_OUT = {"GiftScene": "noThanks", "GiftSceneAB": "noThanks", "ShopScene": "ButtonExit"}
FEEDBACK = {"GiftScene": {"AUDBalloonPop": "Sounds/BalloonPop"},
            "GiftSceneAB": {"AUDBalloonPop": "Sounds/BalloonPop"},
            "ShopScene": {"AUDPurchase": "Sounds/Purchase", "AUDDrawEnd": "Sounds/DrawEnd"}}


def back_key_and_feedback(scene):
    name = scene["name"]
    for o in walk(scene["objects"]):
        if o["name"] == WAY_OUT[name]:
            o["components"].append(comp("BackButton"))
        for c in o.get("components", []):
            if c["type"] == name:
                c["fields"].update(FEEDBACK[name])
    scene["objects"].append(obj("OfflineQuitRecord", [comp("OfflineQuitRecord")]))
    return scene


# ---- Templates ----

def coins_gift():
    """Seven gems burst around the balloon, then fly one by one to the counter (GiftCoins)."""
    offsets = [(0, 0), (-58, 34), (52, 44), (-40, -50), (60, -38), (-82, -6), (10, 70)]
    coins = [obj("Coin%d" % i, [
        comp("RectLayout", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "sizeDelta": [56, 56]}),
        comp("UiImage", {"sprite": ui("Gem"), "raycastTarget": False}),
        comp("BoxCollider", {"size": [56, 56, 56]}), comp("Rigidbody", {"isKinematic": True, "useGravity": False}),
        comp("ClipPlayer", {"clip": "Anim/Gift/CoinPop"})], position=[x, y, 0], tag="GiftCoins")
        for i, (x, y) in enumerate(offsets)]
    root = obj("CoinsGift", [comp("RectLayout", {"sizeDelta": [10, 10]}), comp("GiftCoins")], coins)
    return {"name": "CoinsGift", "root": root}


def gift_coin_text():
    """The prize amount on the burst balloon; the code writes the number into the first child."""
    amount = obj("Amount", [comp("RectLayout", {"sizeDelta": [150, 80]}),
                            comp("RichText", {"text": "0", "fontSize": 58, "color": "#FFFFFF", "alignment": "middleLeft"})],
                 position=[30, 0, 0])
    gem = obj("Gem", [comp("RectLayout", {"sizeDelta": [58, 58]}), comp("UiImage", {"sprite": ui("Gem")})],
              position=[-70, 0, 0])
    root = obj("GiftCoinText", [comp("RectLayout", {"sizeDelta": [230, 92]}),
                                comp("UiImage", {"sprite": ui("Pill"), "color": "#00000066", "raycastTarget": False}),
                                comp("ClipPlayer", {"clip": "Anim/Gift/AmountPop"})], [amount, gem])
    return {"name": "GiftCoinText", "root": root}


def sparks(name, colour, count, speed, size, lifetime, material="Materials/Particle", gravity=0.0, looping=False,
           rate=0.0):
    fields = {"duration": 0.6 if not looping else 1.0, "looping": looping, "playOnAwake": True,
              "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "startColor": colour,
              "burstCount": count, "rateOverTime": rate, "gravity": gravity, "shapeAngle": 180, "endSizeScale": 0.2,
              "maxParticles": max(count, 8) + int(rate * lifetime) + 4, "material": material}
    return obj(name, [comp("ParticleSystem", fields)])


def particle_nail_gift():
    """The reveal: a gold and white burst, then a slow twinkle that stays with the prize."""
    return {"name": "ParticleNailGift", "root": obj("ParticleNailGift", children=[
        sparks("Burst", "#FFD23F", 22, 0.4, 0.03, 0.7, gravity=0.25),
        sparks("Flash", "#FFFFFF", 8, 0.2, 0.035, 0.35),
        sparks("Twinkle", "#FFF2B0", 0, 0.05, 0.03, 1.1, looping=True, rate=6)])}


def balloon_pop():
    """The pop of a balloon: scraps of rubber in the balloons' colours, falling."""
    colours = ["#FF4E6E", "#FFCD32", "#3CA0FF", "#50D76E", "#AF64FF"]
    scraps = [sparks("Scraps%d" % i, c, 6, 0.32, 0.04, 0.6, material="Materials/Confetti", gravity=0.9)
              for i, c in enumerate(colours)]
    return {"name": "BalloonPop", "root": obj("BalloonPop", children=scraps + [
        sparks("Puff", "#FFFFFF", 8, 0.3, 0.03, 0.3)])}


# ---- Animations ----

def anims():
    out = {}
    # Idle balloons bob, each column at its own pace; a pick wobbles the balloon and blows it up
    # until it bursts at 1.66 s (the code hides it then).
    for variant, (period, lift) in enumerate([(2.2, 10), (2.6, 13), (2.0, 8)]):
        out["Gift/BalloonIdle%d.anim" % variant] = clip(period, [
            curve("localPosition.y", [(0, 0), (period / 2, lift), (period, 0)], smooth=True)], loop=True)
        out["Gift/Balloon%d.controller" % variant] = controller(
            [{"name": "Idle", "clip": "Anim/Gift/BalloonIdle%d" % variant}, {"name": "Picked", "clip": "Anim/Gift/BalloonPicked"}],
            [{"from": "Idle", "to": "Picked", "trigger": "selected"}], {"selected": "trigger"}, "Idle")
    wobble = [(0, 0), (0.12, -9), (0.24, 9), (0.36, -7), (0.48, 7), (0.6, -5), (0.72, 5), (0.84, 0)]
    out["Gift/BalloonPicked.anim"] = clip(1.66, [
        curve("localPosition.x", wobble),
        curve("localPosition.y", [(0, 0), (0.3, 18), (1.66, 30)], smooth=True),
        *scaled([(0, 1), (0.15, 0.9), (0.35, 1.08), (0.9, 1.12), (1.4, 1.32), (1.66, 1.45)], smooth=True)])
    out["Gift/Buttons.controller"] = controller(
        [{"name": "In", "clip": "Anim/Gift/ButtonsIn"}, {"name": "Shown"}],
        [{"from": "In", "to": "Shown", "exitTime": 1.0}], default="In")
    out["Gift/ButtonsIn.anim"] = clip(0.5, [curve("localPosition.y", [(0, -900), (0.35, EXIT_Y + 20), (0.5, EXIT_Y)],
                                                  smooth=True)])
    out["Gift/CoinPop.anim"] = clip(0.3, scaled([(0, 0.2), (0.18, 1.25), (0.3, 1)]))
    out["Gift/AmountPop.anim"] = clip(0.45, scaled([(0, 0), (0.25, 1.2), (0.45, 1)]) + [
        curve("localPosition.y", [(0, 0), (0.45, 40)], smooth=True)])
    out["Gift/Breathe.anim"] = clip(4.0, scaled([(0, 1), (2, 1.08), (4, 1)], smooth=True) + [
        curve("alpha", [(0, 0.12), (2, 0.2), (4, 0.12)], smooth=True)], loop=True)
    out["Shop/Unlock.anim"] = clip(0.5, scaled([(0, 1), (0.15, 1.22), (0.3, 0.94), (0.5, 1)]))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    scenes = [gift_scene("GiftScene", "GiftScene", False), gift_scene("GiftSceneAB", "GiftSceneAB", True), shop_scene()]
    for scene in map(back_key_and_feedback, scenes):
        write(os.path.join(content, "scenes", scene["name"] + ".json"), scene)
    prefabs = os.path.join(content, "Resources", "Prefabs")
    for template in (coins_gift(), gift_coin_text(), particle_nail_gift(), balloon_pop()):
        write(os.path.join(prefabs, template["name"] + ".json"), template)
    for name, data in anims().items():
        write(os.path.join(content, "Resources", "Anim", name), data)


if __name__ == "__main__":
    main()
