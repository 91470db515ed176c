#!/usr/bin/env python3
"""Writes a level scene from its description in tools/levels/NAME.json.

The description is a centre line of straights and turns, a list of things placed along it by
distance and sideways offset, and the end of the level (docs/run-content.md, "End sections").
Out come the "Spline" path, the track tiles, the obstacles and pickups, the finish line and both
end sections, the player rig at the start, the light, the fog and the HUD.
Levels named in tools/levels/_lap.json are laid out by the designer (contentgen/designer.py);
--describe prints their descriptions instead of writing scenes.
Usage: make_level.py [NAME ...] [--levels DIR] [--out CONTENT_DIR] [--describe]
(default: every level of tools/levels/, into content/; tests/scenes/flow holds test levels made
with --levels tests/scenes/flow/levels --out tests/scenes/flow)
"""

import json
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contentgen.objects import comp, instance, num, obj, write  # noqa: E402
from contentgen.ends import EndLayout  # noqa: E402
from contentgen.rig import player_rig  # noqa: E402
from contentgen import designer  # noqa: E402

# The bottom cube's centre rides the path; the track surface is half a cube below it.
PATH_Y = 0.1
CUBE = 0.2
TILE = 1.0          # longest track tile
POINT_STEP = 1.0    # spacing of the path's control points
RUN_OUT = 3.0       # track beyond the last thing on it
PILLAR = 0.24       # an obstacle pillar's side


class CentreLine:
    """Straights and circular turns, walked by distance. Yaw in degrees, positive turns right."""

    def __init__(self, segments):
        self.parts = []  # (start distance, length, start x, start z, start yaw, signed radius or None)
        s, x, z, yaw = 0.0, 0.0, 0.0, 0.0
        for seg in segments:
            if "straight" in seg:
                length, radius = float(seg["straight"]), None
            else:
                radius = float(seg["radius"]) * (1 if seg["turn"] > 0 else -1)
                length = abs(math.radians(seg["turn"])) * abs(radius)
            self.parts.append((s, length, x, z, yaw, radius))
            x, z, yaw = self._walk(self.parts[-1], length)
            s += length
        self.length = s

    @staticmethod
    def _walk(part, t):
        _, _, x0, z0, yaw0, radius = part
        a0 = math.radians(yaw0)
        if radius is None:
            return x0 + t * math.sin(a0), z0 + t * math.cos(a0), yaw0
        # Centre of the turn lies `radius` to the right (negative: left).
        cx, cz = x0 + radius * math.cos(a0), z0 - radius * math.sin(a0)
        a = a0 + t / radius
        return cx - radius * math.cos(a), cz + radius * math.sin(a), math.degrees(a)

    def part_at(self, s):
        for part in self.parts:
            if s <= part[0] + part[1]:
                return part
        return self.parts[-1]

    def at(self, s):
        """(x, z, yaw, signed radius) at distance s; past the end the last straight runs on."""
        part = self.part_at(s)
        x, z, yaw = self._walk(part, s - part[0])
        return x, z, yaw, part[5]

    def place(self, s, side=0.0, y=0.0):
        x, z, yaw, _ = self.at(s)
        a = math.radians(yaw)
        return [x + side * math.cos(a), y, z - side * math.sin(a)], yaw

    def breaks(self):
        return [p[0] for p in self.parts] + [self.length]


def rot(yaw):
    return [0, num(yaw), 0]


class Level:
    def __init__(self, desc):
        self.desc = desc
        self.line = CentreLine(desc["segments"])
        self.width = float(desc.get("trackWidth", 1.3))
        self.run_out = RUN_OUT
        self.track, self.obstacles, self.pickups = [], [], []
        self.counts = {}
        if "end" not in desc:
            raise ValueError("%s: a level needs an \"end\"" % desc["name"])
        self.end = EndLayout(self, desc["end"])

    def name(self, base):
        n = self.counts.get(base, 0) + 1
        self.counts[base] = n
        return "%s (%d)" % (base, n)

    def put(self, into, template, base, s, side=0.0, y=0.0, scale=None, tag=None, overrides=None):
        pos, yaw = self.line.place(s, side, y)
        into.append(instance(template, name=self.name(base), position=pos, rotation=rot(yaw), scale=scale, tag=tag,
                             overrides=overrides))

    # Track surface.

    def stretch(self, s, side):
        """How much longer a tile edge at `side` is than the centre line, on a turn."""
        radius = self.line.at(s)[3]
        if radius is None:
            return 1.0
        return max(0.2, 1.0 + side / radius)

    def tiles(self, a, b, into=None, overrides=None):
        """Track from distance a to b, into `into` (default the level's track); `overrides` go on
        each surface tile."""
        into = self.track if into is None else into
        cuts = sorted({a, b} | {c for c in self.line.breaks() if a < c < b})
        for lo, hi in zip(cuts, cuts[1:]):
            n = max(1, math.ceil((hi - lo) / TILE - 1e-9))
            for i in range(n):
                t0, t1 = lo + (hi - lo) * i / n, lo + (hi - lo) * (i + 1) / n
                mid, length = (t0 + t1) / 2, t1 - t0
                outer = max(self.stretch(mid, self.width / 2), self.stretch(mid, -self.width / 2))
                self.put(into, "Prefabs/Track/Ground", "Ground", mid, 0, -0.15,
                         [self.width, 0.3, length * outer + 0.02], overrides=overrides)
                for side in (-1, 1):
                    off = side * (self.width / 2 + 0.03)
                    self.put(into, "Prefabs/Track/Kerb", "Kerb", mid, off, 0.03,
                             [0.06, 0.06, length * self.stretch(mid, off) + 0.01])

    def build_track(self):
        gaps = sorted((it["at"], it["at"] + it["length"]) for it in self.desc["items"] if it["kind"] == "hole")
        s = 0.0
        for a, b in gaps:
            self.tiles(s - 1.0 if s == 0 else s, a)
            s = b
        # The end sections bring their own track from where the path ends.
        self.tiles(s, self.end.start)

    # Things on the track.

    def wall(self, s, lo, hi, height, into=None):
        for k in range(height):
            self.put(into if into is not None else self.obstacles, "Prefabs/Track/WallPiece", "WallPiece", s,
                     (lo + hi) / 2, CUBE * k + CUBE / 2, [hi - lo, CUBE - 0.02, CUBE])

    def item(self, it):
        kind, s = it["kind"], float(it["at"])
        row = lambda: [s + i * float(it.get("spacing", 0.5)) for i in range(int(it.get("count", 1)))]
        if kind == "cubes":
            for t in row():
                self.put(self.pickups, "Prefabs/CollectableCube", "CollectableCube", t, it["x"], CUBE / 2)
        elif kind == "gems":
            for t in row():
                self.put(self.pickups, "Prefabs/Gem", "Gem", t, it["x"], 0.15)
        elif kind == "speedPad":
            self.put(self.pickups, "Prefabs/SpeedUp", "SpeedUp", s, it["x"])
        elif kind == "magnet":
            self.put(self.pickups, "Prefabs/Magnet", "Magnet", s, it["x"], 0.15)
        elif kind == "superCube":
            self.put(self.pickups, "Prefabs/SuperCollectableCube", "SuperCollectableCube", s, it["x"], 0.13)
        elif kind == "checkpoint":
            self.put(self.pickups, "Prefabs/CheckPoint", "CheckPoint", s)
        elif kind == "wall":
            self.wall(s, float(it["from"]), float(it["to"]), int(it["height"]))
        elif kind == "raisedWall":
            h, w = int(it["height"]), self.width
            self.wall(s + CUBE / 2, -w / 2, w / 2, h)
            # The top sits a little under the next cube so the column drops onto it, never snags.
            top = CUBE * h - 0.01
            a, b = s + CUBE, s + float(it["length"])
            n = max(1, math.ceil((b - a) / TILE))
            for i in range(n):
                t0, t1 = a + (b - a) * i / n, a + (b - a) * (i + 1) / n
                self.put(self.obstacles, "Prefabs/Track/HighWall", "HighWall", (t0 + t1) / 2, 0, top / 2,
                         [w, top, (t1 - t0) + 0.01])
        elif kind == "obstacles":
            self.obstacle_cluster(s, it)
        elif kind == "hole":
            length, bx, bw, w = float(it["length"]), float(it["bridgeX"]), float(it["bridgeWidth"]), self.width
            mid = s + length / 2
            # The pit floor stops short of the bridge, so a cube on the bridge never touches it.
            for lo, hi in ((-w / 2, bx - bw / 2), (bx + bw / 2, w / 2)):
                if hi - lo > 0.01:
                    self.put(self.obstacles, "Prefabs/Track/Hole", "Hole", mid, (lo + hi) / 2, -0.35,
                             [hi - lo, 0.6, length])
            self.put(self.obstacles, "Prefabs/Track/Bridge", "Bridge", mid, bx, -0.05, [bw, 0.1, length + 0.1])
        else:
            raise ValueError("unknown item kind %r" % kind)

    def obstacle_cluster(self, s, it):
        """Pillars of obstacle cubes; each pillar is one group of the cluster's `obstacle`."""
        name = self.name("Obstacle")
        pillars, groups = [], []
        for p, pillar in enumerate(it["pillars"], 1):
            pillar_name = "Pillar (%d)" % p
            cubes = []
            for k in range(int(pillar["height"])):
                pos, yaw = self.line.place(s + float(pillar.get("dz", 0)), float(pillar["x"]), CUBE * k + CUBE / 2)
                cubes.append(instance("Prefabs/Track/ObstacleCube", name="Cube (%d)" % (k + 1), position=pos,
                                      rotation=rot(yaw), scale=[PILLAR, CUBE - 0.02, PILLAR]))
            pillars.append(obj(pillar_name, children=cubes))
            groups.append({"cubes": ["Obstacles/%s/%s/Cube (%d)" % (name, pillar_name, k + 1)
                                     for k in range(len(cubes))]})
        self.obstacles.append(obj(name, [comp("obstacle", {"obstacles": groups})], pillars))

    def spline(self):
        stops = set(self.line.breaks())
        s = 0.0
        while s < self.line.length:
            stops.add(s)
            s += POINT_STEP
        points = []
        for d in sorted(stops):
            x, z, _, _ = self.line.at(d)
            p = [num(x), num(PATH_Y), num(z)]
            if not points or p != points[-1]:
                points.append(p)
        return obj("Spline", [comp("Path", {"points": points})])

    def sea(self):
        xs, zs = [], []
        s = 0.0
        while s <= self.end.reach:
            x, z, _, _ = self.line.at(s)
            xs.append(x)
            zs.append(z)
            s += 2.0
        cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
        size = max(max(xs) - min(xs), max(zs) - min(zs)) + 60
        return obj("Sea", [comp("MeshRenderer", {"mesh": "plane", "material": "Materials/Sea"})],
                   position=[cx, -1.6, cz], scale=[size / 10, 1, size / 10])

    def scene(self):
        self.build_track()
        for it in self.desc["items"]:
            self.item(it)
        end = self.end.objects()
        light = obj("Directional Light", [comp("DirectionalLight", {"color": [1, 0.96, 0.88], "intensity": 1.05})],
                    rotation=[52, -35, 0])
        settings = obj("RenderSettings", [comp("RenderSettings", {
            "ambientColor": [0.5, 0.48, 0.58], "fog": True, "fogColor": [0.75, 0.89, 1.0], "fogMode": "linear",
            "fogStart": 10, "fogEnd": 34})])
        return {"name": self.desc["name"], "objects": [
            light, settings, self.spline(), obj("Environment", children=[self.sea()]),
            obj("Track", children=self.track), obj("Obstacles", children=self.obstacles),
            obj("Pickups", children=self.pickups), end,
            player_rig(int(self.desc.get("startCubes", 1))),
            instance("Prefabs/HUD/Canvas", name="Canvas"),
            instance("Prefabs/Theme/ThemeController", name="ThemeController"),
        ]}


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "content")
    levels = os.path.join(here, "levels")
    names = []
    describe = False
    it = iter(argv)
    for a in it:
        if a == "--describe":
            describe = True
        elif a == "--out":
            out = next(it)
        elif a == "--levels":
            levels = next(it)
        else:
            names.append(a)
    designed = designed_levels(levels)
    if not names:
        # A file whose name starts with "_" is only a base for others.
        names = sorted(f[:-5] for f in os.listdir(levels) if f.endswith(".json") and not f.startswith("_"))
        names += sorted(designed)
    for name in names:
        desc = designed[name]() if name in designed else read_description(levels, name)
        if describe:
            sys.stdout.write(json.dumps(desc, indent=1) + "\n")
            continue
        write(os.path.join(out, "scenes", name + ".json"), Level(desc).scene())


def designed_levels(levels):
    """The levels the designer lays out from the rows of _lap.json, if the folder has one."""
    lap = os.path.join(levels, "_lap.json")
    if not os.path.exists(lap):
        return {}
    with open(lap, encoding="utf-8") as f:
        rows = json.load(f)["levels"]
    return {name: (lambda r=row, s=short: designer.design(r, s)) for name, row, short in designer.lap_names(rows)}


def read_description(levels, name):
    """A level's description; one with "base" takes every key it leaves out from that description."""
    with open(os.path.join(levels, name + ".json"), encoding="utf-8") as f:
        desc = json.load(f)
    if "base" in desc:
        base = read_description(levels, desc.pop("base"))
        base.pop("name", None)
        desc = dict(base, **desc)
    return desc


if __name__ == "__main__":
    main(sys.argv[1:])
