#!/usr/bin/env python3
"""Writes a content folder whose "HLevel1" holds TIMES (default 4) times HLevel1's objects.

The long level is HLevel1 laid end to end: its centre line is HLevel1's segments over and over,
its pickups, walls and pads are HLevel1's repeated every HLevel1 path length, and its end is
HLevel1's. Every other copy is HLevel1 mirrored (turns the other way, everything on the track
moved to the other side): HLevel1 ends turned 60 degrees from where it starts, so six copies laid
alike would close a ring and put the level's end on its start. As many copies are laid as make the scene (HUD, rig and end included) hold at least
TIMES as many objects as HLevel1's. The scene is made by tools/make_level.py; everything else in
the folder (templates, images, fonts, the other scenes) links to the game's own content, so the
level plays exactly as the game would play it.
Usage: make_long_level.py OUT_DIR [--times N]
"""

import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from make_level import CentreLine  # noqa: E402

NAME = "HLevel1"


def mirrored_segment(segment):
    out = dict(segment)
    if "turn" in out:
        out["turn"] = -out["turn"]
    return out


def mirrored_item(item):
    """The same item on the other side of the centre line."""
    out = dict(item)
    for key in ("x", "bridgeX"):
        if key in out:
            out[key] = -out[key]
    if "from" in out:
        out["from"], out["to"] = -item["to"], -item["from"]
    if "pillars" in out:
        out["pillars"] = [dict(p, x=-p["x"]) for p in item["pillars"]]
    return out


def long_description(desc, copies):
    length = CentreLine(desc["segments"]).length
    out = dict(desc)
    out["segments"] = []
    out["items"] = []
    for k in range(copies):
        mirror = k % 2 == 1
        out["segments"] += [mirrored_segment(s) if mirror else s for s in desc["segments"]]
        for item in desc["items"]:
            moved = mirrored_item(item) if mirror else dict(item)
            moved["at"] = item["at"] + k * length
            out["items"].append(moved)
    return out


def link_content(content, out):
    for entry in sorted(os.listdir(content)):
        if entry == "scenes":
            continue
        os.symlink(os.path.join(content, entry), os.path.join(out, entry))
    os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
    for scene in sorted(os.listdir(os.path.join(content, "scenes"))):
        if scene != NAME + ".json":
            os.symlink(os.path.join(content, "scenes", scene), os.path.join(out, "scenes", scene))


def object_count(scene_file):
    with open(scene_file, encoding="utf-8") as f:
        scene = json.load(f)
    stack, n = list(scene["objects"]), 0
    while stack:
        o = stack.pop()
        n += 1
        stack.extend(o.get("children", []))
    return n


def main(argv):
    if not argv:
        sys.exit(__doc__)
    out, times = argv[0], 4
    if "--times" in argv:
        times = int(argv[argv.index("--times") + 1])
    # HLevel1 as the level designer lays it out.
    described = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_level.py"), NAME, "--describe"],
                               check=True, capture_output=True, text=True)
    desc = json.loads(described.stdout)
    wanted = times * object_count(os.path.join(ROOT, "content", "scenes", NAME + ".json"))
    levels = os.path.join(out, "levels")
    os.makedirs(levels, exist_ok=True)
    link_content(os.path.join(ROOT, "content"), out)
    scene = os.path.join(out, "scenes", NAME + ".json")
    copies = times
    while True:
        with open(os.path.join(levels, NAME + ".json"), "w", encoding="utf-8") as f:
            json.dump(long_description(desc, copies), f, indent=1)
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_level.py"), NAME, "--levels", levels,
                        "--out", out], check=True)
        if object_count(scene) >= wanted:
            break
        copies += 1
    print(f"{NAME}: {copies} copies, {object_count(scene)} objects (HLevel1: {wanted // times})")


if __name__ == "__main__":
    main(sys.argv[1:])
