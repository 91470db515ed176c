#!/usr/bin/env python3
"""Draws the game's desktop icon, dist/linux/cubetrail.png (256x256 RGBA), which `cmake --install`
puts under share/icons/hicolor/256x256/apps/ for the desktop entry beside it.

The game's look in one picture: on a rounded square in the shop's blue, a column of three cubes
in the skins' colours, the small rider on top. Deterministic: the same script writes the same
bytes. Standard library only.

    python3 tools/make_icon.py [DIST_DIR]   (default: the repository's dist/)
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402

SIZE = 256
SAMPLES = 2  # supersampling per axis, for smooth edges


def hex_colour(text, alpha=255):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5)) + (alpha,)


def rounded_square(x, y, lo, hi, radius):
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_polygon(x, y, points):
    inside = False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def cube(cx, top, width, depth, colour):
    """A cube seen from a little above: its top face, then its front and side, darker."""
    w, d = width / 2, depth
    top_face = [(cx - w, top + d / 2), (cx - w + d, top), (cx + w + d, top), (cx + w, top + d / 2)]
    front = [(cx - w, top + d / 2), (cx + w, top + d / 2), (cx + w, top + d / 2 + width), (cx - w, top + d / 2 + width)]
    side = [(cx + w, top + d / 2), (cx + w + d, top), (cx + w + d, top + width), (cx + w, top + d / 2 + width)]
    shade = lambda k: tuple(round(c * k) for c in colour[:3]) + (255,)
    return [(lambda x, y, p=front: in_polygon(x, y, p), colour),
            (lambda x, y, p=side: in_polygon(x, y, p), shade(0.72)),
            (lambda x, y, p=top_face: in_polygon(x, y, p), shade(1.18 if max(colour[:3]) < 216 else 1.0))]


GROUND = 206  # where the column stands
CUBE, DEPTH = 50, 16  # a cube's front side and how far its top and side reach back
COLUMN_X = 128 - DEPTH / 2  # the front's centre, so front and side sit in the middle


def shapes():
    out = [(lambda x, y: rounded_square(x, y, 8, 248, 52), hex_colour("#2F8BE0")),
           (lambda x, y: rounded_square(x, y, 8, 248, 52) and y > GROUND, hex_colour("#2566B8"))]
    for k, colour in enumerate(["#4CD964", "#FF5D8F", "#FFD23F"]):  # bottom to top
        out += cube(COLUMN_X, GROUND - (k + 1) * CUBE - DEPTH / 2, CUBE, DEPTH, hex_colour(colour))
    # The rider, standing on the middle of the top cube: a body and a head.
    rider_x, feet = COLUMN_X + DEPTH / 2, GROUND - 3 * CUBE - DEPTH / 4
    out.append((lambda x, y: abs(x - rider_x) <= 9 and feet - 22 <= y <= feet, hex_colour("#FFFFFF")))
    out.append((lambda x, y: (x - rider_x) ** 2 + (y - (feet - 32)) ** 2 <= 11 ** 2, hex_colour("#FFFFFF")))
    return out


def render():
    painted = shapes()
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES
                    colour = (0, 0, 0, 0)
                    for inside, fill in painted:
                        if inside(x, y):
                            colour = fill
                    a = colour[3] / 255.0
                    for i in range(3):
                        acc[i] += colour[i] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            rgb = [c / acc[3] if acc[3] > 0 else 0 for c in acc[:3]]
            row.append((rgb[0], rgb[1], rgb[2], alpha * 255))
        rows.append(row)
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    dist = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "dist")
    os.makedirs(os.path.join(dist, "linux"), exist_ok=True)
    pngwrite.write(os.path.join(dist, "linux", "cubetrail.png"), SIZE, SIZE, render(), alpha=True)


if __name__ == "__main__":
    main()
