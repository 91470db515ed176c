#!/usr/bin/env python3
"""Tunes the rows of tools/levels/_lap.json against the level rules, level by level, in order.

For each level it tries the row as it is, then the same row under other seeds (and, where a held
lane still gets through, with one more pair of holes), lays out HLevelN and SLevelN for each with
tools/make_level.py, rides them with the report's players (tools/level_report.py) and keeps the
first row that meets every rule given the levels before it, with the sloppy player's wins
nearest the curve's aim. What it keeps is written back into _lap.json; run make_level.py and the
report after it. Slow (a few seconds a try): not part of any build or test.

With --zones it takes a zone of five as a whole instead: it rides every level of the zone under
--tries seeds, then keeps the seeds whose sloppy wins together meet the rules (within the zone and
against the one before) nearest the aim, where a level-by-level pass may have kept an early level
too hard for the ones after it. --from and --to then round out to whole zones.

  tune_levels.py [--play PATH] [-j N] [--from N] [--to N] [--tries N] [--zones]
"""

import argparse
import concurrent.futures
import itertools
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_report as report  # noqa: E402

LAP = os.path.join(report.ROOT, "tools", "levels", "_lap.json")
SEED_STEP = 7919


def aim(n):
    """The sloppy player's wins of 10 the curve aims at: down 0.85 a level in a zone, 0.6 a zone."""
    zone, step = divmod(n - 1, report.ZONE)
    return max(report.MIN_SLOPPY_WINS, 10.0 - 0.6 * zone - 0.85 * step)


def write_lap(lap):
    with open(LAP, "w") as f:
        f.write("{\n \"comment\": %s,\n \"levels\": [\n" % json.dumps(lap["comment"]))
        f.write(",\n".join("  " + json.dumps(r) for r in lap["levels"]))
        f.write("\n ]\n}\n")


def lay(n):
    subprocess.run([sys.executable, os.path.join(report.ROOT, "tools", "make_level.py"), "HLevel%d" % n, "SLevel%d" % n],
                   check=True, stdout=subprocess.DEVNULL)


def ride(play, jobs, runs):
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(lambda c: report.ride(play, *c), runs))


def trial(play, jobs, n):
    """What the players make of level n as laid out now: None when a hard rule of its own breaks."""
    names = ("HLevel%d" % n, "SLevel%d" % n)
    cheap = [(s, p, 7, None) for s in names for p in ["handsoff"] + ["lane:%g" % x for x in report.LANES]]
    cheap += [(s, "builtin", 7, c) for s in names for c in (None, "UpperRoad")]
    out = ride(play, jobs, cheap)
    free = [r for r in out if r["player"] != "builtin"]
    lanes_open = n > report.FREE_LEVELS and any(r["won"] for r in free)
    built = {(r["scene"], r["cohort"]): r for r in out if r["player"] == "builtin"}
    if not all(r["won"] for r in built.values()):
        return {"bad": "built-in loses", "lanes_open": lanes_open}
    if lanes_open:
        return {"bad": "a held lane wins", "lanes_open": True}
    if built[(names[1], None)]["seconds"] >= built[(names[0], None)]["seconds"]:
        return {"bad": "short variant no shorter", "lanes_open": False}
    sloppy = ride(play, jobs, [(s, "sloppy", seed, None) for s in names for seed in report.SLOPPY_SEEDS])
    wins = {s: sum(r["won"] for r in sloppy if r["scene"] == s) for s in names}
    return {"bad": None, "lanes_open": False, "long": wins[names[0]], "short": wins[names[1]]}


def fits(n, t, kept):
    """Whether a trial meets the curve's rules against the levels kept before it."""
    w = t["long"]
    if w < report.MIN_SLOPPY_WINS or t["short"] < w:
        return False
    zone, step = divmod(n - 1, report.ZONE)
    if step > 0 and w > kept[n - 1]:
        return False
    if step == 0 and zone > 0 and w <= kept[n - 1]:
        return False
    first = n - step
    if step == report.ZONE - 1:
        if w >= kept[first]:
            return False
        if zone > 0 and sum(kept[first + i] for i in range(step)) + w >= sum(kept[first - report.ZONE + i] for i in range(report.ZONE)):
            return False
    return True


def set_row(lap, rows, n, row):
    rows[n].clear()
    rows[n].update(row)
    write_lap(lap)
    lay(n)


def tune_zone(play, jobs, lap, rows, kept, zone, tries):
    """Rides each level of the zone under `tries` seeds and keeps the set of seeds that fits best."""
    first = zone * report.ZONE + 1
    levels = range(first, first + report.ZONE)
    offers = {}
    for n in levels:
        base, offers[n] = dict(rows[n]), []
        for k in range(tries):
            row = dict(base, seed=base["seed"] + SEED_STEP * k)
            set_row(lap, rows, n, row)
            t = trial(play, jobs, n)
            print("level %d try %d (seed %d): %s" % (n, k, row["seed"], t["bad"] or "sloppy %d/%d" % (t["long"], t["short"])),
                  flush=True)
            if not t["bad"]:
                offers[n].append((row, t))
        if not offers[n]:
            print("level %d: no try kept every hard rule; the row is left as it was" % n, flush=True)
            set_row(lap, rows, n, base)
            offers[n] = [(base, dict(trial(play, jobs, n), long=kept.get(n, 0), short=kept.get(n, 0)))]
    best, best_key = None, None
    for pick in itertools.product(*(offers[n] for n in levels)):
        held, misses = dict(kept), 0
        for n, (_, t) in zip(levels, pick):
            misses += not fits(n, t, held)
            held[n] = t["long"]
        key = (misses, sum((t["long"] - aim(n)) ** 2 for n, (_, t) in zip(levels, pick)))
        if best_key is None or key < best_key:
            best, best_key = pick, key
    for n, (row, t) in zip(levels, best):
        set_row(lap, rows, n, row)
        kept[n] = t["long"]
        print("level %d: kept seed %d, sloppy %d/%d" % (n, row["seed"], t["long"], t["short"]), flush=True)
    if best_key[0]:
        print("zone %d: the best seeds still break %d of its rules" % (zone + 1, best_key[0]), flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--play")
    ap.add_argument("-j", "--jobs", type=int, default=6)
    ap.add_argument("--from", dest="first", type=int, default=1)
    ap.add_argument("--to", dest="last", type=int, default=report.LEVELS)
    ap.add_argument("--tries", type=int, default=10)
    ap.add_argument("--zones", action="store_true", help="tune a zone of five at a time, as a whole")
    args = ap.parse_args()
    if args.zones:
        args.first = (args.first - 1) // report.ZONE * report.ZONE + 1
    play = report.find_play(args.play)
    with open(LAP) as f:
        lap = json.load(f)
    rows = {r["n"]: r for r in lap["levels"]}
    kept = {}
    # The levels before --from count as they are.
    for n in range(1, args.first):
        lay(n)
        t = trial(play, args.jobs, n)
        kept[n] = t.get("long", 0)
    if args.zones:
        for zone in range((args.first - 1) // report.ZONE, (args.last - 1) // report.ZONE + 1):
            tune_zone(play, args.jobs, lap, rows, kept, zone, args.tries)
        return 0
    for n in range(args.first, args.last + 1):
        base = dict(rows[n])
        best, best_key = None, None
        extra = []
        for k in range(args.tries):
            row = dict(base, seed=base["seed"] + SEED_STEP * k)
            if extra:
                row["features"] = base["features"] + extra
            rows[n].clear()
            rows[n].update(row)
            write_lap(lap)
            lay(n)
            t = trial(play, args.jobs, n)
            note = t["bad"] or "sloppy %d/%d" % (t["long"], t["short"])
            print("level %d try %d (seed %d): %s" % (n, k, row["seed"], note), flush=True)
            if t["lanes_open"] and k >= 2 and not extra:
                extra = ["holePair"]
            if t["bad"]:
                continue
            ok = fits(n, t, kept)
            key = (not ok, abs(t["long"] - aim(n)))
            if best_key is None or key < best_key:
                best, best_key = (dict(row), t), key
            if ok and abs(t["long"] - aim(n)) <= 1.0:
                break
        if best is None:
            print("level %d: no try met the rules; the row is left as it was" % n, flush=True)
            rows[n].clear()
            rows[n].update(base)
            write_lap(lap)
            lay(n)
            kept[n] = 0
            continue
        rows[n].clear()
        rows[n].update(best[0])
        write_lap(lap)
        lay(n)
        kept[n] = best[1]["long"]
        print("level %d: kept seed %d, sloppy %d/%d%s" % (n, best[0]["seed"], best[1]["long"], best[1]["short"],
                                                     "" if not best_key[0] else " (breaks the curve)"), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
