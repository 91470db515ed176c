#!/usr/bin/env python3
"""Writes the zones' colour themes: the template "Prefabs/Theme/ThemeController" that every level
scene holds.

Each theme is a sky (the camera's clear colour and the fog, so the far track melts into it) and a
glow that the ground and the sea below take on. Themes follow each other zone by zone in this
order, and the first comes round again after the last.
Usage: make_themes.py [CONTENT_DIR]
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contentgen.objects import comp, obj, write  # noqa: E402

# (name, sky, glow of the ground and the sea)
THEMES = [
    ("Morning", "#BFE3FF", [0.10, 0.06, 0.26, 1]),
    ("Peach", "#FFCBA8", [0.34, 0.12, 0.04, 1]),
    ("Mint", "#B4F0D6", [0.04, 0.26, 0.17, 1]),
    ("Dusk", "#4A3C7E", [0.26, 0.10, 0.42, 1]),
    ("Candy", "#FFC4E4", [0.36, 0.05, 0.22, 1]),
    ("Dunes", "#FFE2A0", [0.30, 0.21, 0.02, 1]),
    ("Deep", "#21507C", [0.00, 0.22, 0.34, 1]),
    ("Lime", "#DCF5A6", [0.14, 0.28, 0.00, 1]),
]


def theme_controller():
    fields = {
        "themeBackGroundColors": [sky for _, sky, _ in THEMES],
        "themeGroundColors": [glow for _, _, glow in THEMES],
        "mainGroundMat": "Materials/Track",
        "backGroundMat": "Materials/Sea",
    }
    return {"name": "ThemeController", "root": obj("ThemeController", [comp("ThemeController", fields)])}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    write(os.path.join(content, "Resources", "Prefabs", "Theme", "ThemeController.json"), theme_controller())


if __name__ == "__main__":
    main()
