#!/usr/bin/env python3
"""Writes the seed inputs of the font, image and WAV fuzz targets into tests/fuzz/corpus/.

Each seed is small and whole, so the fuzzer starts from a file every loader takes:
  font_file/tiny*.ttf   three glyphs (a box, a triangle, a composite of it), a format 4
                        character map for 'A' and 'V', and 'AV' kerned by a 'kern' pair
                        or by the two kinds of GPOS pair adjustment
  image_file/*.bin      a byte choosing grey or RGBA decoding, then a PNG (RGBA, grey, palette)
  wav_file/*.wav        8-bit mono and 16-bit stereo PCM
Run it again only to change the seeds: python3 tests/fuzz/make_seeds.py
"""
import os
import struct
import wave
import zlib

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def glyph(contour_points, bbox):
    """A simple glyph of one contour, every point on the curve, coordinates as 16-bit deltas."""
    data = struct.pack(">hhhhh", 1, *bbox) + struct.pack(">HH", len(contour_points) - 1, 0)
    data += bytes([0x01] * len(contour_points))
    x = y = 0
    xs, ys = b"", b""
    for px, py in contour_points:
        xs += struct.pack(">h", px - x)
        ys += struct.pack(">h", py - y)
        x, y = px, py
    return data + xs + ys


def pair_positioning():
    """GPOS with one pair-adjustment lookup of two subtables: format 1 (glyph pairs) and format 2
    (classes), each moving glyph 2 closer after glyph 1."""
    pairs = struct.pack(">HHHHHH", 1, 12, 4, 0, 1, 18)  # format, coverage, value formats, sets
    pairs += struct.pack(">HHH", 1, 1, 1)  # coverage: glyph 1
    pairs += struct.pack(">HHh", 1, 2, -50)  # the set: glyph 2, x advance
    classes = struct.pack(">HHHHHHHH", 2, 24, 4, 0, 30, 40, 2, 2)  # format ... class counts
    classes += struct.pack(">hhhh", 0, 0, 0, -40)  # per first class, per second class: (1, 1) is -40
    classes += struct.pack(">HHH", 1, 1, 1)  # coverage: glyph 1
    classes += struct.pack(">HHHHH", 2, 1, 1, 1, 1)  # first glyph classes: range 1-1 is class 1
    classes += struct.pack(">HHHH", 1, 2, 1, 1)  # second glyph classes: glyph 2 is class 1
    lookup = struct.pack(">HHHHH", 2, 0, 2, 10, 10 + len(pairs)) + pairs + classes
    return struct.pack(">HHHHH", 1, 0, 0, 0, 10) + struct.pack(">HH", 1, 4) + lookup


def tiny_font(kerning):
    glyphs = [
        glyph([(50, 0), (450, 0), (450, 700), (50, 700)], (50, 0, 450, 700)),
        glyph([(0, 0), (500, 0), (250, 700)], (0, 0, 500, 700)),
        # A composite: glyph 1 placed at (0, 0) by 16-bit x and y values.
        struct.pack(">hhhhh", -1, 0, 0, 500, 700) + struct.pack(">HHhh", 0x0003, 1, 0, 0),
    ]
    glyf, loca = b"", []
    for g in glyphs:
        loca.append(len(glyf) // 2)
        glyf += g + (b"\0" if len(g) % 2 else b"")
    loca.append(len(glyf) // 2)
    segments = [(65, 65, 1 - 65), (86, 86, 2 - 86), (0xFFFF, 0xFFFF, 1)]
    ends = b"".join(struct.pack(">H", s[1]) for s in segments)
    starts = b"".join(struct.pack(">H", s[0]) for s in segments)
    deltas = b"".join(struct.pack(">h", s[2]) for s in segments)
    offsets = b"\0\0" * len(segments)
    count = len(segments)
    format4 = struct.pack(">HHHHHHH", 4, 16 + 8 * count, 0, 2 * count, 4, 1, 2 * count - 4)
    format4 += ends + b"\0\0" + starts + deltas + offsets
    tables = {
        b"cmap": struct.pack(">HHHHI", 0, 1, 3, 1, 12) + format4,
        b"glyf": glyf,
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                             0, 0, 500, 700, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 0, 600, 0, 0, 500, 1, 0, 0, 0, 0, 0,
                             0, 0, 3),
        b"hmtx": struct.pack(">HhHhHh", 500, 50, 550, 0, 550, 0),
        b"loca": b"".join(struct.pack(">H", at) for at in loca),
        b"maxp": struct.pack(">IH", 0x00005000, len(glyphs)),
    }
    if kerning == "kern":
        tables[b"kern"] = struct.pack(">HH", 0, 1) + struct.pack(">HHHHHHH", 0, 20, 1, 1, 6, 0, 0) + struct.pack(">HHh", 1, 2, -80)
    else:
        tables[b"GPOS"] = pair_positioning()
    directory = struct.pack(">IHHHH", 0x00010000, len(tables), 128, 3, len(tables) * 16 - 128)
    body = b""
    offset = 12 + 16 * len(tables)
    for tag in sorted(tables):
        data = tables[tag]
        directory += tag + struct.pack(">III", 0, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return directory + body


def png(width, height, colour_type, rows, palette=None):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    if palette:
        data += chunk(b"PLTE", palette)
    return data + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def wav(name, channels, width, frames):
    path = os.path.join(CORPUS, "wav_file", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(width)
        out.setframerate(22050)
        out.writeframes(frames)


write("font_file", "tiny.ttf", tiny_font("kern"))
write("font_file", "tiny-gpos.ttf", tiny_font("GPOS"))
write("image_file", "rgba.bin", b"\0" + png(2, 1, 6, [bytes([255, 0, 0, 255, 0, 0, 255, 128])]))
write("image_file", "grey.bin", b"\1" + png(3, 2, 0, [bytes([0, 128, 255]), bytes([255, 128, 0])]))
write("image_file", "palette.bin", b"\0" + png(2, 2, 3, [bytes([0, 1]), bytes([1, 0])], bytes([0, 0, 0, 255, 255, 255])))
wav("mono8.wav", 1, 1, bytes(range(0, 256, 8)))
wav("stereo16.wav", 2, 2, b"".join(struct.pack("<hh", i * 900, -i * 900) for i in range(16)))
