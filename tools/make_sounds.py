#!/usr/bin/env python3
"""Synthesises the game's sound effects as 16-bit mono WAV files.

Each clip is a short sum of enveloped tones and seeded noise, so the bytes never change between
runs. The clip names are the resource paths the HUD loads (docs/hud-sounds.md).
Usage: make_sounds.py [CONTENT_DIR]   (default: the repository's content/)
"""

import math
import os
import struct
import sys
import wave

RATE = 22050


class Noise:
    """A small LCG: the same hiss on every machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def envelope(t, length, attack=0.005, curve=4.0):
    if t < attack:
        return t / attack
    return math.exp(-curve * (t - attack) / max(length - attack, 1e-6))


def tone(freq_at, length, gain=0.5, attack=0.005, curve=4.0, harmonics=((1, 1.0),)):
    """freq_at(t) gives the pitch in Hz; the phase is integrated so sweeps stay clean."""
    n = int(length * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * freq_at(t) / RATE
        s = sum(w * math.sin(phase * h) for h, w in harmonics)
        out.append(gain * envelope(t, length, attack, curve) * s)
    return out


def noise(length, gain, seed, curve=6.0, smooth=0.0, attack=0.002):
    rng, n, out, last = Noise(seed), int(length * RATE), [], 0.0
    for i in range(n):
        t = i / RATE
        last = last * smooth + rng.next() * (1 - smooth)
        out.append(gain * envelope(t, length, attack, curve) * last)
    return out


def at(start, samples, into):
    first = int(start * RATE)
    need = first + len(samples)
    if len(into) < need:
        into.extend([0.0] * (need - len(into)))
    for i, s in enumerate(samples):
        into[first + i] += s
    return into


def pop(base):
    """A bubbly pop: a fast upward blip with a click on top."""
    out = tone(lambda t: base * (1 + 2.5 * t / 0.12), 0.12, 0.55, curve=5.0, harmonics=((1, 1.0), (2, 0.25)))
    return at(0, noise(0.02, 0.25, int(base), curve=8.0), out)


def chime(notes, step=0.07, length=0.35, gain=0.35):
    out = []
    for k, f in enumerate(notes):
        at(k * step, tone(lambda t, f=f: f, length, gain, curve=5.0, harmonics=((1, 1.0), (2, 0.3), (3, 0.12))), out)
    return out


def whoosh(length, seed, rising=True):
    out = noise(length, 0.5, seed, curve=2.0, smooth=0.85, attack=length * 0.35)
    sweep = tone(lambda t: (300 + 900 * t / length) if rising else (1200 - 900 * t / length),
                 length, 0.18, attack=length * 0.3, curve=2.5)
    for i, s in enumerate(sweep):
        out[i] += s
    return out


def thud():
    out = tone(lambda t: 180 * math.exp(-t * 9), 0.22, 0.7, curve=6.0, harmonics=((1, 1.0), (2, 0.2)))
    return at(0, noise(0.06, 0.35, 77, curve=7.0, smooth=0.5), out)


def click():
    out = tone(lambda t: 1800, 0.04, 0.35, attack=0.001, curve=9.0)
    return at(0, noise(0.015, 0.2, 5, curve=10.0), out)


def magnet():
    out = tone(lambda t: 220 + 40 * math.sin(2 * math.pi * 14 * t), 0.45, 0.3, attack=0.03, curve=3.0,
               harmonics=((1, 1.0), (2, 0.5), (3, 0.25)))
    return at(0.05, chime([880, 1320], step=0.08, length=0.3, gain=0.2), out)


def fanfare():
    out = []
    for k, f in enumerate([523.25, 659.25, 783.99, 1046.5]):
        at(k * 0.11, tone(lambda t, f=f: f, 0.5 if k == 3 else 0.2, 0.3, curve=3.5,
                          harmonics=((1, 1.0), (2, 0.4), (3, 0.15))), out)
    return out


# Feedback where the game had no sound: the gift's balloons, the shop, the offline payout, a failed run.

def balloon_pop():
    """A rubber burst: a sharp band of noise over a low thump."""
    out = noise(0.09, 0.7, 4242, curve=9.0, smooth=0.35, attack=0.001)
    return at(0, tone(lambda t: 140 * math.exp(-t * 12), 0.08, 0.45, attack=0.001, curve=7.0), out)


def purchase():
    """The charge: a metal clack, then two bright bells."""
    out = noise(0.03, 0.35, 909, curve=9.0, attack=0.001)
    return at(0.04, chime([1567.98, 2093.0], step=0.08, length=0.3, gain=0.3), out)


def draw_end():
    """The draw stops on its skin: a rising sparkle that settles on a held note."""
    out = chime([1046.5, 1318.5, 1568.0, 2093.0], step=0.05, length=0.25, gain=0.25)
    return at(0.2, tone(lambda t: 1568.0, 0.4, 0.22, attack=0.01, curve=3.0, harmonics=((1, 1.0), (2, 0.3))), out)


def collect():
    """Coins poured in: a quick run of small chimes."""
    out = []
    for k in range(6):
        at(k * 0.045, tone(lambda t, f=1760 + 220 * (k % 3): f, 0.12, 0.25, attack=0.002, curve=6.0,
                           harmonics=((1, 1.0), (3, 0.2))), out)
    return out


def fail():
    """A run lost: two falling tones."""
    out = []
    for k, f in enumerate([392.0, 311.13]):
        at(k * 0.22, tone(lambda t, f=f: f * (1 - 0.12 * t), 0.34, 0.35, attack=0.01, curve=3.0,
                          harmonics=((1, 1.0), (2, 0.35), (3, 0.1))), out)
    return out


# Resource path under Resources/ (no extension) -> samples.
CLIPS = {
    "Sounds/CubeCollect1": lambda: pop(520),
    "Sounds/CubeCollect2": lambda: pop(587),
    "Sounds/CubeCollect3": lambda: pop(660),
    "Sounds/Gem": lambda: chime([1318.5, 1975.5]),
    "Sounds/SpeedUp": lambda: whoosh(0.4, 31),
    "Sounds/Magnet": magnet,
    "Sounds/CheckPoint": lambda: chime([783.99, 987.77, 1174.66], step=0.06),
    "Sounds/CubeDrop": thud,
    "Sounds/Click": click,
    "Sounds/LevelPass": fanfare,
    "Sounds/BalloonPop": balloon_pop,
    "Sounds/Purchase": purchase,
    "Sounds/DrawEnd": draw_end,
    "Sounds/Collect": collect,
    "Sounds/Fail": fail,
}


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak) * 32767
    # A short fade at the end so no clip stops on a click.
    fade = min(len(samples), int(0.005 * RATE))
    frames = bytearray()
    for i, s in enumerate(samples):
        k = 1.0 if i < len(samples) - fade else (len(samples) - i) / fade
        frames += struct.pack("<h", int(round(max(-1.0, min(1.0, s * k)) * scale)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    for name, make in CLIPS.items():
        path = os.path.join(content, "Resources", name + ".wav")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_wav(path, make())


if __name__ == "__main__":
    main()
