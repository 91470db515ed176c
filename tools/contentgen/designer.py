"""The level designer: one row of tools/levels/_lap.json in, one level description out.

A row names the level's number, its seed, the shape of its path and the set pieces it must show;
the designer draws the rest from the seed. Difficulty comes from the level's place in the loop:
it rises through each zone of five and from zone to zone over the first lap. A short variant
("SLevelN") plays the same pieces of the same level with the fillers thinned out, on a path cut
to fit. The format of rows and descriptions: docs/level-format.md.
"""

import math
import random

from contentgen.pieces import PIECES, FILLERS, Plan

TRACK_HALF = 0.65
START_CLEAR = 5.0      # nothing before this: the column stands here before the tap
END_STRAIGHT = 12.0    # the path's last straight, holding the last pieces and the finish line
END_REACH = 26.0       # how far the end sections run on past the path
ZONE = 5
ZONES_IN_LAP = 7
SHORT_SHARE = 0.55     # of the fillers a short variant keeps
FREE_LEVELS = 2        # levels that may be won without steering; from the next one every lane is blocked
HELD_LANES = (-0.4, -0.2, 0.0, 0.2, 0.4)  # where a player who never steers may hold the column
COLUMN_HALF = 0.1
GEM_RISE = 1.5         # the gem supply at the lap's last level, over the first's, less one

# Path shapes: (turn angles in degrees, radius range, straight length range).
CURVES = {
    "gentle": ((30, 45, 60), (8.0, 10.0), (9.0, 14.0)),
    "sweep": ((60, 75, 90), (7.0, 9.0), (8.0, 13.0)),
    "zigzag": ((35, 45, 50), (6.0, 7.0), (5.0, 8.0)),
    "hairpin": ((90, 120, 150), (6.0, 7.5), (9.0, 14.0)),
}


def difficulty(n):
    """0 at level 1 to 1 at level 35: within a zone 0.3, over the lap's zones 0.7."""
    zone, step = divmod(n - 1, ZONE)
    return round(0.7 * zone / (ZONES_IN_LAP - 1) + 0.3 * step / (ZONE - 1), 3)


class Path:
    """The centre line as a list of segments, with its straights known by distance."""

    def __init__(self, segments):
        self.segments = segments
        self.straights = []  # (from, to)
        s = 0.0
        for seg in segments:
            if "straight" in seg:
                length = seg["straight"]
                self.straights.append((s, s + length))
            else:
                length = math.radians(abs(seg["turn"])) * seg["radius"]
            s += length
        self.length = s

    def straight_room(self, s, length):
        """The first distance at or after s from which `length` runs on one straight, or None."""
        for a, b in self.straights:
            start = max(a + 0.5, s)
            if start + length <= b - 0.5:
                return start
        return None

    def points(self, step=1.0):
        x = z = yaw = 0.0
        pts = []
        for seg in self.segments + [{"straight": END_REACH}]:
            if "straight" in seg:
                n = max(1, int(seg["straight"] / step))
                for i in range(n):
                    d = seg["straight"] / n
                    x += d * math.sin(math.radians(yaw))
                    z += d * math.cos(math.radians(yaw))
                    pts.append((x, z))
            else:
                length = math.radians(abs(seg["turn"])) * seg["radius"]
                n = max(1, int(length / step))
                for i in range(n):
                    yaw += seg["turn"] / n
                    d = length / n
                    x += d * math.sin(math.radians(yaw))
                    z += d * math.cos(math.radians(yaw))
                    pts.append((x, z))
        return pts

    def crosses_itself(self):
        pts = self.points()
        for i in range(len(pts)):
            for j in range(i + 14, len(pts)):
                if (pts[i][0] - pts[j][0]) ** 2 + (pts[i][1] - pts[j][1]) ** 2 < 5.0 ** 2:
                    return True
        return False


def draw_path(rng, style, length):
    turns, radii, straights = CURVES[style]
    for _ in range(200):
        segments = [{"straight": round(rng.uniform(9.0, 12.0), 1)}]
        total, heading, side = segments[0]["straight"], 0.0, rng.choice((-1, 1))
        while total < length - END_STRAIGHT:
            angle = rng.choice(turns)
            # Keep the path heading roughly one way, so it never winds back over itself.
            if abs(heading + side * angle) > 100:
                side = -side
            radius = round(rng.uniform(*radii), 1)
            segments.append({"turn": side * angle, "radius": radius})
            heading += side * angle
            total += math.radians(angle) * radius
            if style == "zigzag" or rng.random() < 0.6:
                side = -side
            if total < length - END_STRAIGHT:
                straight = round(rng.uniform(*straights), 1)
                segments.append({"straight": straight})
                total += straight
        segments.append({"straight": END_STRAIGHT})
        path = Path(segments)
        if not path.crosses_itself():
            return path
    raise ValueError("no path of style %r and length %s that keeps clear of itself" % (style, length))


def cut_path(path, length):
    """The same path cut to about `length`, ending in the last straight."""
    segments, total = [], 0.0
    for seg in path.segments[:-1]:
        seg_len = seg["straight"] if "straight" in seg else math.radians(abs(seg["turn"])) * seg["radius"]
        if total + seg_len > length - END_STRAIGHT and segments and "turn" in segments[-1]:
            break
        segments.append(dict(seg))
        total += seg_len
    segments.append({"straight": END_STRAIGHT})
    return Path(segments)


def plan_pieces(rng, row, d):
    """The order of set pieces: the row's features spread among fillers drawn by difficulty."""
    features = list(row.get("features", []))
    fillers = int(row.get("fillers", 8 + round(5 * d)))
    order = [("filler", rng.choice(FILLERS)) for _ in range(fillers)]
    # Features spread evenly through the fillers, in the row's order; the first never first.
    for i, name in enumerate(features):
        at = 1 + round((i + 0.5) * (len(order) - 1) / max(1, len(features)))
        order.insert(min(at + i, len(order)), ("feature", name))
    return order


def gem_supply(row, d):
    """How many times a piece's gems each line holds: rising with the difficulty, so later levels
    pay more towards the shop; a row may set its own."""
    return float(row.get("gems", round(1 + GEM_RISE * d, 2)))


def lay_out(name, path, order, rng, d, start_cubes, gem_scale=1.0):
    """Places the pieces along `path` in order; returns the items."""
    plan = Plan(rng, d, start_cubes, gem_scale)
    s, limit = START_CLEAR, path.length - 4.0
    for role, piece_name in order:
        at = plan.lay(PIECES[piece_name], s, limit, path)
        if at is None and role == "feature":
            raise ValueError("%s: no room for the feature %r" % (name, piece_name))
        s = at if at is not None else s
    plan.checkpoints(path.length)
    return plan.items


def lane_survives(items, x, start_cubes):
    """Whether a column held at offset x for the whole run gets through, by a rough count: the
    cubes in its lane join it, walls across it take their height or end the run, a hole ends it
    off the bridge, a pillar in it ends it. A magnet is counted as bringing in all its cubes."""
    stack = start_cubes
    for it in sorted(items, key=lambda i: i.get("at", 0.0)):
        kind = it["kind"]
        if kind == "cubes" and abs(it["x"] - x) < 0.2:
            stack += it["count"]
        elif kind == "magnet":
            stack += 6
        elif kind == "wall" and it["from"] - COLUMN_HALF < x < it["to"] + COLUMN_HALF or kind == "raisedWall":
            if it["height"] >= stack:
                return False
            stack -= it["height"]
        elif kind == "hole" and abs(x - it["bridgeX"]) > it["bridgeWidth"] / 2 + COLUMN_HALF + 0.03:
            # Off the bridge (one that touches it at all may get over) the column sinks into
            # the hole a cube at a time, about five a second.
            stack -= math.floor(it["length"] / 3.0 * 5) - 1
            if stack <= 0:
                return False
        elif kind == "obstacles":
            # A pillar takes the cubes it meets; one as tall as the column meets the character.
            for p in it["pillars"]:
                if abs(p["x"] - x) < 0.12 + COLUMN_HALF:
                    if p["height"] >= stack:
                        return False
                    stack -= p["height"]
    return True


def held_lanes_through(items, start_cubes):
    return [x for x in HELD_LANES if lane_survives(items, x, start_cubes)]


def block_every_lane(order, lay, path, n, start_cubes):
    """Lays `order` on `path`; past the free levels a pair of holes with bridges on opposite sides
    goes in two thirds of the way along unless the level has one, and another a third of the way
    while a held lane still gets through."""
    if n > FREE_LEVELS and ("feature", "holePair") not in order:
        order.insert(max(1, len(order) * 2 // 3), ("feature", "holePair"))
    items = lay(path, order)
    for _ in range(2):
        if n <= FREE_LEVELS or not held_lanes_through(items, start_cubes):
            break
        order.insert(max(1, len(order) // 3), ("feature", "holePair"))
        items = lay(path, order)
    return order, items


def upper_road(rng, d):
    length = round(12 + 8 * d)
    gap = round(2.6 - 0.6 * d, 2)
    lanes = (-0.35, 0.0, 0.35)
    items, at, free = [], 1.6, rng.choice(lanes)
    items.append({"kind": "gems", "at": 0.6, "x": free, "count": 2, "spacing": 0.4})
    while at < length - 1.5:
        nxt = rng.choice([x for x in lanes if x != free] if rng.random() < 0.75 else lanes)
        height = rng.choice((1, 1, 2, 2, 3) if d > 0.4 else (1, 1, 2))
        items.append({"kind": "block", "at": round(at, 2), "lanes": [x for x in lanes if x != nxt], "height": height})
        free = nxt
        items.append({"kind": "gems", "at": round(at + 0.6, 2), "x": free, "count": 3, "spacing": 0.45})
        at += gap
    return {"length": length, "items": items}


def normal_end(rng, row, d):
    if row.get("end", "barriers") == "steps":
        return {"kind": "steps", "count": 12 + round(6 * d)}
    groups, pieces = [], 1 + round(d)
    for label in ("1X", "2X", "3X", "4X", "5X"):
        groups.append({"label": label, "pieces": pieces})
        if rng.random() < 0.5 + 0.3 * d:
            pieces = min(4, pieces + 1)
    return {"kind": "barriers", "groups": groups, "tenXPieces": min(5, pieces + 1)}


def design(row, short=False):
    n = int(row["n"])
    d = difficulty(n)
    name = ("SLevel%d" if short else "HLevel%d") % n
    rng = random.Random(int(row["seed"]))
    length = float(row.get("length", round(80 + 50 * d)))
    path = draw_path(rng, row.get("curves", "gentle"), length)
    order = plan_pieces(rng, row, d)
    end = {"normal": normal_end(rng, row, d), "upperRoad": upper_road(rng, d)}
    start_cubes = int(row.get("startCubes", 1))
    gem_scale = gem_supply(row, d)
    lay = lambda p, o: lay_out(name, p, o, random.Random(int(row["seed"]) * 7 + 1), d, start_cubes, gem_scale)
    # A path too short for every feature is drawn again a little longer.
    for attempt in range(12):
        try:
            order, items = block_every_lane(order, lay, path, n, start_cubes)
            break
        except ValueError:
            if attempt == 11:
                raise
            length += 8.0
            path = draw_path(rng, row.get("curves", "gentle"), length)
    if short:
        # Every feature and every row of cubes stays (a shorter level is no harder: the column
        # meets its walls as tall); the other fillers thin out; the path is cut to what is left,
        # a little longer each time the features do not fit.
        keep = random.Random(int(row["seed"]) * 3 + 2)
        order = [o for o in order if o[0] == "feature" or o[1] == "cubeRow" or keep.random() < SHORT_SHARE]
        cut = path.length * 0.6
        while True:
            try:
                short_path = cut_path(path, cut)
                if short_path.length >= path.length:
                    raise ValueError("%s: no shorter than its long variant" % name)
                _, items = block_every_lane(list(order), lay, short_path, n, start_cubes)
                path = short_path
                break
            except ValueError:
                if cut + 6.0 < path.length:
                    cut += 6.0
                    continue
                # Still no room: one filler fewer, from the 60 % cut again.
                fillers = [i for i, o in enumerate(order) if o[0] == "filler"]
                if not fillers:
                    raise
                del order[fillers[-1]]
                cut = path.length * 0.6
    return {
        "name": name,
        "trackWidth": 1.3,
        "startCubes": start_cubes,
        "segments": path.segments,
        "end": end,
        "items": items,
    }


def lap_names(rows):
    return [("HLevel%d" % int(r["n"]), r, False) for r in rows] + [("SLevel%d" % int(r["n"]), r, True) for r in rows]
