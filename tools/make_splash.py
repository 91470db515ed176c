#!/usr/bin/env python3
"""Writes the splash: the scene "Splash" that every launch starts in, and its logo animation.

Three cubes drop onto each other, the character's trail sweeps in under them, the title pops up
and the tagline fades in, over slowly turning rays. `SplashScene` waits exactly the length of
the state the logo's animator is playing (LENGTH seconds), then loads the saved level.
Usage: make_splash.py [CONTENT_DIR]
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contentgen.objects import comp, obj, write  # noqa: E402
from contentgen.ui import centred, fill, image, node, text  # noqa: E402

LENGTH = 2.0
BACKGROUND = "#2A1E4A"
CUBE = 132
# The skins of the three logo cubes, bottom first, and where each lands.
CUBES = [(3, 0.3), (1, 0.5), (5, 0.7)]
CUBES_BASE_Y = 40


def logo():
    rays = node("Rays", [centred((900, 900)), image("Graphics/UI/Rays", "#FFE06638", raycastTarget=False)],
                position=(0, 150, 0))
    trail = node("Trail", [centred((520, 36)), image("Graphics/UI/Pill", "#FF5D8F")], position=(0, CUBES_BASE_Y - 84, 0),
                 scale=(0, 1, 1))
    cubes = [node("Cube%d" % (i + 1), [centred((CUBE, CUBE)), image("Graphics/CubeImages/cube%d" % skin)],
                  position=(0, CUBES_BASE_Y + i * CUBE, 0)) for i, (skin, _) in enumerate(CUBES)]
    title = node("Title", [centred((680, 150)), text("<b>CUBETRAIL</b>", 100, "#FFFFFF")], position=(0, -190, 0),
                 scale=(0, 0, 1))
    tagline = node("Tagline", [centred((680, 60)), text("stack  ·  steer  ·  ride on", 38, "#FFE066")],
                   position=(0, -290, 0))
    return node("Logo", [centred((720, 1280)), comp("Animator", {"controller": "Anim/Splash/Splash"})],
                [rays, trail] + cubes + [title, tagline])


def curve(path, prop, keys, interpolation=None):
    c = {"path": path, "property": prop, "keys": [list(k) for k in keys]}
    if interpolation:
        c["interpolation"] = interpolation
    return c


def logo_clip():
    curves = [curve("Rays", "localRotation.z", [(0, 0), (LENGTH, -40)]),
              curve("Rays", "alpha", [(0, 0), (0.5, 0.12)])]
    for i, (_, land) in enumerate(CUBES):
        rest = CUBES_BASE_Y + i * CUBE
        # Falls from above the screen, lands, squashes a little and settles.
        curves.append(curve("Cube%d" % (i + 1), "localPosition.y",
                            [(0, 900), (land - 0.2, 900), (land, rest)]))
        curves.append(curve("Cube%d" % (i + 1), "localScale.y",
                            [(land, 1), (land + 0.06, 0.82), (land + 0.16, 1)], "smooth"))
        curves.append(curve("Cube%d" % (i + 1), "localScale.x",
                            [(land, 1), (land + 0.06, 1.12), (land + 0.16, 1)], "smooth"))
    curves.append(curve("Trail", "localScale.x", [(0.75, 0), (1.05, 1)], "smooth"))
    for axis in ("x", "y"):
        curves.append(curve("Title", "localScale." + axis, [(0.95, 0), (1.15, 1.15), (1.3, 1)], "smooth"))
    curves.append(curve("Tagline", "alpha", [(0, 0), (1.25, 0), (1.55, 1)]))
    return {"length": LENGTH, "curves": curves}


def splash_scene():
    camera = obj("Main Camera", [comp("Camera", {"fieldOfView": 60, "nearClip": 0.1, "farClip": 50,
                                                 "clearColor": BACKGROUND})],
                 position=[0, 1, -10], tag="MainCamera")
    canvas = node("Canvas", [comp("Canvas", {"referenceResolution": [720, 1280]})],
                  [node("Background", [fill(), image(color=BACKGROUND)]), logo()])
    splash = obj("Splash", [comp("SplashScene", {"anim": "Canvas/Logo"})])
    return {"name": "Splash", "objects": [camera, canvas, splash]}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    res = os.path.join(content, "Resources")
    write(os.path.join(content, "scenes", "Splash.json"), splash_scene())
    write(os.path.join(res, "Anim", "Splash", "Logo.anim"), logo_clip())
    write(os.path.join(res, "Anim", "Splash", "Splash.controller"),
          {"defaultState": "Logo", "states": [{"name": "Logo", "clip": "Anim/Splash/Logo"}]})


if __name__ == "__main__":
    main()
