#!/usr/bin/python3
"""The web build's tests: the node build against the Linux program, and the page in Debian's
headless chromium (WebGL on SwiftShader), driven through the DevTools protocol.

    tests/web/run.py --native build/debug/src/app/cubetrail [--only NAME] [--measure]
    tests/web/run.py --native build/debug/src/app/cubetrail --screens docs/screens/web [--only NAME]

Serves build/web on 127.0.0.1 itself. A failing browser test leaves its screenshot in
build/web-test-shots/. Ends with the line "web: N passed, N failed". With --screens, captures the
page's screens at phone sizes instead (small PNGs, as scripts/capture-screens.sh makes the native
ones; needs imagemagick's convert).
"""
import argparse
import base64
import functools
import gzip
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
import png  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WEB = os.path.join(ROOT, "build", "web")
SHOTS = os.path.join(ROOT, "build", "web-test-shots")
NODE_GAME = os.path.join(WEB, "cubetrail-node.js")
PHONE = (390, 844, 3)  # CSS pixels and device pixel ratio

# A lap of the 35 levels and the gift scenes between them, at the fixed 1/60 s frame time.
LAP_FRAMES = int(os.environ.get("CUBETRAIL_WEB_LAP_FRAMES", "90000"))
FIXED_NOW = "2027-01-04T10:00:00"


class Server:
    """build/web over HTTP on 127.0.0.1, on a port of its own; stop() and start() again."""

    def __init__(self):
        self.port = 0
        self.httpd = None

    def start(self):
        handler = functools.partial(Quiet, directory=WEB)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/{query}"


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=600, **kw)


def node(args):
    return run(["node", NODE_GAME] + args)


# ---- The node build against the Linux program ----

def test_node_lap_trace_matches_native(ctx):
    """The same autoplayed lap, natively and under node: the traces agree line for line, and so
    do the stores they leave."""
    out = tempfile.mkdtemp(prefix="cubetrail-lap-")
    common = ["--headless", "--autoplay", "--seed", "3", "--now", FIXED_NOW, "--frames", str(LAP_FRAMES)]
    sides = {}
    for side, cmd in (("native", [ctx.native]), ("node", ["node", NODE_GAME])):
        data = os.path.join(out, side)
        trace = os.path.join(out, side + ".jsonl")
        start = time.perf_counter()
        result = run(cmd + common + ["--data-dir", data, "--trace", trace])
        sides[side] = (result, trace, data, time.perf_counter() - start)
        assert result.returncode == 0, f"{side} exited {result.returncode}: {result.stderr[-500:]}"
    native_lines = open(sides["native"][1]).read().splitlines()
    node_lines = open(sides["node"][1]).read().splitlines()
    scenes = [json.loads(line)["name"] for line in native_lines if '"ev":"scene"' in line]
    assert "HLevel35" in scenes, f"the lap did not reach level 35 in {LAP_FRAMES} frames: {scenes[-3:]}"
    for i, (a, b) in enumerate(zip(native_lines, node_lines)):
        assert a == b, f"traces part at line {i + 1}:\n  native {a}\n  node   {b}"
    assert len(native_lines) == len(node_lines), f"{len(native_lines)} native lines, {len(node_lines)} node lines"
    stores = [run([ctx.native, "store", "list", "--data-dir", sides[s][2]]).stdout for s in ("native", "node")]
    assert stores[0] == stores[1] and stores[0].strip(), "the stores differ at the end"
    ctx.figures["lap native s"] = round(sides["native"][3], 2)
    ctx.figures["lap node s"] = round(sides["node"][3], 2)
    ctx.figures["lap trace lines"] = len(native_lines)
    shutil.rmtree(out, ignore_errors=True)


COMMAND_LINES = [
    # (arguments, what is compared)
    (["--version"], "stdout"),
    (["--help"], "stdout"),
    (["validate"], "stdout"),
    (["--no-such-flag"], "stderr"),
    (["--headless", "--frames", "1", "--scene", "NoSuchScene"], "code"),
    (["--headless", "--frames", "1", "--input", "/nonexistent/input.txt"], "stderr"),
    (["store", "get", "Gem"], "stdout"),
    (["store", "set", "Gem", "41"], "stdout"),
    (["store", "set", "Gem", "not-a-number"], "code"),
    (["store", "list"], "stdout"),
]


def test_node_command_line_matches_native(ctx):
    """The node build takes the Linux program's command line: same exit codes and output."""
    out = tempfile.mkdtemp(prefix="cubetrail-cli-")
    for args, compared in COMMAND_LINES:
        results = {}
        for side, cmd in (("native", [ctx.native]), ("node", ["node", NODE_GAME])):
            extra = ["--data-dir", os.path.join(out, side)] if args[0] == "store" or "--headless" in args else []
            results[side] = run(cmd + args + extra)
        a, b = results["native"], results["node"]
        assert a.returncode == b.returncode, f"{args}: exit {a.returncode} natively, {b.returncode} under node"
        if compared == "stdout":
            assert a.stdout == b.stdout, f"{args}: stdout differs:\n{a.stdout[:300]}\n---\n{b.stdout[:300]}"
        if compared == "stderr":
            assert a.stderr == b.stderr, f"{args}: stderr differs:\n{a.stderr[:300]}\n---\n{b.stderr[:300]}"
    shutil.rmtree(out, ignore_errors=True)


# ---- The page in chromium ----

def new_page(browser, size=PHONE):
    page = browser.new_page(size[0], size[1], touch=True, scale=size[2])
    page.send("Page.bringToFront")
    return page


def crash_and_reopen(ctx, browser, page, frame_count):
    """Ends the tab without warning, as a phone ends a background tab, and opens level 1 in a
    new one once it has drawn `frame_count` frames."""
    try:
        page.send("Page.crash", timeout=5)
    except Exception:
        pass  # the tab is gone
    page = new_page(browser)
    ctx.page = page
    page.navigate(ctx.server.url("?seed=3&scene=HLevel1"))
    wait_frames(page, frame_count)
    return page


def frames(page):
    return page.evaluate("window.cubetrailStats ? cubetrailStats.frameMs.length : 0") or 0


def wait_frames(page, count, timeout=90):
    page.wait_for(f"window.cubetrailStats && cubetrailStats.frameMs.length >= {count}", timeout=timeout)


def wait_scene(page, name, timeout=90):
    page.wait_for(f"window.cubetrailStats && cubetrailStats.scenes.includes({json.dumps(name)})", timeout=timeout)


SAVES_JS = """(() => { const out = {}; for (const n of FS.readdir('/save')) { if (n[0] === '.') continue;
  const d = FS.readFile('/save/' + n); let s = '';
  for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
  out[n] = btoa(s); } return out; })()"""


def stored_gems(ctx, page):
    """The Gem entry of the page's store as the page has it, read by the Linux program."""
    files = page.evaluate(SAVES_JS)
    folder = tempfile.mkdtemp(prefix="cubetrail-saves-")
    for name, data in files.items():
        if name.startswith("store.db"):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(base64.b64decode(data))
    result = run([ctx.native, "store", "get", "Gem", "--data-dir", folder])
    shutil.rmtree(folder, ignore_errors=True)
    return int(result.stdout) if result.returncode == 0 else 0


HUD_REGIONS = {  # fractions of the picture: the gear, the level label, the gem counter
    "gear": (0.02, 0.01, 0.14, 0.07),
    "level label": (0.30, 0.09, 0.70, 0.14),
    "gem counter": (0.64, 0.01, 0.98, 0.06),
}


# CSS pixels, device pixel ratio, and the width the game draws at: device pixels, at most 1080.
HUD_SIZES = [
    (PHONE, 1080),
    ((412, 915, 2), 824),
    ((360, 640, 3), 1080),
]


def test_page_shows_splash_then_level_with_hud(ctx):
    """With touch, the splash, then level 1 with its HUD where the Linux program draws it, on each
    phone screen; the game draws at device pixels up to 1080 across, CSS scales it to the screen."""
    with Browser() as browser:
        for size, draw_width in HUD_SIZES:
            page = new_page(browser, size)
            ctx.page = page
            page.navigate(ctx.server.url("?seed=3"))
            wait_scene(page, "Splash")
            wait_scene(page, "HLevel1")
            wait_frames(page, frames(page) + 60)
            canvas = page.evaluate("(c => [c.width, c.getBoundingClientRect().width])(document.getElementById('canvas'))")
            assert abs(canvas[0] - draw_width) <= 1 and canvas[1] == size[0], \
                f"at {size}: the game draws {canvas[0]} pixels across on {canvas[1]} CSS pixels, not {draw_width}"
            shot = os.path.join(ctx.tmp, f"level-{size[0]}x{size[1]}.png")
            page.screenshot(shot)
            page.send("Page.close")
            reference = os.path.join(ctx.tmp, f"native-{size[0]}x{size[1]}.png")
            w, h = size[0] * size[2], size[1] * size[2]
            result = run([ctx.native, "--headless", "--seed", "3", "--size", f"{w}x{h}", "--frames", "400",
                          "--data-dir", os.path.join(ctx.tmp, f"ref-{w}"), "--screenshot", f"399:{reference}"])
            assert result.returncode == 0, result.stderr
            web, native = png.read_png(shot), png.read_png(reference)
            for name, box in HUD_REGIONS.items():
                spread_native, spread_web = png.region_spread(native, box), png.region_spread(web, box)
                assert spread_native > 20, f"the native picture at {size} has no {name}"
                assert spread_web > spread_native / 2, \
                    f"no {name} on the page at {size} (detail {spread_web:.0f} against {spread_native:.0f})"


def character_x(path):
    """Mean x (fraction) of the character's skin (face and hands) below the sky: no other thing on
    a level has that colour (the shirt's pink is also the obstacles')."""
    width, height, rows = png.read_png(path)
    step = max(1, width // 400)
    xs = [x for y in range(height // 3, height, step) for x in range(0, width, step)
          if 165 < rows[y][x][0] < 215 and 125 < rows[y][x][1] < 170 and 105 < rows[y][x][2] < 150
          and rows[y][x][0] - rows[y][x][2] > 35]
    assert xs, f"{path}: no character found"
    return sum(xs) / len(xs) / width


def drag(page, points, steps=15):
    """Moves the fingers from `points[i][0]` to `points[i][1]` in `steps` touch moves."""
    for step in range(1, steps + 1):
        page.touch("touchMove", [(a[0] + (b[0] - a[0]) * step / steps, a[1] + (b[1] - a[1]) * step / steps)
                                 for a, b in points])
        time.sleep(0.05)


def test_touch_starts_a_run_and_steers(ctx):
    """A tap on the start hint starts the run; the first finger dragged sideways moves the column
    with it, either way; a second finger meanwhile changes nothing."""
    hint = (195, 650)  # below the shop button, above the consent banner
    with Browser() as browser:
        page = new_page(browser)
        ctx.page = page
        page.navigate(ctx.server.url("?seed=3&scene=HLevel1"))
        wait_frames(page, 40)
        page.touch("touchStart", [hint])
        time.sleep(0.1)
        page.touch("touchEnd", [])
        time.sleep(0.3)
        shots = [os.path.join(ctx.tmp, name + ".png") for name in ("started", "left", "right")]
        page.screenshot(shots[0], css_pixels=True)
        # Left first: level 1's first obstacle stands on the right.
        page.touch("touchStart", [hint])
        page.touch("touchStart", [hint, (300, 500)])
        drag(page, [(hint, (hint[0] - 100, hint[1])), ((300, 500), (380, 500))])
        page.screenshot(shots[1], css_pixels=True)
        drag(page, [((hint[0] - 100, hint[1]), (hint[0] + 60, hint[1])), ((380, 500), (380, 500))])
        page.screenshot(shots[2], css_pixels=True)
        page.touch("touchEnd", [])
        started, left, right = (character_x(shot) for shot in shots)
        assert left < started - 0.05, f"the column did not follow the finger left ({started:.2f} -> {left:.2f})"
        assert right > left + 0.05, f"the column did not follow the finger back right ({left:.2f} -> {right:.2f})"


def test_gems_survive_a_reload_and_a_killed_hidden_tab(ctx):
    """Gems picked up are in IndexedDB after a reload, and after the tab went to the background
    and was then ended without warning (as a phone ends background tabs)."""
    with Browser() as browser:
        page = new_page(browser)
        ctx.page = page
        page.navigate(ctx.server.url("?autoplay=1&seed=3&scene=HLevel1"))
        wait_frames(page, 10)
        end = time.time() + 120
        gems = 0
        while gems == 0 and time.time() < end:
            time.sleep(2)
            gems = stored_gems(ctx, page)
        assert gems > 0, "the built-in player picked up no gem in two minutes"
        # The player rides on: what it had a second and a half before the reload has been flushed
        # since (the one-second flush); what it picked up in that last moment may be lost.
        gems = stored_gems(ctx, page)
        time.sleep(1.5)
        at_reload = stored_gems(ctx, page)
        page.navigate(ctx.server.url("?seed=3&scene=HLevel1"))
        wait_frames(page, 10)
        after_reload = stored_gems(ctx, page)
        assert gems <= after_reload <= at_reload, \
            f"{gems} gems a flush before the reload and {at_reload} at it, {after_reload} after"

        page.navigate(ctx.server.url("?autoplay=1&seed=4&scene=HLevel2"))
        wait_frames(page, 10)
        end = time.time() + 120
        while stored_gems(ctx, page) <= after_reload and time.time() < end:
            time.sleep(0.3)
        set_visibility(page, True)
        at_hide = stored_gems(ctx, page)
        time.sleep(0.5)
        page = crash_and_reopen(ctx, browser, page, frame_count=10)
        reopened = stored_gems(ctx, page)
        assert reopened == at_hide, f"{at_hide} gems when the tab was hidden, {reopened} in the reopened page"


def saved_entries(ctx, page):
    """The page's store as the Linux program lists it."""
    files = page.evaluate(SAVES_JS)
    folder = tempfile.mkdtemp(prefix="cubetrail-saves-")
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(base64.b64decode(data))
    listed = run([ctx.native, "store", "list", "--data-dir", folder]).stdout
    shutil.rmtree(folder, ignore_errors=True)
    return json.loads(listed)


def test_purchase_survives_a_tab_killed_during_its_draw(ctx):
    """A skin bought in the shop (3000 gems) is in IndexedDB in the frame it is bought: with the
    page's once-a-second flush turned off, a tab ended while the draw is shown comes back with
    both the charge and the skin."""
    with Browser() as browser:
        seed_saves(ctx, browser, PHONE, "Gem=5000").send("Page.close")
        page = new_page(browser)
        ctx.page = page
        page.send("Page.addScriptToEvaluateOnNewDocument", source="window.setInterval = () => 0;")
        page.navigate(ctx.server.url("?seed=3&scene=ShopScene"))
        wait_frames(page, 30)
        before = saved_entries(ctx, page)
        assert before.get("Gem") == 5000, f"the shop opened with {before.get('Gem')} gems"
        saves_state = ("FS.readdir('/save').filter(n => n[0] !== '.')"
                       ".map(n => { const s = FS.stat('/save/' + n); return n + s.size + ':' + s.mtime.getTime(); }).join()")
        page.evaluate(f"window.bought = {saves_state}, 1")
        page.touch("touchStart", [(195, 701)])  # UNLOCK 3000
        page.touch("touchEnd", [])
        page.wait_for(f"{saves_state} !== bought", timeout=10, poll=0.01)  # the purchase, in memory
        time.sleep(0.3)  # the draw runs on
        page = crash_and_reopen(ctx, browser, page, frame_count=5)
        after = saved_entries(ctx, page)
        skins = sorted(k for k, v in after.items() if k.startswith("isUnlockedNail") and v == 1)
        old_skins = sorted(k for k, v in before.items() if k.startswith("isUnlockedNail") and v == 1)
        assert after.get("Gem") == 2000 and len(skins) == len(old_skins) + 1, \
            f"after the tab was ended: {after.get('Gem')} gems, skins {skins} (before: {old_skins})"


def test_offline_reload_still_plays(ctx):
    """After a first visit the service worker has the files: with the server gone, a reload plays."""
    with Browser() as browser:
        page = new_page(browser)
        ctx.page = page
        page.navigate(ctx.server.url("?seed=3&scene=HLevel1"))
        wait_frames(page, 20)
        page.wait_for("navigator.serviceWorker.controller !== null || (location.reload(), false)", timeout=60)
        page.wait_for("caches.keys().then(k => k.length > 0)", timeout=60)
        wait_frames(page, 20)
        ctx.server.stop()
        try:
            page.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                      uploadThroughput=-1)
            page.reload()
            time.sleep(1)
            wait_frames(page, 30, timeout=60)
            assert not page.evaluate("cubetrailStats.errors.length"), page.evaluate("cubetrailStats.errors")
        finally:
            ctx.server.start()


def test_autoplayed_level_has_no_webgl_error_or_exception(ctx):
    """The built-in player rides level 1 to the next scene with no WebGL error, no uncaught
    exception and no abort; its pickups vibrate the phone through navigator.vibrate."""
    with Browser() as browser:
        page = new_page(browser)
        ctx.page = page
        page.send("Page.addScriptToEvaluateOnNewDocument",
                  source="window.vibrations = []; navigator.vibrate = (ms) => vibrations.push(ms) > 0;")
        page.navigate(ctx.server.url("?autoplay=1&seed=3&scene=HLevel1"))
        page.wait_for("window.cubetrailStats && cubetrailStats.scenes.length >= 2", timeout=180)
        problems = [text for level, text in page.console if "WebGL" in text or level == "error"]
        assert not problems, f"console: {problems[:5]}"
        assert not page.exceptions, f"exceptions: {page.exceptions[:3]}"
        assert not page.evaluate("cubetrailStats.errors.length"), page.evaluate("cubetrailStats.errors")
        assert page.evaluate("vibrations.length") > 0, "nothing vibrated over a level"
        times = page.evaluate("cubetrailStats.frameMs")
        times.sort()
        ctx.figures["page frame ms p50"] = round(times[len(times) // 2], 2)
        ctx.figures["page frame ms p99"] = round(times[int(len(times) * 0.99)], 2)
        ctx.figures["page frames over 16.7 ms %"] = round(100 * sum(t > 16.7 for t in times) / len(times), 2)


def set_visibility(page, hidden):
    """The tab to the background or back, as the browser reports it to the page."""
    state = "hidden" if hidden else "visible"
    page.evaluate(f"Object.defineProperty(document, 'visibilityState', {{value: '{state}', configurable: true}});"
                  f"Object.defineProperty(document, 'hidden', {{value: {str(hidden).lower()}, configurable: true}});"
                  "document.dispatchEvent(new Event('visibilitychange')); 1")


def test_page_pauses_in_the_background_and_takes_back_as_the_back_key(ctx):
    """No frames run while the tab is hidden, and they run on when it is shown again; the
    browser's back button is the phone's back key: the first closes the settings panel, the
    second, with nothing open in a level at rest, asks "Quit?", the third quits the game."""
    with Browser() as browser:
        page = new_page(browser)
        ctx.page = page
        page.navigate(ctx.server.url("?seed=3&scene=HLevel1"))
        wait_frames(page, 20)
        set_visibility(page, True)
        hidden_at = frames(page)
        time.sleep(1)
        assert frames(page) <= hidden_at + 1, f"{frames(page) - hidden_at} frames ran in the background"
        set_visibility(page, False)
        wait_frames(page, hidden_at + 10, timeout=10)
        page.touch("touchStart", [(27, 30)])  # the gear
        page.touch("touchEnd", [])
        wait_frames(page, frames(page) + 5)
        page.evaluate("history.back(), 1")
        time.sleep(1)
        assert not page.evaluate("cubetrailStats.quit"), "the first back press quit the game"
        page.evaluate("history.back(), 1")
        time.sleep(1)
        assert not page.evaluate("cubetrailStats.quit"), "the back press that asks \"Quit?\" quit the game"
        page.evaluate("history.back(), 1")
        page.wait_for("cubetrailStats.quit", timeout=10)


def test_page_without_webgl2_says_so(ctx):
    """A browser without WebGL 2 gets a message instead of a blank page."""
    with Browser() as browser:
        page = new_page(browser)
        ctx.page = page
        page.send("Page.addScriptToEvaluateOnNewDocument", source="""
            const getContext = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
            };""")
        page.navigate(ctx.server.url())
        page.wait_for("(m => m && !m.hidden && m.textContent.includes('WebGL 2'))(document.getElementById('message'))",
                      timeout=20)


TESTS = [
    test_node_command_line_matches_native,
    test_node_lap_trace_matches_native,
    test_page_shows_splash_then_level_with_hud,
    test_touch_starts_a_run_and_steers,
    test_gems_survive_a_reload_and_a_killed_hidden_tab,
    test_purchase_survives_a_tab_killed_during_its_draw,
    test_offline_reload_still_plays,
    test_page_pauses_in_the_background_and_takes_back_as_the_back_key,
    test_page_without_webgl2_says_so,
    test_autoplayed_level_has_no_webgl_error_or_exception,
]

# Known faults of the page, each named: the test still runs, and passing would be reported.
KNOWN = {}


def measure(ctx):
    """The figures of docs/performance.md: download sizes, navigation to first frame."""
    for name in ("cubetrail.wasm", "cubetrail.js", "cubetrail.data"):
        with open(os.path.join(WEB, name), "rb") as f:
            data = f.read()
        ctx.figures[f"{name} bytes"] = len(data)
        ctx.figures[f"{name} gzip bytes"] = len(gzip.compress(data, 9))
    firsts = []
    with Browser() as browser:
        for _ in range(10):
            page = new_page(browser)
            page.send("Network.setCacheDisabled", cacheDisabled=True)
            page.send("Network.setBypassServiceWorker", bypass=True)  # every load a first visit
            page.navigate(ctx.server.url("?seed=3"))
            page.wait_for("window.cubetrailStats && cubetrailStats.navigationToFirstFrameMs !== null", timeout=60)
            firsts.append(page.evaluate("cubetrailStats.navigationToFirstFrameMs"))
            page.send("Page.close")
    ctx.figures["first frame ms p50 of 10"] = round(statistics.median(firsts), 1)


# NAME|FRAME|QUERY|SAVED: the frame to capture, the page's URL options, saved entries ("KEY=INT ...")
# besides the answered consent banner. The frames and the fixed frame time are those of
# scripts/capture-screens.sh, so that each screen is the same moment as the native capture, but
# for the success panel: the page's built-in player rides level 1 differently from the Linux
# program's after the first few hundred frames (more gems, a later finish), so its panel shows
# later.
SCREENS = [
    "splash|20|seed=1|",
    "level|60|seed=1&scene=HLevel1|",
    "midrun|800|autoplay=1&seed=1&scene=HLevel1|",
    "success|1910|autoplay=1&seed=1&scene=HLevel1|",
    "gift|60|seed=1&scene=GiftScene|",
    "shop|60|seed=1&scene=ShopScene|Gem=5000",
]
SCREEN_SIZES = [(390, 844, 3), (412, 915, 2)]


def seed_saves(ctx, browser, size, saved):
    """Puts a store made by the Linux program with these entries into the page's IndexedDB: the
    page is opened once, paused, its saves' files replaced (unlinked first: the running game keeps
    writing to the files it has open) and written out."""
    folder = tempfile.mkdtemp(prefix="cubetrail-seed-")
    for entry in ["BrimvaleAnalyticsConsent=1"] + saved.split():
        key, value = entry.split("=")
        result = run([ctx.native, "store", "set", key, value, "--data-dir", folder])
        assert result.returncode == 0, result.stderr
    files = {name: base64.b64encode(open(os.path.join(folder, name), "rb").read()).decode()
             for name in os.listdir(folder)}
    shutil.rmtree(folder, ignore_errors=True)
    page = new_page(browser, size)
    page.navigate(ctx.server.url("?scene=GiftScene"))
    wait_frames(page, 5)
    page.evaluate("""new Promise(done => { Module.pauseMainLoop();
      for (const n of FS.readdir('/save')) if (n[0] !== '.') FS.unlink('/save/' + n);
      const files = %s;
      for (const n in files) FS.writeFile('/save/' + n, Uint8Array.from(atob(files[n]), c => c.charCodeAt(0)));
      Module.cubetrailFlush(() => done(1)); })""" % json.dumps(files))
    return page


def capture_screens(ctx, out, only):
    os.makedirs(out, exist_ok=True)
    failed = 0
    for size in SCREEN_SIZES:
        for entry in SCREENS:
            name, frame, query, saved = entry.split("|")
            if only and not any(o in name for o in only):
                continue
            path = os.path.join(out, f"{name}-{size[0]}x{size[1]}.png")
            try:
                with Browser() as browser:
                    page = seed_saves(ctx, browser, size, saved)
                    page.navigate(ctx.server.url(f"?{query}&dt=0.0166667&freeze={frame}"))
                    time.sleep(0.5)
                    wait_frames(page, int(frame), timeout=600)
                    time.sleep(0.5)  # the frozen frame on the screen
                    shot = os.path.join(ctx.tmp, "shot.png")
                    page.screenshot(shot)
                convert = run(["convert", shot, "-resize", "270x", "-strip", "-colors", "128", "PNG8:" + path])
                assert convert.returncode == 0, convert.stderr
                print(path)
            except Exception as error:
                print(f"{path} was not captured: {error}")
                failed += 1
            sys.stdout.flush()
    return 1 if failed else 0


class Context:
    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True, help="the Linux program to compare with")
    parser.add_argument("--only", action="append", help="run only the tests with this in their name")
    parser.add_argument("--measure", action="store_true", help="also measure the figures of docs/performance.md")
    parser.add_argument("--screens", metavar="DIR", help="capture the page's screens into DIR instead of testing")
    args = parser.parse_args()
    ctx = Context()
    ctx.native = os.path.abspath(args.native)
    ctx.figures = {}
    ctx.server = Server()
    ctx.server.start()
    if args.screens:
        ctx.tmp = tempfile.mkdtemp(prefix="cubetrail-web-")
        code = capture_screens(ctx, os.path.abspath(args.screens), args.only)
        ctx.server.stop()
        shutil.rmtree(ctx.tmp, ignore_errors=True)
        return code
    os.makedirs(SHOTS, exist_ok=True)
    passed = failed = 0
    for test in TESTS:
        name = test.__name__
        if args.only and not any(o in name for o in args.only):
            continue
        ctx.page = None
        ctx.tmp = tempfile.mkdtemp(prefix="cubetrail-web-")
        start = time.time()
        try:
            test(ctx)
            ok, why = True, ""
        except Exception as error:  # a failed check, a timeout, a dead browser
            ok, why = False, f"{type(error).__name__}: {error}"
            if not isinstance(error, AssertionError):
                why += "\n" + traceback.format_exc(limit=3)
            if ctx.page:
                try:
                    ctx.page.screenshot(os.path.join(SHOTS, name + ".png"))
                except Exception:
                    pass
            for shot in os.listdir(ctx.tmp):
                if shot.endswith(".png"):
                    shutil.copy(os.path.join(ctx.tmp, shot), os.path.join(SHOTS, f"{name}-{shot}"))
        seconds = time.time() - start
        if name in KNOWN:
            if ok:
                print(f"FAIL {name} ({seconds:.0f} s): passes, but is listed as a known fault: take it off")
                failed += 1
            else:
                print(f"known {name} ({seconds:.0f} s): {KNOWN[name]} [{why.splitlines()[0]}]")
        elif ok:
            print(f"ok   {name} ({seconds:.0f} s)")
            passed += 1
        else:
            print(f"FAIL {name} ({seconds:.0f} s): {why}")
            failed += 1
        shutil.rmtree(ctx.tmp, ignore_errors=True)
        sys.stdout.flush()
    if args.measure:
        measure(ctx)
    if ctx.figures:
        print("figures: " + json.dumps(ctx.figures))
    ctx.server.stop()
    print(f"web: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
