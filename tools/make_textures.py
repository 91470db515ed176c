#!/usr/bin/env python3
"""Writes the game's images: the nine cube skins and the track, wall and particle textures.

Every pixel is computed from its coordinates, so re-running gives the same bytes.
Usage: make_textures.py [CONTENT_DIR]   (default: the repository's content/)
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402

SKIN = 64


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, k):
    return tuple(x * k for x in c)


def picture(size, pixel):
    return [[pixel(x, y) for x in range(size)] for y in range(size)]


def framed(fill):
    """A skin: the pattern inside a bevelled frame, so stacked cubes read apart."""
    def pixel(x, y):
        edge = min(x, y, SKIN - 1 - x, SKIN - 1 - y)
        c = fill(x, y)
        if edge < 2:
            return shade(c, 0.55)
        if edge < 5:
            lit = x < y  # top-left light, bottom-right shadow
            return shade(c, 1.18 if lit else 0.8)
        return c
    return picture(SKIN, pixel)


def skin0(x, y):  # sunny classic with an inner square
    a, b = hex_rgb("#FFC83D"), hex_rgb("#FF9F1C")
    inner = 14 <= x < 50 and 14 <= y < 50
    return b if inner and (x in (14, 15, 48, 49) or y in (14, 15, 48, 49)) else a


def skin1(x, y):  # blue checker
    return hex_rgb("#2E86FF") if ((x // 8) + (y // 8)) % 2 else hex_rgb("#E8F3FF")


def skin2(x, y):  # candy stripes
    return hex_rgb("#FF4FA3") if ((x + y) // 8) % 2 else hex_rgb("#9B5DE5")


def skin3(x, y):  # polka dots
    cx, cy = (x % 16) - 7.5, (y % 16) - 7.5
    return hex_rgb("#1B9E4B") if cx * cx + cy * cy < 20 else hex_rgb("#9BE564")


def skin4(x, y):  # sunset gradient
    return mix(hex_rgb("#FFB347"), hex_rgb("#E0309A"), y / (SKIN - 1))


def skin5(x, y):  # concentric squares
    ring = max(abs(x - 31.5), abs(y - 31.5)) // 5
    return hex_rgb("#00B4C8") if ring % 2 else hex_rgb("#B8F5FF")


def skin6(x, y):  # bricks
    row = y // 10
    off = 8 if row % 2 else 0
    mortar = y % 10 < 2 or (x + off) % 16 < 2
    return hex_rgb("#F2E3D5") if mortar else hex_rgb("#D64933")


def skin7(x, y):  # diamond
    d = abs(x - 31.5) + abs(y - 31.5)
    if d < 14:
        return hex_rgb("#FFFFFF")
    if d < 20:
        return hex_rgb("#F7D6FF")
    return hex_rgb("#7B2FF7")


def skin8(x, y):  # rainbow bands
    bands = ["#FF595E", "#FF924C", "#FFCA3A", "#8AC926", "#1982C4", "#6A4C93"]
    return hex_rgb(bands[(y * len(bands)) // SKIN])


SKINS = [skin0, skin1, skin2, skin3, skin4, skin5, skin6, skin7, skin8]


def track():
    """A track tile: pale with side rails and a faint centre dash, seamless along its length."""
    size = 64
    base, rail, dash = hex_rgb("#F4F0FA"), hex_rgb("#B9A7E8"), hex_rgb("#E2DAF5")

    def pixel(x, y):
        if x < 4 or x >= size - 4:
            return rail
        if 30 <= x < 34 and (y // 16) % 2 == 0:
            return dash
        return base
    return size, picture(size, pixel)


def wall():
    size = 32

    def pixel(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        return hex_rgb("#FF3D6E") if edge > 2 else hex_rgb("#B0153E")
    return size, picture(size, pixel)


def particle():
    """A soft white dot, alpha falling off from the centre."""
    size = 32

    def pixel(x, y):
        r = math.hypot(x - 15.5, y - 15.5) / 15.5
        return (255, 255, 255, max(0.0, 1.0 - r) ** 1.5 * 255)
    return size, picture(size, pixel)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    graphics = os.path.join(content, "Resources", "Graphics")
    skins = os.path.join(graphics, "CubeImages")
    os.makedirs(skins, exist_ok=True)
    for i, fill in enumerate(SKINS):
        pngwrite.write(os.path.join(skins, "cube%d.png" % i), SKIN, SKIN, framed(fill))
    for name, make, alpha in (("Track", track, False), ("Wall", wall, False), ("Particle", particle, True)):
        size, rows = make()
        pngwrite.write(os.path.join(graphics, name + ".png"), size, size, rows, alpha)


if __name__ == "__main__":
    main()
