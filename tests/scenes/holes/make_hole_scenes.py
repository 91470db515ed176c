#!/usr/bin/env python3
"""Writes level scenes for the hole-crossing tests with the game's own level generator.

Usage: make_hole_scenes.py LEVELS.json CONTENT_DIR
LEVELS.json holds a list of level descriptions in the format of tools/levels/; each is written to
CONTENT_DIR/scenes/NAME.json exactly as tools/make_level.py would write it, so the holes the
tests cross are the holes the game's levels have.
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import make_level  # noqa: E402
from contentgen.objects import write  # noqa: E402


# Every level ends in a finish section; these end in the shortest one, well past their holes.
SHORT_END = {
    "normal": {"kind": "barriers", "groups": [{"label": "1X", "pieces": 1}], "tenXPieces": 1},
    "upperRoad": {"length": 3, "items": []},
}


def main(levels, out):
    with open(levels, encoding="utf-8") as f:
        descs = json.load(f)
    for desc in descs:
        desc.setdefault("end", SHORT_END)
        write(os.path.join(out, "scenes", desc["name"] + ".json"), make_level.Level(desc).scene())


if __name__ == "__main__":
    main(*sys.argv[1:3])
