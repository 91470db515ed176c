"""Set pieces for the level designer: short stretches of track, each a small idea (a gate, a
slalom of pillars, a hole with its bridge), drawn at a difficulty from 0 to 1.

Each piece reports how many cubes a player who takes what it offers gains or spends, so the
designer can keep the column tall enough for what comes next: a wall across the whole track
takes its height in cubes, and a run with no cube left is lost.
"""

LANES = (-0.4, -0.3, -0.2, -0.1, 0.0, 0.1, 0.2, 0.3, 0.4)
EDGE = 0.65          # half the track
GAP = 1.2            # between pieces
MARGIN = 2           # cubes kept beyond what a wall across the track takes
FEED = 3.0           # the cube row before a wall across the track, and room to take it
PAIR_HOLE = 4.5      # each hole of a pair
GEM_GAP = 0.18       # the closest two gems of a line stand: a gem is about that wide


def r2(x):
    return round(x, 2)


class Piece:
    def __init__(self, build, length, straight=False, need=0, fed=False):
        self.build = build        # (plan, s) -> items; may change plan.stack
        self.length = length      # (plan) -> length along the path
        self.straight = straight  # only on a straight
        self.need = need          # (plan) -> cubes the column must have before it
        self.fed = fed            # a row of cubes just before it makes up what it takes


class Plan:
    def __init__(self, rng, d, start_cubes, gem_scale=1.0):
        self.rng = rng
        self.d = d
        self.gem_scale = gem_scale  # more gems in each line, the later the level
        self.stack = start_cubes
        self.items = []
        self.lane = 0.0        # where the last piece leaves the column
        self.pending = None    # parameters drawn for the next piece, kept while it is placed

    def lanes(self, lo=-0.4, hi=0.4):
        return [x for x in LANES if lo - 1e-6 <= x <= hi + 1e-6]

    def draw(self, piece):
        self.pending = {}
        need = piece.need(self) if callable(piece.need) else piece.need
        return need, piece.length(self) if callable(piece.length) else piece.length

    def lay(self, piece, s, limit, path):
        need, length = self.draw(piece)
        while self.stack < need + MARGIN:
            s = self.emit(PIECES["cubeRow"], s, limit, path)
            if s is None:
                return None
        if piece.fed:
            self.pending["feed"] = need + 1
            s = self.emit(PIECES["feed"], s, limit, path, keep_pending=True)
            if s is None:
                return None
        if piece.straight:
            at = path.straight_room(s, length)
            if at is None:
                return None
            if at - s > 6.0:
                s = self.emit(PIECES["gemLine"], s, at, path) or s
                at = max(at, path.straight_room(s, length) or at)
            s = at
        if s + length > limit:
            return None
        self.items.extend(piece.build(self, s))
        return r2(s + length + GAP)

    def emit(self, piece, s, limit, path, keep_pending=False):
        """Lays a helper piece before the one being placed, whose drawn parameters it keeps."""
        del path
        kept = self.pending
        if keep_pending:
            length = piece.length
        else:
            _, length = self.draw(piece)
        if s + length > limit:
            self.pending = kept
            return None
        self.items.extend(piece.build(self, s))
        self.pending = kept
        return r2(s + length + GAP)

    def gems(self, at, x, count, spacing):
        """A line of gems: `count` of them scaled by the level's gem supply, over the same stretch
        (so no line runs into the piece after it), never closer than a gem's width."""
        span = spacing * (count - 1)
        more = max(count, round(count * self.gem_scale))
        if span > 0:
            more = min(more, 1 + int(span / GEM_GAP + 1e-6))
            spacing = r2(span / (more - 1))
        return {"kind": "gems", "at": at, "x": x, "count": more, "spacing": spacing}

    def checkpoints(self, length):
        """Checkpoint gates at a third and two thirds, where nothing else stands."""
        for share in (1 / 3, 2 / 3):
            s = r2(length * share)
            for _ in range(40):
                if all(abs(s - it["at"]) > 0.8 for it in self.items if "at" in it):
                    break
                s = r2(s + 0.5)
            self.items.append({"kind": "checkpoint", "at": s})


# Gains.

def cube_row(plan, s):
    count = plan.pending.setdefault("count", plan.rng.choice((3, 3, 4, 5)))
    x = plan.rng.choice(plan.lanes(-0.3, 0.3))
    plan.lane = x
    plan.stack += count - 1  # one may be missed
    return [{"kind": "cubes", "at": r2(s), "x": x, "count": count, "spacing": 0.6}]


def gem_line(plan, s):
    rng = plan.rng
    if rng.random() < 0.5:
        x = rng.choice(plan.lanes(-0.3, 0.3))
        plan.lane = x
        return [plan.gems(r2(s), x, 5, 0.6)]
    # A zigzag: the gems swap sides, and so does the column.
    x = rng.choice((-0.3, 0.3))
    items = []
    for i in range(4):
        items.append(plan.gems(r2(s + i * 1.1), x if i % 2 == 0 else -x, 2, 0.4))
    plan.lane = -x
    return items


def choice_row(plan, s):
    """Cubes on one side, gems on the other: the player picks."""
    x = plan.rng.choice((-0.3, 0.3))
    plan.stack += 2
    plan.lane = x
    return [{"kind": "cubes", "at": r2(s), "x": x, "count": 3, "spacing": 0.6},
            plan.gems(r2(s), -x, 4, 0.5)]


def magnet_field(plan, s):
    """A magnet, then cubes strewn wide: the field brings in what the column would miss."""
    rng = plan.rng
    items = [{"kind": "magnet", "at": r2(s), "x": 0.0}]
    for i in range(6):
        items.append({"kind": "cubes", "at": r2(s + 2.0 + i * 0.9), "x": rng.choice((-0.55, -0.5, 0.5, 0.55)),
                      "count": 1})
    items.append(plan.gems(r2(s + 2.4), 0.0, 6, 0.8))
    plan.stack += 4
    plan.lane = 0.0
    return items


def super_cube(plan, s):
    # Only the "SuperCube" cohort sees it, so the design never counts on its cubes.
    x = plan.rng.choice((-0.2, 0.0, 0.2))
    plan.lane = x
    return [{"kind": "superCube", "at": r2(s), "x": x},
            plan.gems(r2(s + 1.0), x, 4, 0.5)]


def speed_pad(plan, s):
    x = plan.rng.choice((-0.2, 0.0, 0.2))
    plan.lane = x
    return [{"kind": "speedPad", "at": r2(s), "x": x},
            plan.gems(r2(s + 1.5), x, 6, 0.7)]


# Walls.

def wall_height(plan, lo, hi):
    return plan.rng.randint(lo, lo + round((hi - lo) * plan.d + plan.rng.random() * 0.6))


def gate(plan, s):
    """A wall with an opening at one side; cubes lie in front of the wall as a lure."""
    rng, d = plan.rng, plan.d
    opening = r2(0.75 - 0.3 * d + rng.uniform(-0.05, 0.05))
    height = min(4, wall_height(plan, 1, 4))
    if rng.random() < 0.5:
        wall, free = (-EDGE, r2(EDGE - opening)), 0.4
    else:
        wall, free = (r2(-EDGE + opening), EDGE), -0.4
    plan.lane = free
    items = [{"kind": "wall", "at": r2(s + 2.0), "from": wall[0], "to": wall[1], "height": height}]
    if d > 0.2:
        lure = 0.2 if free < 0 else -0.2
        items.append({"kind": "cubes", "at": r2(s + 0.2), "x": lure, "count": 2, "spacing": 0.5})
    items.append(plan.gems(r2(s + 0.5), free, 3, 0.5))
    return items


def slalom(plan, s):
    """Gates from alternate sides."""
    count = slalom_gates(plan)
    spacing = slalom_spacing(plan)
    height = wall_height(plan, 1, 3)
    # How far past the middle each wall reaches: the harder, the less room beside it.
    inner = r2(-0.1 + 0.1 * plan.d)
    side = plan.rng.choice((-1, 1))
    items = []
    for i in range(count):
        if side < 0:
            items.append({"kind": "wall", "at": r2(s + i * spacing), "from": -EDGE, "to": inner, "height": height})
            items.append(plan.gems(r2(s + i * spacing - 0.6), 0.35, 2, 0.4))
        else:
            items.append({"kind": "wall", "at": r2(s + i * spacing), "from": -inner, "to": EDGE, "height": height})
            items.append(plan.gems(r2(s + i * spacing - 0.6), -0.35, 2, 0.4))
        side = -side
    plan.lane = 0.35 if side > 0 else -0.35
    return items


def slalom_gates(plan):
    return 2 + round(1.5 * plan.d)


def slalom_spacing(plan):
    """Gates follow each other closer the harder the level: a late hand swings too late."""
    return r2(5.0 - 0.8 * plan.d)


def full_wall_need(plan):
    return plan.pending.setdefault("height", min(3, wall_height(plan, 1, 3)))


def full_wall(plan, s):
    """A wall across the whole track: it costs its height in cubes, so cubes lie just before it."""
    height = plan.pending["height"]
    plan.stack -= height
    return [{"kind": "wall", "at": r2(s + 1.0), "from": -EDGE, "to": EDGE, "height": height},
            plan.gems(r2(s + 1.8), plan.lane, 3, 0.5)]


def feed(plan, s):
    """A row of cubes in the lane the column is in: what the wall after it will take."""
    count = plan.pending["feed"]
    plan.stack += count
    x = max(-0.3, min(0.3, plan.lane))
    return [{"kind": "cubes", "at": r2(s), "x": x, "count": count, "spacing": 0.5}]


def narrow_door(plan, s):
    """Two tall walls with a door in the middle."""
    half = r2(0.3 - 0.08 * plan.d)
    items = [{"kind": "wall", "at": r2(s + 1.5), "from": -EDGE, "to": -half, "height": 4},
             {"kind": "wall", "at": r2(s + 1.5), "from": half, "to": EDGE, "height": 4},
             plan.gems(r2(s), 0.0, 4, 0.4)]
    plan.lane = 0.0
    return items


def raised_need(plan):
    return plan.pending.setdefault("height", 1 + (plan.rng.random() < plan.d))


def raised_wall(plan, s):
    """The column climbs onto a raised stretch, leaving its lowest cubes at the front."""
    height = plan.pending["height"]
    plan.stack -= height
    length = r2(3.0 + 2.0 * plan.rng.random())
    return [{"kind": "raisedWall", "at": r2(s + 0.5), "height": height, "length": length}]


# Holes.

def hole(plan, s):
    rng, d = plan.rng, plan.d
    bridge = rng.choice((-0.3, -0.2, 0.0, 0.2, 0.3))
    width = r2(0.42 - 0.06 * d)
    length = r2(1.2 + 0.6 * d)
    plan.lane = bridge
    return [plan.gems(r2(s), bridge, 2, 0.5),
            {"kind": "hole", "at": r2(s + 1.6), "length": length, "bridgeX": bridge, "bridgeWidth": width}]


def hole_pair(plan, s):
    rng = plan.rng
    first = rng.choice((-0.35, 0.35))  # so far apart that no lane is on both bridges
    second = -first
    width = r2(0.4 - 0.08 * plan.d)
    # Long enough that a column off the bridge loses every cube it could have gathered.
    length = PAIR_HOLE
    gap = r2(3.0 - 0.8 * plan.d)
    plan.lane = second
    return [{"kind": "hole", "at": r2(s + 0.5), "length": length, "bridgeX": first, "bridgeWidth": width},
            plan.gems(r2(s + 0.5 + length + gap / 2 - 0.15), 0.0, 2, 0.3),
            {"kind": "hole", "at": r2(s + 0.5 + length + gap), "length": length, "bridgeX": second, "bridgeWidth": width}]


def hole_pair_length(plan):
    return 0.5 + 2 * PAIR_HOLE + r2(3.0 - 0.8 * plan.d)


# Obstacles: a slalom of pillars of obstacle cubes.

def pillars(plan, s):
    """One pillar a row, from alternate sides, each reaching closer to the middle the harder it is."""
    rng, d = plan.rng, plan.d
    rows = pillar_rows(plan)
    height = 3 + round(d)
    spacing = pillar_spacing(plan)
    reach = r2(0.26 - 0.06 * d + rng.uniform(-0.02, 0.02))
    side = rng.choice((-1, 1))
    out = []
    for i in range(rows):
        out.append({"dz": r2(i * spacing), "x": r2(side * reach), "height": height})
        side = -side
    plan.lane = r2(side * 0.3)
    return [{"kind": "obstacles", "at": r2(s + 0.5), "pillars": out},
            plan.gems(r2(s + 1.5), r2(side * 0.3), 2, 0.3)]


def pillar_rows(plan):
    return 2 + round(2 * plan.d)


def pillar_spacing(plan):
    return r2(4.0 - 0.6 * plan.d)


def pillars_length(plan):
    return pillar_rows(plan) * pillar_spacing(plan) + 1.0


PIECES = {
    "cubeRow": Piece(cube_row, lambda p: p.pending.setdefault("count", p.rng.choice((3, 3, 4, 5))) * 0.6),
    "gemLine": Piece(gem_line, 4.0),
    "choice": Piece(choice_row, 2.0),
    "magnet": Piece(magnet_field, 8.0),
    "superCube": Piece(super_cube, 3.0),
    "speedPad": Piece(speed_pad, 5.5),
    "gate": Piece(gate, 2.5),
    "slalom": Piece(slalom, lambda p: slalom_gates(p) * slalom_spacing(p)),
    "fullWall": Piece(full_wall, 3.0, need=full_wall_need, fed=True),
    "narrowDoor": Piece(narrow_door, 2.0),
    "raisedWall": Piece(raised_wall, 6.0, straight=True, need=raised_need, fed=True),
    "feed": Piece(feed, FEED - 1.0),
    "hole": Piece(hole, lambda p: 2.8 + 0.6 * p.d),
    "holePair": Piece(hole_pair, hole_pair_length),
    "pillars": Piece(pillars, pillars_length),
}

# What the designer draws between a level's features.
FILLERS = ("cubeRow", "cubeRow", "gemLine", "choice", "gate", "gate", "fullWall", "hole", "slalom")
