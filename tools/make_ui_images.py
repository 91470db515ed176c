#!/usr/bin/env python3
"""Draws the HUD's images into content/Resources/Graphics/UI/.

Plain shapes, white on transparent where the HUD tints them, so colours live in the content and
not in the pictures. Deterministic: the same script writes the same bytes. Standard library only
(PNG through zlib).

    python3 tools/make_ui_images.py [--out DIR | --content CONTENT_DIR]
"""

import argparse
import math
import os
import struct
import zlib

SAMPLES = 4  # supersampling per axis, for smooth edges


def write_png(path, width, height, pixels):
    """pixels: bytes of RGBA rows, top row first."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)  # no filter
        raw += pixels[y * stride:(y + 1) * stride]

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(size, shapes):
    """shapes: list of (inside(x, y) -> bool, (r, g, b, a)); later shapes paint over earlier ones.
    Coordinates are 0..1 across the image, y down."""
    width, height = size
    out = bytearray(width * height * 4)
    n = SAMPLES * SAMPLES
    for py in range(height):
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / width
                    y = (py + (sy + 0.5) / SAMPLES) / height
                    colour = (0, 0, 0, 0)
                    for inside, c in shapes:
                        if inside(x, y):
                            colour = c
                    a = colour[3] / 255.0
                    acc[0] += colour[0] * a
                    acc[1] += colour[1] * a
                    acc[2] += colour[2] * a
                    acc[3] += a
            i = (py * width + px) * 4
            alpha = acc[3] / n
            if alpha > 0:
                for k in range(3):
                    out[i + k] = min(255, round(acc[k] / acc[3]))
            out[i + 3] = min(255, round(alpha * 255))
    return width, height, bytes(out)


# Shapes, in unit coordinates.

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, a0=-math.pi, a1=math.pi):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.atan2(y - cy, x - cx)
        return r0 <= d <= r1 and a0 <= a <= a1
    return inside


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def bar(x0, y0, x1, y1, width):
    """A thick line segment with round ends."""
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return inside


def gear(cx, cy, r, teeth):
    body = circle(cx, cy, r * 0.72)
    hole = circle(cx, cy, r * 0.3)

    def inside(x, y):
        if hole(x, y):
            return False
        if body(x, y):
            return True
        d = math.hypot(x - cx, y - cy)
        a = math.atan2(y - cy, x - cx)
        step = 2 * math.pi / teeth
        nearest = round(a / step) * step
        return d <= r and abs(math.sin(a - nearest)) * d <= r * 0.14
    return inside


WHITE = (255, 255, 255, 255)
DARK = (40, 44, 60, 255)
RED = (230, 70, 70, 255)


def speaker():
    return [(polygon([(0.18, 0.38), (0.32, 0.38), (0.52, 0.2), (0.52, 0.8), (0.32, 0.62), (0.18, 0.62)]), WHITE)]


def phone():
    return [(rounded_rect(0.34, 0.16, 0.66, 0.84, 0.06), WHITE),
            (rounded_rect(0.39, 0.24, 0.61, 0.72, 0.02), DARK)]


def cross():
    return [(bar(0.6, 0.36, 0.86, 0.64, 0.08), RED), (bar(0.6, 0.64, 0.86, 0.36, 0.08), RED)]


def shield():
    """A shield with a tick: the privacy settings."""
    body = polygon([(0.5, 0.2), (0.76, 0.3), (0.74, 0.56), (0.5, 0.82), (0.26, 0.56), (0.24, 0.3)])
    return [(body, WHITE), (bar(0.38, 0.5, 0.47, 0.6, 0.05), DARK), (bar(0.47, 0.6, 0.63, 0.4, 0.05), DARK)]


def backdrop():
    return [(circle(0.5, 0.5, 0.48), DARK)]


def star(cx, cy, r_out, r_in, aspect=1.0):
    """r_out, r_in across the image's height; aspect = height / width keeps the points even."""
    points = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / 5
        points.append((cx + r * aspect * math.cos(a), cy + r * math.sin(a)))
    return polygon(points)


def box_px(size, inset, radius):
    """A rounded rectangle with round (not stretched) corners, inset and radius in pixels."""
    w, h = size

    def inside(x, y):
        px, py = x * w, y * h
        if not (inset <= px <= w - inset and inset <= py <= h - inset):
            return False
        cx = min(max(px, inset + radius), w - inset - radius)
        cy = min(max(py, inset + radius), h - inset - radius)
        return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius
    return inside


def restart_arrow():
    # Three quarters of a ring, open at the top right, with an arrowhead at its end.
    return [(ring(0.5, 0.5, 0.2, 0.29, -math.pi * 0.42, math.pi * 1.25), WHITE),
            (ring(0.5, 0.5, 0.2, 0.29, -math.pi, -math.pi * 0.75), WHITE),
            (polygon([(0.56, 0.1), (0.78, 0.27), (0.54, 0.4)]), WHITE)]


def shop_bag():
    return [(ring(0.5, 0.36, 0.12, 0.17, -math.pi, 0), WHITE),
            (polygon([(0.24, 0.36), (0.76, 0.36), (0.82, 0.86), (0.18, 0.86)]), WHITE),
            (circle(0.38, 0.5, 0.04), DARK), (circle(0.62, 0.5, 0.04), DARK)]


def chequer(x0, y0, x1, y1, columns, rows):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        i = min(columns - 1, int((x - x0) / (x1 - x0) * columns))
        j = min(rows - 1, int((y - y0) / (y1 - y0) * rows))
        return (i + j) % 2 == 0
    return inside


def rays(count):
    def inside(x, y):
        d = math.hypot(x - 0.5, y - 0.5)
        a = math.atan2(y - 0.5, x - 0.5)
        step = 2 * math.pi / count
        return 0.08 < d <= 0.5 and abs(math.sin((a - round(a / step) * step))) * d <= 0.045 + d * 0.12
    return inside


GOLD = (255, 200, 40, 255)
SOFT = (255, 255, 255, 70)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def shade(colour, k):
    return tuple(min(255, round(c * k)) for c in colour[:3]) + (colour[3],)


def balloon_body(x, y):
    # An egg: rounder at the top, narrowing toward the knot.
    ry = 0.4
    cy = 0.43
    t = (y - cy) / ry
    rx = 0.4 * (1.0 - 0.18 * max(0.0, t))
    return ((x - 0.5) / rx) ** 2 + t * t <= 1.0


def balloon(colour, stripes=None):
    """A glossy balloon in its own colours (the rainbow one is drawn in stripes)."""
    shapes = [(polygon([(0.44, 0.86), (0.56, 0.86), (0.52, 0.81), (0.48, 0.81)]), shade(colour, 0.8))]
    if stripes:
        for i, c in enumerate(stripes):
            lo = i / len(stripes)
            hi = (i + 1) / len(stripes)
            shapes.append((lambda x, y, lo=lo, hi=hi: balloon_body(x, y) and lo <= (x * 0.6 + y * 0.8) / 1.4 <= hi + 0.001,
                           c))
    else:
        shapes.append((balloon_body, colour))
        # The side away from the light.
        shapes.append((lambda x, y: balloon_body(x, y) and not ellipse(0.44, 0.38, 0.36, 0.4)(x, y), shade(colour, 0.78)))
    shapes.append((ellipse(0.36, 0.25, 0.07, 0.11), (255, 255, 255, 170)))
    shapes.append((ellipse(0.33, 0.4, 0.025, 0.04), (255, 255, 255, 120)))
    return shapes


def question_mark():
    return [(ring(0.5, 0.36, 0.12, 0.21, -math.pi, math.pi * 0.5), WHITE),
            (bar(0.5, 0.57, 0.5, 0.64, 0.09), WHITE),
            (circle(0.5, 0.8, 0.065), WHITE)]


def outline_px(size, width, radius):
    outer = box_px(size, 0, radius)
    inner = box_px(size, width, max(0.0, radius - width))
    return lambda x, y: outer(x, y) and not inner(x, y)


def sparkle():
    return [(polygon([(0.5, 0.0), (0.58, 0.42), (1.0, 0.5), (0.58, 0.58), (0.5, 1.0), (0.42, 0.58), (0.0, 0.5),
                      (0.42, 0.42)]), WHITE)]


RAINBOW = [(255, 84, 84, 255), (255, 170, 50, 255), (255, 230, 70, 255), (90, 220, 110, 255), (70, 170, 255, 255),
           (170, 100, 255, 255)]

IMAGES = {
    "SoundOn": ((96, 96), backdrop() + speaker() + [
        (ring(0.52, 0.5, 0.12, 0.18, -0.9, 0.9), WHITE),
        (ring(0.52, 0.5, 0.24, 0.3, -0.9, 0.9), WHITE)]),
    "SoundOff": ((96, 96), backdrop() + speaker() + cross()),
    "VibrationOn": ((96, 96), backdrop() + phone() + [
        (bar(0.22, 0.36, 0.22, 0.64, 0.05), WHITE), (bar(0.78, 0.36, 0.78, 0.64, 0.05), WHITE)]),
    "VibrationOff": ((96, 96), backdrop() + phone() + [(bar(0.22, 0.22, 0.78, 0.78, 0.08), RED)]),
    "Settings": ((96, 96), backdrop() + [(gear(0.5, 0.5, 0.34, 8), WHITE)]),
    "Privacy": ((96, 96), backdrop() + shield()),
    "Gem": ((64, 64), [(polygon([(0.5, 0.08), (0.9, 0.4), (0.5, 0.94), (0.1, 0.4)]), (80, 220, 255, 255)),
                       (polygon([(0.5, 0.08), (0.7, 0.4), (0.5, 0.94), (0.3, 0.4)]), (170, 240, 255, 255))]),
    "Panel": ((64, 64), [(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.2), WHITE)]),
    # Drawn in nine slices (contentgen/ui.py's SLICED): corners of 28 px within a border of 30.
    "Button": ((96, 96), [(box_px((96, 96), 0, 28), WHITE)]),
    "Bar": ((128, 16), [(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.5), WHITE)]),
    "Marker": ((48, 48), [(circle(0.5, 0.5, 0.48), WHITE), (circle(0.5, 0.5, 0.3), (255, 200, 40, 255))]),
    "SwipeHint": ((128, 64), [
        (polygon([(0.02, 0.5), (0.2, 0.2), (0.2, 0.8)]), WHITE),
        (polygon([(0.98, 0.5), (0.8, 0.2), (0.8, 0.8)]), WHITE),
        (bar(0.2, 0.5, 0.8, 0.5, 0.12), WHITE),
        (circle(0.5, 0.5, 0.2), (255, 200, 40, 255))]),
    # Pieces of the run's end: the restart icon, the shop, the skin badge, the video icon, the panels.
    "Restart": ((96, 96), backdrop() + restart_arrow()),
    "Shop": ((96, 96), shop_bag()),
    "Badge": ((48, 48), [(circle(0.5, 0.5, 0.48), WHITE), (circle(0.5, 0.5, 0.38), (235, 45, 60, 255))]),
    "Video": ((64, 64), [(rounded_rect(0.08, 0.26, 0.64, 0.74, 0.08), WHITE),
                         (polygon([(0.66, 0.5), (0.92, 0.28), (0.92, 0.72)]), WHITE)]),
    "Gift": ((64, 64), [(rounded_rect(0.14, 0.44, 0.86, 0.9, 0.05), WHITE),
                        (rounded_rect(0.08, 0.3, 0.92, 0.46, 0.04), WHITE),
                        (polygon([(0.45, 0.3), (0.55, 0.3), (0.55, 0.9), (0.45, 0.9)]), DARK),
                        (ring(0.38, 0.22, 0.04, 0.1), WHITE), (ring(0.62, 0.22, 0.04, 0.1), WHITE)]),
    "Card": ((150, 190), [(box_px((150, 190), 0, 16), WHITE), (box_px((150, 190), 5, 12), (236, 240, 255, 255))]),
    "Ribbon": ((256, 72), [(polygon([(0.0, 0.2), (0.12, 0.2), (0.12, 0.95), (0.0, 0.95), (0.05, 0.575)]), SOFT),
                           (polygon([(1.0, 0.2), (0.88, 0.2), (0.88, 0.95), (1.0, 0.95), (0.95, 0.575)]), SOFT),
                           (rounded_rect(0.08, 0.05, 0.92, 0.8, 0.0), WHITE)]),
    "Stars": ((192, 72), [(star(0.18, 0.6, 0.36, 0.15, 0.375), GOLD), (star(0.82, 0.6, 0.36, 0.15, 0.375), GOLD),
                          (star(0.5, 0.52, 0.47, 0.2, 0.375), GOLD)]),
    "Pill": ((128, 64), [(box_px((128, 64), 0, 31.9), WHITE)]),
    "Flag": ((48, 48), [(bar(0.2, 0.12, 0.2, 0.92, 0.07), WHITE), (chequer(0.24, 0.14, 0.86, 0.56, 4, 3), WHITE),
                        (rounded_rect(0.24, 0.14, 0.86, 0.56, 0.0), (255, 255, 255, 60))]),
    "Rays": ((128, 128), [(rays(12), (255, 255, 255, 255))]),
    "BarTrack": ((254, 16), [(box_px((254, 16), 0, 7.9), WHITE)]),
    "Circle": ((48, 48), [(circle(0.5, 0.5, 0.48), WHITE)]),
    # The gift scenes and the shop.
    "BalloonRed": ((112, 140), balloon((255, 78, 110, 255))),
    "BalloonYellow": ((112, 140), balloon((255, 205, 50, 255))),
    "BalloonBlue": ((112, 140), balloon((60, 160, 255, 255))),
    "BalloonGreen": ((112, 140), balloon((80, 215, 110, 255))),
    "BalloonPurple": ((112, 140), balloon((175, 100, 255, 255))),
    "BalloonRainbow": ((112, 140), balloon((255, 120, 160, 255), RAINBOW)),
    "QuestionMark": ((64, 64), question_mark()),
    "Outline": ((150, 190), [(outline_px((150, 190), 7, 18), WHITE)]),
    "Sparkle": ((32, 32), sparkle()),
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="the folder of the images (default content/Resources/Graphics/UI)")
    parser.add_argument("--content", default=os.path.join(root, "content"), help="the content folder to write into")
    args = parser.parse_args()
    args.out = args.out or os.path.join(args.content, "Resources", "Graphics", "UI")
    os.makedirs(args.out, exist_ok=True)
    for name in sorted(IMAGES):
        size, shapes = IMAGES[name]
        width, height, pixels = render(size, shapes)
        write_png(os.path.join(args.out, name + ".png"), width, height, pixels)
        print(name + ".png")


if __name__ == "__main__":
    main()
