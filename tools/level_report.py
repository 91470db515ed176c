#!/usr/bin/env python3
"""The difficulty report: every level scene ridden by scripted players, the design rules checked.

Players (each a launch of tools/level_play, the real game headless):
  handsoff   taps to start and never steers
  lane:X     holds the column at offset X, for X in the five lanes across the track
  sloppy     the built-in player steering 0.25-0.4 s late with an aim up to 20 % of the track's
             width wide, seeds 1..10
  builtin    the built-in player, in the default end and on the upper road (cohort "UpperRoad")

  level_report.py [--play PATH] [-j N] [--check] [--levels N,N..] [--no-write]

Without --check it rides every player, writes docs/levels.md and docs/levels.png (python3-matplotlib,
installed with apt-get when missing) and checks every rule. --check rides only the hands-off and
one-lane players, checks their rule and writes nothing: the CI test. Either exits 1 when a rule
breaks, naming the level and the rule.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = 35
ZONE = 5
LANES = (-0.4, -0.2, 0.0, 0.2, 0.4)
SLOPPY_SEEDS = range(1, 11)
MIN_SLOPPY_WINS = 3          # of the ten seeds, on every level of the first lap
FREE_LEVELS = 2              # the levels that may be won hands off
SKIN_PRICE = 3000            # the shop's random skin


def scene_names(numbers):
    return ["HLevel%d" % n for n in numbers] + ["SLevel%d" % n for n in numbers]


def number(scene):
    return int("".join(c for c in scene if c.isdigit()))


def find_play(given):
    if given:
        return given
    for preset in ("release", "debug"):
        path = os.path.join(ROOT, "build", preset, "tools", "level_play")
        if os.path.exists(path):
            return path
    sys.exit("level_report: no level_play built; build the tools or pass --play")


def ride(play, scene, player, seed=7, cohort=None):
    cmd = [play, "--scene", scene, "--player", player, "--seed", str(seed),
           "--content", os.path.join(ROOT, "content")]
    if cohort:
        cmd += ["--cohort", cohort]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
    done = subprocess.run(cmd, capture_output=True, text=True, env=env)
    lines = [line for line in done.stdout.splitlines() if line.startswith("{")]
    if done.returncode != 0 or not lines:
        raise RuntimeError("%s: exit %d\n%s" % (" ".join(cmd), done.returncode, done.stderr[-2000:]))
    out = json.loads(lines[-1])
    out["cohort"] = cohort
    return out


def cases(scenes, full):
    for scene in scenes:
        yield scene, "handsoff", 7, None
        for x in LANES:
            yield scene, "lane:%g" % x, 7, None
        if full:
            for seed in SLOPPY_SEEDS:
                yield scene, "sloppy", seed, None
            yield scene, "builtin", 7, None
            yield scene, "builtin", 7, "UpperRoad"


def ride_all(play, scenes, full, jobs):
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(ride, play, *c): c for c in cases(scenes, full)}
        for f in concurrent.futures.as_completed(futures):
            scene, player, seed, cohort = futures[f]
            results.setdefault(scene, []).append(f.result())
    return results


def take_home(run):
    """The gems a won run adds: each gem once as it is taken, then all of them again times the
    multiplier (at the success panel for a barrier ramp, at once on a reward step)."""
    return run["gems"] * (1 + run["multiplier"])


class Level:
    """One scene's runs, summed up."""

    def __init__(self, scene, runs):
        self.scene = scene
        self.n = number(scene)
        self.short = scene.startswith("S")
        pick = lambda p, cohort=None: [r for r in runs if r["player"] == p and r["cohort"] == cohort]
        self.handsoff = pick("handsoff")[0]
        self.lanes = [pick("lane:%g" % x)[0] for x in LANES]
        self.sloppy = sorted(pick("sloppy"), key=lambda r: r["seed"])
        built = pick("builtin")
        self.builtin = built[0] if built else None
        upper = pick("builtin", "UpperRoad")
        self.upper = upper[0] if upper else None

    @property
    def sloppy_wins(self):
        return sum(r["won"] for r in self.sloppy)

    def sloppy_mean(self, key):
        won = [r[key] for r in self.sloppy if r["won"]]
        return sum(won) / len(won) if won else 0.0

    @property
    def sloppy_payout(self):
        """The gems a winning sloppy run takes home, on average."""
        won = [take_home(r) for r in self.sloppy if r["won"]]
        return sum(won) / len(won) if won else 0.0


def check_free(levels):
    """From level 3 on, hands off and every one-lane player fail."""
    broken = []
    for lv in levels:
        if lv.n <= FREE_LEVELS:
            continue
        if lv.handsoff["won"]:
            broken.append("%s: won hands off" % lv.scene)
        for x, r in zip(LANES, lv.lanes):
            if r["won"]:
                broken.append("%s: won holding lane %g" % (lv.scene, x))
    return broken


def check_curve(levels):
    """The sloppy player's wins: the curve across the lap, the short variants, the built-in player."""
    broken = []
    by = {lv.scene: lv for lv in levels}
    for lv in levels:
        if lv.sloppy_wins < MIN_SLOPPY_WINS:
            broken.append("%s: the sloppy player wins %d of 10 (at least %d)" % (lv.scene, lv.sloppy_wins, MIN_SLOPPY_WINS))
    # The curve is the default cohort's; a short variant is held to its long one below.
    for prefix in ("HLevel",):
        wins = [by[prefix + str(n)].sloppy_wins for n in range(1, LEVELS + 1) if prefix + str(n) in by]
        if len(wins) != LEVELS:
            continue
        zones = [wins[z * ZONE:(z + 1) * ZONE] for z in range(LEVELS // ZONE)]
        for z, zone in enumerate(zones):
            first = z * ZONE + 1
            for i in range(1, ZONE):
                if zone[i] > zone[i - 1]:
                    broken.append("%s%d: the sloppy player wins more (%d) than on level %d (%d)"
                                  % (prefix, first + i, zone[i], first + i - 1, zone[i - 1]))
            if zone[0] <= zone[-1]:
                broken.append("%s%d..%d: the zone's first level is no easier than its last (%d, %d)"
                              % (prefix, first, first + ZONE - 1, zone[0], zone[-1]))
            if z > 0:
                if sum(zone) >= sum(zones[z - 1]):
                    broken.append("%s zone %d: no harder than zone %d on average (%.1f, %.1f)"
                                  % (prefix, z + 1, z, sum(zone) / ZONE, sum(zones[z - 1]) / ZONE))
                if zone[0] <= zones[z - 1][-1]:
                    broken.append("%s%d: harder for the sloppy player (%d) than level %d before it (%d)"
                                  % (prefix, first, zone[0], first - 1, zones[z - 1][-1]))
    for lv in levels:
        for run, end in ((lv.builtin, "the default end"), (lv.upper, "the upper road")):
            if run is not None and not run["won"]:
                broken.append("%s: the built-in player loses with %s (at %.1f)" % (lv.scene, end, run["reached"]))
        if lv.short and "HLevel%d" % lv.n in by:
            long_ = by["HLevel%d" % lv.n]
            if lv.builtin and long_.builtin and lv.builtin["seconds"] >= long_.builtin["seconds"]:
                broken.append("%s: no shorter than HLevel%d (%.1f s, %.1f s)"
                              % (lv.scene, lv.n, lv.builtin["seconds"], long_.builtin["seconds"]))
            if lv.sloppy_wins < long_.sloppy_wins:
                broken.append("%s: harder for the sloppy player than HLevel%d (%d, %d of 10)"
                              % (lv.scene, lv.n, lv.sloppy_wins, long_.sloppy_wins))
    return broken


def zone_take_home(levels):
    """The gems a built-in run of each zone's HLevels takes home, on average; None for a zone not ridden."""
    by = {lv.scene: lv for lv in levels}
    zones = []
    for z in range(LEVELS // ZONE):
        runs = [by.get("HLevel%d" % n) for n in range(z * ZONE + 1, (z + 1) * ZONE + 1)]
        runs = [lv.builtin for lv in runs if lv is not None]
        zones.append(sum(take_home(r) for r in runs) / len(runs) if runs and all(runs) else None)
    return zones


def check_gems(levels):
    """The gems a good run takes home rise zone by zone."""
    zones = zone_take_home(levels)
    return ["HLevel zone %d: a built-in run takes home no more gems than in zone %d (%.0f, %.0f)"
            % (z + 1, z, zones[z], zones[z - 1])
            for z in range(1, len(zones)) if zones[z] is not None and zones[z - 1] is not None and zones[z] <= zones[z - 1]]


def upgrade_prices():
    """The starting-column upgrade's prices, as the level HUD's template holds them."""
    path = os.path.join(ROOT, "content", "Resources", "Prefabs", "HUD", "Canvas.json")
    found = []

    def walk(node):
        if isinstance(node, dict):
            if node.get("type") == "UpgradeCubes" or "cubes" in node and isinstance(node.get("cubes"), list):
                rows = node.get("cubes") or node.get("fields", {}).get("cubes")
                if isinstance(rows, list) and rows and isinstance(rows[0], dict) and "price" in rows[0]:
                    found.append([int(r["price"]) for r in rows])
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    try:
        with open(path) as f:
            walk(json.load(f))
    except (OSError, ValueError):
        return []
    return found[0] if found else []


def economy(levels):
    """Where a player who wins every level with the sloppy player's results can first buy things."""
    by = {lv.scene: lv for lv in levels}
    rows, total, skin_at = [], 0.0, None
    for n in range(1, LEVELS + 1):
        lv = by.get("HLevel%d" % n)
        if lv is None:
            continue
        total += lv.sloppy_payout
        rows.append((n, total))
        if skin_at is None and total >= SKIN_PRICE:
            skin_at = n
    prices = upgrade_prices()
    upgrades, spent, level = [], 0, 1
    for n, total in rows:
        while level < len(prices) and total - spent >= prices[level]:
            spent += prices[level]
            upgrades.append((level, prices[level], n))
            level += 1
    return rows, skin_at, upgrades


def fmt_runs(r):
    return "won" if r["won"] else "lost at %.0f" % r["reached"]


def write_table(levels, broken, path):
    by = {lv.scene: lv for lv in levels}
    out = ["# The levels' difficulty", "",
           "Written by `python3 tools/level_report.py` (do not edit by hand). Each level scene is ridden",
           "headless by scripted players: **hands off** (tap, never steer), **one lane** (the column held at",
           "one of five offsets, -0.4 to 0.4, for the whole run), **sloppy** (the built-in player steering",
           "0.25-0.4 s late, each aim up to 20 % of the track's width wide, seeds 1-10) and the **built-in**",
           "player (`--autoplay`, seed 7, in the default end and on the upper road). Cubes are the stack at",
           "the finish line, gems those taken in the run, x the multiplier the reward section gave, s the",
           "seconds from the start tap to the finish line. Sloppy figures are the means of its won runs.",
           "", "## Design rules", "",
           "- Levels 1 and 2 may be won hands off; from level 3 on, hands off and every one-lane player lose",
           "  (checked on every CI run by the `LevelDifficulty` test).",
           "- The sloppy player's wins fall through each zone of five and from zone to zone, the first",
           "  level of a zone a little easier than the last of the one before; it wins at least 3 of 10",
           "  on every level. SLevelN is shorter than HLevelN and wins as often or more.",
           "- The built-in player wins every level in both end variants.",
           "- The gems a built-in run takes home rise from zone to zone, on average.", "",
           "Where the levels break a rule now:", ""]
    out += ["- " + line for line in broken] or ["- none"]
    out.append("")
    for prefix, title in (("HLevel", "HLevel (the default cohort)"), ("SLevel", "SLevel (the cohort \"ShorterLevel\")")):
        out += ["## " + title, "",
                "| level | hands off | one lane wins | sloppy wins | sloppy cubes | sloppy gems | sloppy x | built-in cubes | built-in gems | built-in x | built-in s | upper road |",
                "|---|---|---|---|---|---|---|---|---|---|---|---|"]
        for n in range(1, LEVELS + 1):
            lv = by.get(prefix + str(n))
            if lv is None:
                continue
            lanes = ", ".join("%g" % x for x, r in zip(LANES, lv.lanes) if r["won"]) or "none"
            b, u = lv.builtin, lv.upper
            out.append("| %d | %s | %s | %d/10 | %.1f | %.1f | %.1f | %d | %d | %d | %.1f | %s |" % (
                n, fmt_runs(lv.handsoff), lanes, lv.sloppy_wins, lv.sloppy_mean("cubes"), lv.sloppy_mean("gems"),
                lv.sloppy_mean("multiplier"), b["cubes"], b["gems"], b["multiplier"], b["seconds"],
                fmt_runs(u) if u else "-"))
        out.append("")
    rows, skin_at, upgrades = economy(levels)
    out += ["## Gems over the lap", "",
            "A player who wins every HLevel with the sloppy player's results (the gems of its won runs",
            "on average, each taken once and paid again times the multiplier; the gift scenes' balloons",
            "not counted):", ""]
    if rows:
        marks = [n for n in (5, 10, 15, 20, 25, 30, 35) if n <= len(rows)]
        out.append("| after level | " + " | ".join(str(n) for n in marks) + " |")
        out.append("|---|" + "---|" * len(marks))
        out.append("| gems | " + " | ".join("%d" % rows[n - 1][1] for n in marks) + " |")
        out.append("")
    zones = [g for g in zone_take_home(levels) if g is not None]
    if zones:
        out.append("- the gems a built-in run takes home, the mean of each zone: " +
                   ", ".join("%.0f" % g for g in zones))
    out.append("- the shop's first skin (%d gems): %s" % (
        SKIN_PRICE, "after level %d" % skin_at if skin_at else "not within the first lap"))
    if upgrades:
        out.append("- the starting-column upgrades, spending everything on them instead: " + ", ".join(
            "level %d (%d gems) after level %d" % u for u in upgrades))
    out += ["", "![The curve across the lap](levels.png)", ""]
    with open(path, "w") as f:
        f.write("\n".join(out))


DEBIAN_PYTHON = "/usr/bin/python3"


def has_matplotlib():
    try:
        import matplotlib  # noqa: F401
        return True
    except ImportError:
        return False


def ensure_matplotlib():
    """Before any ride: installs Debian's python3-matplotlib when it is missing, and moves to Debian's
    interpreter (which that package is for) when this one is another, e.g. a pyenv shim's."""
    if has_matplotlib():
        return
    if subprocess.run([DEBIAN_PYTHON, "-c", "import matplotlib"], capture_output=True).returncode != 0:
        print("level_report: installing python3-matplotlib", file=sys.stderr)
        subprocess.run(["apt-get", "-o", "DPkg::Lock::Timeout=600", "install", "-y", "python3-matplotlib"],
                       check=True, stdout=subprocess.DEVNULL)
    if not has_matplotlib():
        if os.path.realpath(sys.executable) == os.path.realpath(DEBIAN_PYTHON):
            sys.exit("level_report: python3-matplotlib is installed but does not import")
        os.execv(DEBIAN_PYTHON, [DEBIAN_PYTHON, os.path.abspath(__file__)] + sys.argv[1:])


def pyplot():
    import matplotlib
    matplotlib.use("Agg")
    matplotlib.rcParams["svg.hashsalt"] = "cubetrail"
    import matplotlib.pyplot as plt
    return plt


def write_chart(levels, path):
    plt = pyplot()
    by = {lv.scene: lv for lv in levels}
    ns = list(range(1, LEVELS + 1))
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(10, 7), sharex=True)
    for prefix, style in (("HLevel", "o-"), ("SLevel", "s--")):
        top.plot(ns, [by[prefix + str(n)].sloppy_wins for n in ns], style, label="sloppy wins, " + prefix)
    top.axhline(MIN_SLOPPY_WINS, color="grey", linewidth=0.8, linestyle=":")
    top.set_ylabel("sloppy player's wins of 10")
    top.set_ylim(0, 10.5)
    for z in range(1, LEVELS // ZONE):
        for ax in (top, bottom):
            ax.axvline(z * ZONE + 0.5, color="lightgrey", linewidth=0.8)
    top.legend(loc="lower left")
    top.set_title("Cubetrail: the difficulty across the lap")
    built = [by["HLevel%d" % n].builtin for n in ns]
    bottom.bar(ns, [take_home(b) for b in built], color="#e0b040", label="built-in run's gems")
    bottom.plot(ns, [by["HLevel%d" % n].sloppy_payout for n in ns], "o-", color="#7040a0", label="sloppy run's gems")
    bottom.set_ylabel("gems a won run takes home")
    bottom.set_xlabel("level (scene number, first lap)")
    bottom.set_xticks(ns)
    bottom.legend(loc="upper left")
    fig.tight_layout()
    fig.savefig(path, dpi=80, metadata={"Software": None})
    plt.close(fig)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--play", help="the level_play program (default: build/release, else build/debug)")
    ap.add_argument("-j", "--jobs", type=int, default=min(6, os.cpu_count() or 2))
    ap.add_argument("--check", action="store_true", help="hands off and one lane only; write nothing")
    ap.add_argument("--levels", help="scene numbers, comma separated (default: all 35)")
    ap.add_argument("--no-write", action="store_true", help="check and print, but write no docs")
    ap.add_argument("--json", help="also write every run's line to this file")
    args = ap.parse_args()
    numbers = [int(x) for x in args.levels.split(",")] if args.levels else list(range(1, LEVELS + 1))
    full = not args.check
    if full and not args.no_write and len(numbers) == LEVELS:
        ensure_matplotlib()
    results = ride_all(find_play(args.play), scene_names(numbers), full, args.jobs)
    if args.json:
        with open(args.json, "w") as f:
            for scene in scene_names(numbers):
                for r in sorted(results[scene], key=lambda r: (r["player"], r["seed"], r["cohort"] or "")):
                    f.write(json.dumps(r, sort_keys=True) + "\n")
    levels = [Level(s, results[s]) for s in scene_names(numbers)]
    broken = check_free(levels)
    if full:
        for lv in levels:
            print("%-9s sloppy %2d/10  hands off %-12s built-in %s, %s" % (
                lv.scene, lv.sloppy_wins, fmt_runs(lv.handsoff), fmt_runs(lv.builtin),
                fmt_runs(lv.upper)))
        broken += check_curve(levels) + check_gems(levels)
        if not args.no_write and len(numbers) == LEVELS:
            write_table(levels, broken, os.path.join(ROOT, "docs", "levels.md"))
            write_chart(levels, os.path.join(ROOT, "docs", "levels.png"))
    for line in broken:
        print("rule broken: " + line)
    print("%d levels, %d rules broken" % (len(levels), len(broken)))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
