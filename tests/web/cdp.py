"""A small DevTools-protocol client for Debian's chromium: starts the browser headless with WebGL
on SwiftShader, opens pages, sends commands and collects events. No browser is downloaded.

    with Browser() as browser:
        page = browser.new_page(390, 844, touch=True)
        page.navigate("http://127.0.0.1:8000/")
        page.wait_for("window.cubetrailStats && cubetrailStats.frameMs.length > 10")
"""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket  # python3-websocket

CHROMIUM = os.environ.get("CUBETRAIL_CHROMIUM", "/usr/bin/chromium")


class CdpError(RuntimeError):
    pass


class Page:
    """One tab: commands go out over its own DevTools socket; events are kept for inspection."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.console = []
        self.exceptions = []
        self.lock = threading.Lock()
        self.replies = {}
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.send(domain + ".enable")

    def _read(self):
        while True:
            try:
                message = json.loads(self.ws.recv())
            except Exception:  # the socket closed with the tab
                return
            with self.lock:
                if "id" in message:
                    self.replies[message["id"]] = message
                    continue
                self.events.append(message)
                method, params = message.get("method"), message.get("params", {})
                if method == "Runtime.consoleAPICalled":
                    text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
                    self.console.append((params.get("type"), text))
                elif method == "Runtime.exceptionThrown":
                    details = params.get("exceptionDetails", {})
                    self.exceptions.append(details.get("exception", {}).get("description") or details.get("text"))
                elif method == "Log.entryAdded":
                    entry = params.get("entry", {})
                    self.console.append((entry.get("level"), entry.get("text", "")))

    def send(self, method, timeout=60, **params):
        with self.lock:
            self.next_id += 1
            ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        end = time.time() + timeout
        while time.time() < end:
            with self.lock:
                if ident in self.replies:
                    reply = self.replies.pop(ident)
                    if "error" in reply:
                        raise CdpError(f"{method}: {reply['error']}")
                    return reply.get("result", {})
            time.sleep(0.005)
        raise CdpError(f"{method}: no answer in {timeout} s")

    def evaluate(self, expression, timeout=60):
        result = self.send("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise CdpError(f"{expression}: {result['exceptionDetails']}")
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout=60, poll=0.05):
        end = time.time() + timeout
        while time.time() < end:
            if self.evaluate(expression):
                return
            time.sleep(poll)
        raise CdpError(f"timed out after {timeout} s waiting for {expression}")

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    def reload(self):
        self.send("Page.reload", ignoreCache=False)

    def screenshot(self, path, css_pixels=False):
        """The page as shown, at device pixels, or at one pixel per CSS pixel (quicker to take and
        to read)."""
        params = {"format": "png"}
        if css_pixels:
            view = self.send("Page.getLayoutMetrics")["cssVisualViewport"]
            params["clip"] = {"x": 0, "y": 0, "width": view["clientWidth"], "height": view["clientHeight"], "scale": 1}
            params["captureBeyondViewport"] = False
        data = self.send("Page.captureScreenshot", **params)["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y)] in CSS pixels."""
        self.send("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)])

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass


class Browser:
    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="cubetrail-chromium-")
        self.process = None
        self.port = None
        self.pages = []

    def __enter__(self):
        flags = [
            CHROMIUM, "--headless=new", "--remote-debugging-port=0", f"--user-data-dir={self.profile}",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
            "--autoplay-policy=user-gesture-required", "--disable-features=Translate,MediaRouter",
            "about:blank",
        ]
        if os.geteuid() == 0:
            flags.insert(1, "--no-sandbox")  # chromium's sandbox refuses to run as root
        self.process = subprocess.Popen(flags, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        end = time.time() + 30
        while time.time() < end:
            line = self.process.stderr.readline()
            if "DevTools listening on ws://" in line:
                self.port = int(line.split("ws://")[1].split("/")[0].split(":")[1])
                threading.Thread(target=self._drain, daemon=True).start()
                return self
            if not line and self.process.poll() is not None:
                break
        self.__exit__(None, None, None)
        raise CdpError("chromium did not start")

    def _drain(self):
        for _ in self.process.stderr:
            pass

    def _get(self, path, method="GET"):
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", method=method)
        with urllib.request.urlopen(request, timeout=30) as reply:
            return json.loads(reply.read())

    def new_page(self, width, height, touch=True, scale=3):
        target = self._get("/json/new?about:blank", method="PUT")
        page = Page(target["webSocketDebuggerUrl"])
        page.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=True)
        if touch:
            page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.pages.append(page)
        return page

    def __exit__(self, *exc):
        for page in self.pages:
            page.close()
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
