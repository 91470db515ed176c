#!/usr/bin/env python3
"""Writes the scenes between levels: "GiftScene", "GiftSceneAB" and "ShopScene".

For now each is a simple stand-in: a camera, a "Canvas" with a background, a title, some decor
and the one button that leads back into the loop ("noThanks" in the gift scenes, "ButtonExit" in
the shop), and a root object with the scene's component, which finds its button by name.
Usage: make_menus.py [CONTENT_DIR]
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contentgen.objects import comp, obj, write  # noqa: E402
from contentgen.ui import at, button, centred, fill, image, node, text  # noqa: E402

SKINS = 9
BALLOON_COLOURS = ["#FF5D8F", "#FFD23F", "#3FA7FF", "#6BE36B", "#B36BFF", "#FF8C3F"]


def camera(clear):
    return obj("Main Camera", [comp("Camera", {"fieldOfView": 60, "nearClip": 0.1, "farClip": 50, "clearColor": clear})],
               position=[0, 1, -10], tag="MainCamera")


def canvas(background, children):
    return node("Canvas", [comp("Canvas", {"referenceResolution": [720, 1280]})],
                [node("Background", [fill(), image(color=background)])] + children)


def title(words, colour):
    return node("Title", [centred((640, 160), (0.5, 1)), text("<b>" + words + "</b>", 110, colour)],
                position=(0, -200, 0))


def balloons(count, rainbow):
    """Balloons on strings across the middle of the screen."""
    out = []
    for i in range(count):
        x = -240 + 480 * i / (count - 1)
        y = 60 + (90 if i % 2 else 0)
        colour = BALLOON_COLOURS[(i * 2 + (1 if rainbow else 0)) % len(BALLOON_COLOURS)]
        out.append(node("String (%d)" % (i + 1), [centred((4, 150)), image(color="#FFFFFF99")],
                        position=(x, y - 140, 0)))
        out.append(node("Balloon (%d)" % (i + 1), [centred((120, 150)), image("Graphics/UI/Circle", colour)],
                        position=(x, y, 0)))
    return out


def gift_scene(name, component, rainbow):
    children = [title("GIFT!", "#FFD23F")] + balloons(5, rainbow) + [
        node("Gift", [centred((200, 200)), image("Graphics/UI/Gift", "#FF5D8F")], position=(0, -240, 0)),
        button("noThanks", centred((360, 110)), "#00000066", "NO, THANKS", 40, (0, -470, 0)),
    ]
    return {"name": name, "objects": [camera("#6C4BD8"), canvas("#7B5CF0", children), obj(component, [comp(component)])]}


def shop_scene():
    # The skins on show in a three by three grid.
    tiles = []
    for skin in range(SKINS):
        row, col = divmod(skin, 3)
        tiles.append(node("Skin (%d)" % skin, [centred((168, 168)), image("Graphics/UI/Card", "#FFFFFF")],
                          [node("Cube", [centred((128, 128)), image("Graphics/CubeImages/cube%d" % skin)])],
                          position=(-190 + 190 * col, 220 - 190 * row, 0)))
    exit_button = button("ButtonExit", at((0.5, 0), (300, 110)), "#FF5D8F", "BACK", 44, (0, 90, 0))
    children = [title("SHOP", "#FFFFFF")] + tiles + [exit_button]
    return {"name": "ShopScene", "objects": [camera("#2E8BD8"), canvas("#3FA7FF", children),
                                             obj("ShopScene", [comp("ShopScene")])]}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    scenes = [gift_scene("GiftScene", "GiftScene", False), gift_scene("GiftSceneAB", "GiftSceneAB", True),
              shop_scene()]
    for scene in scenes:
        write(os.path.join(content, "scenes", scene["name"] + ".json"), scene)


if __name__ == "__main__":
    main()
