"""Minimal PNG writer: 8-bit RGB or RGBA, zlib at a fixed level so the bytes never change."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(width, height, pixels, alpha=False):
    """pixels: rows top to bottom, each a list of (r, g, b[, a]) tuples of ints 0..255."""
    channels = 4 if alpha else 3
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter: simplest, and still deterministic
        for px in row:
            raw.extend(int(max(0, min(255, round(c)))) for c in px[:channels])
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))


def write(path, width, height, pixels, alpha=False):
    with open(path, "wb") as out:
        out.write(encode(width, height, pixels, alpha))
