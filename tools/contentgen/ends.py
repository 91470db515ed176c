"""The end of a level: the finish line, the normal end (barrier groups or reward steps) and the
upper road. Layout and the description format: docs/run-content.md, "End sections".

After the finish line the column leaves the path and runs straight on along the path's last
heading, so everything here is laid out on the straight that continues the centre line. Both
end sections start at the same place; the game keeps one of them by cohort.
"""

import math

from contentgen.objects import comp, instance, num, obj

CUBE = 0.2
GRAVITY = 9.81
SPEED = 3.0            # the column's speed on the ramp
FINISH_BEFORE_END = 1.0  # the finish line stands this far before the path's end
LEAD_IN = 1.0          # from the path's end to the first barrier or step

# Barrier groups.
PIECE_HEIGHT = CUBE - 0.02   # a cube's gap above and below, so a piece meets only its own cube
PIECE_DEPTH = CUBE
GROUP_SPACING = 1.2
BARRIER_MATERIALS = 6

# Reward steps: each top is half a cube above the one before. The column's bottom cube meets the
# step's front with its lower half; the cube above clears the edge by half a cube and drops that
# far onto the step. So each step takes one cube whatever the column's height, and eighteen steps
# stay under the camera (2.26 over the track), which would otherwise orbit inside the stairs.
STEP_RISE = CUBE / 2
STEP_DEPTH = 0.8
STEP_PRICES = ["1X", "2X", "3X", "5X"]
# Where the Reward component puts a step's gems, in its gem holder: x drawn in +-GEM_X, y GEM_Y,
# z at -GEM_Z, 0 and GEM_Z.
GEM_X, GEM_Y, GEM_Z = 3.22, 1.5, 3.35
GEM_SIDE = 0.4         # the gems' line may stand this far to either side of the centre
GEM_SPACING = 0.25     # between the three gems along the step
GEM_LIFT = 0.15        # a gem's centre over the step's top

# The upper road.
LANE_LIMIT = 0.4


class EndLayout:
    """Builds the end objects for `level` (a make_level.Level) from its description's "end"."""

    def __init__(self, level, desc):
        self.level = level
        self.line = level.line
        self.width = level.width
        self.desc = desc
        self.finish_at = self.line.length - float(desc.get("finishBeforeEnd", FINISH_BEFORE_END))
        self.start = self.line.length  # where both end sections begin
        self.reach = self.start  # how far along the centre line the sections run
        self.check_last_straight()

    def check_last_straight(self):
        last = self.line.parts[-1]
        if last[5] is not None or last[1] < self.line.length - self.finish_at + 0.5:
            raise ValueError("%s: the path must end in a straight that holds the finish line"
                             % self.level.desc["name"])

    # Placement along the straight beyond the path: s is a distance along the centre line.

    def place(self, s, side=0.0, y=0.0):
        return self.line.place(s, side, y)

    def rotation(self, s):
        return [0, num(self.place(s)[1]), 0]

    def finish_line(self):
        pos, yaw = self.place(self.finish_at)
        return instance("Prefabs/Reward/FinishLine", name="FinishLine", position=pos, rotation=[0, num(yaw), 0])

    def section_tiles(self, a, b, overrides=None):
        """Track tiles of one section, so a section that is switched off takes its track along."""
        into = []
        self.level.tiles(a, b, into, overrides)
        return into

    # The normal end.

    def normal_end(self):
        normal = self.desc["normal"]
        kind = normal.get("kind")
        if kind == "barriers":
            parts, end = self.barriers(normal)
        elif kind == "steps":
            parts, end = self.steps(normal)
        else:
            raise ValueError("%s: end.normal.kind must be \"barriers\" or \"steps\", not %r"
                             % (self.level.desc["name"], kind))
        self.reach = max(self.reach, end + self.level.run_out)
        track = obj("Track", children=self.section_tiles(self.start, end + self.level.run_out))
        return obj("NormalEnd", [comp("TenXNormal")], [track] + parts)

    def barrier_group(self, name, s, caption, pieces, material, ten_x=False):
        """A group at distance s (its pieces' front face): label first, then its pieces upwards."""
        pos, yaw = self.place(s + PIECE_DEPTH / 2)
        height = CUBE * pieces
        # The label is written on the wall's face, as tall as the wall allows.
        size = num(min(0.34, height - 0.06))
        children = [obj("Label", [comp("Text3D", {"text": caption, "color": "#FFFFFF", "characterSize": size})],
                        position=[0, num(height / 2), num(-PIECE_DEPTH / 2 - 0.006)])]
        for j in range(pieces):
            children.append(instance("Prefabs/Reward/BarrierPiece", name="Piece (%d)" % (j + 1),
                                     position=[0, CUBE * j + CUBE / 2, 0], scale=[self.width, PIECE_HEIGHT, PIECE_DEPTH],
                                     overrides={"": {"MeshRenderer": {"material": material}}}))
        components = []
        if ten_x:
            # The column's own trigger meets this just past the pieces: a column with cubes left wins 10X.
            components.append(comp("BoxCollider", {"isTrigger": True, "size": [self.width + 0.1, 3, 0.1],
                                                   "center": [0, 1.5, PIECE_DEPTH / 2 + 0.2]}))
        return obj(name, components, children, position=pos, rotation=[0, num(yaw), 0],
                   tag="10XBarrier" if ten_x else None)

    @staticmethod
    def gap_after(pieces):
        """Room for the cubes above a group to land before the next group: k pieces drop them k cubes."""
        fall = math.sqrt(2 * CUBE * pieces / GRAVITY) * SPEED
        return max(GROUP_SPACING, round(fall + 0.35, 2))

    def barriers(self, normal):
        s = self.start + LEAD_IN
        groups = []
        for i, g in enumerate(normal["groups"]):
            pieces = int(g["pieces"])
            material = "Materials/RewardBarrier%d" % (i % BARRIER_MATERIALS + 1)
            groups.append(self.barrier_group("Barrier " + g["label"], s, g["label"], pieces, material))
            s += self.gap_after(pieces)
        ten_x = int(normal.get("tenXPieces", 3))
        groups.append(self.barrier_group("Barrier 10X", s, "10X", ten_x, "Materials/RewardBarrier10X", ten_x=True))
        return groups, s + PIECE_DEPTH + 0.5

    def step(self, k, count, s):
        """Step k (from 0) with its front face at s; the box's own scale is its size."""
        height = STEP_RISE * (k + 1)
        w, d = self.width, STEP_DEPTH
        pos, yaw = self.place(s + d / 2, 0, height / 2)
        # Children live in the step's scaled frame (local box from -0.5 to 0.5 on each axis): each
        # one's scale undoes it.
        undo = [num(1 / w, 5), num(1 / height, 5), num(1 / d, 5)]
        caption = obj("Label", [comp("Text3D", {"text": STEP_PRICES[0], "color": "#FFFFFF", "characterSize": 0.15})],
                      position=[0, num(0.5 - (STEP_RISE / 2) / height, 5), num(-0.5 - 0.005 / d, 5)], scale=undo)
        # The tread keeps the cubes up once the step's own collider has gone off.
        edge = obj("Edge", [comp("MeshRenderer", {"mesh": "box", "material": "Materials/StepEdge"})],
                   position=[0, num(0.5 - 0.015 / height, 5), num(-0.5 + 0.029 / d, 5)],
                   scale=[1.002, num(0.032 / height, 5), num(0.062 / d, 5)])
        tread = obj("Tread", [comp("BoxCollider", {"size": [1, 1, 1]})], [edge])
        # Gem holder: the code puts gem i at (x, GEM_Y, GEM_Z * (i - 1)) in here, x within +-GEM_X;
        # this scale maps that onto the step's top, within +-GEM_SIDE across and GEM_SPACING apart.
        holder_scale = [GEM_SIDE / (GEM_X * w), (0.5 + GEM_LIFT / height) / GEM_Y, GEM_SPACING / (GEM_Z * d)]
        gem_scale = [num(1 / (holder_scale[0] * w), 5), num(1 / (holder_scale[1] * height), 5),
                     num(1 / (holder_scale[2] * d), 5)]
        gems = [instance("Prefabs/Gem", name="Gem (%d)" % (i + 1), position=[0, GEM_Y, GEM_Z * (i - 1)], scale=gem_scale)
                for i in range(3)]
        holder = obj("Gems", children=gems, scale=[num(v, 5) for v in holder_scale])
        reward = comp("Reward", {"materials": ["Materials/RewardStep" + p for p in STEP_PRICES]})
        last = k == count - 1
        return obj("LastReward" if last else "Step (%d)" % (k + 1),
                   [comp("MeshRenderer", {"mesh": "box", "material": "Materials/RewardStep1X"}),
                    comp("BoxCollider", {"size": [1, 1, 1]}), reward],
                   [caption, tread, holder], position=pos, rotation=[0, num(yaw), 0], scale=[w, num(height), d],
                   tag="Reward")

    def steps(self, normal):
        count = int(normal.get("count", 16))
        if count < 1:
            raise ValueError("%s: end.normal.count must be at least 1" % self.level.desc["name"])
        s0 = self.start + LEAD_IN
        steps = [self.step(k, count, s0 + k * STEP_DEPTH) for k in range(count)]
        return steps, s0 + count * STEP_DEPTH

    # The upper road.

    def upper_road(self):
        road = self.desc["upperRoad"]
        length = float(road.get("length", 14))
        end = self.start + length
        self.reach = max(self.reach, end + self.level.run_out)
        tiles = self.section_tiles(self.start, end + self.level.run_out,
                                   {"": {"MeshRenderer": {"material": "Materials/UpperRoad"}}})
        rails = []
        for side in (-1, 1):
            x = side * (self.width / 2 + 0.1)
            a, b = self.start, end + self.level.run_out
            pos, yaw = self.place((a + b) / 2, x, 0.09)
            rails.append(obj("Rail" + ("L" if side < 0 else "R"),
                             [comp("MeshRenderer", {"mesh": "box", "material": "Materials/UpperRail"})],
                             position=pos, rotation=[0, num(yaw), 0], scale=[0.08, 0.18, b - a]))
        blocks, gems = [], []
        for it in road.get("items", []):
            s = self.start + float(it["at"])
            if it["kind"] == "block":
                for x in it["lanes"]:
                    if abs(float(x)) > LANE_LIMIT:
                        raise ValueError("%s: upper-road block lane %s is beyond +-%s"
                                         % (self.level.desc["name"], x, LANE_LIMIT))
                    for j in range(int(it.get("height", 1))):
                        pos, yaw = self.place(s, float(x), CUBE * j + CUBE / 2)
                        blocks.append(instance("Prefabs/Reward/UproadCube", name=self.level.name("UproadCube"),
                                               position=pos, rotation=[0, num(yaw), 0],
                                               scale=[CUBE, PIECE_HEIGHT, CUBE]))
            elif it["kind"] == "gems":
                for i in range(int(it.get("count", 1))):
                    pos, yaw = self.place(s + i * float(it.get("spacing", 0.5)), float(it["x"]), 0.15)
                    gems.append(instance("Prefabs/Gem", name=self.level.name("Gem"), position=pos,
                                         rotation=[0, num(yaw), 0]))
            else:
                raise ValueError("%s: unknown upper-road item kind %r" % (self.level.desc["name"], it["kind"]))
        pos, yaw = self.place(end)
        gate = instance("Prefabs/Reward/UpperRoadFinish", name="UpperRoadFinish", position=pos,
                        rotation=[0, num(yaw), 0])
        return obj("UpperRoad", [comp("TenXUpper")],
                   [obj("Track", children=tiles + rails), obj("Obstacles", children=blocks),
                    obj("Gems", children=gems), gate])

    def objects(self):
        return obj("End", children=[self.finish_line(), self.normal_end(), self.upper_road()])
