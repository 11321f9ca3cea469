#!/usr/bin/python3
"""The browser test: the built page in headless Chromium, driven through the
DevTools protocol (python3-websocket).

It serves build-web/www itself on a free port of 127.0.0.1, starts Chromium
with a fresh profile, and then: sees the title; presses Z and plays level 1
by its stored input (assets/264/levels/01-*.keys), handed to the program
frame by frame; quits through the pause menu and enters a name, so a record
and its replay are saved; reloads the page and finds both kept; picks the
record on the Hiscore page and watches it (its replay starts); and ends the
program through the farewell onto the page that says the game has ended.
Every wait polls a condition (log lines, files, frames begun) against a
generous deadline. Exit code 0 when all held."""

import functools
import glob
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WWW = os.path.join(ROOT, "build-web", "www")
HOOKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page_hooks.js")
LEVEL_INPUT = sorted(glob.glob(os.path.join(ROOT, "assets", "264", "levels", "01-*.keys")))[0]
GAME = "/Files/264/"


class Failure(Exception):
    pass


# Answers a call may get while the page is being replaced.
TRANSIENT = ("navigated or closed", "Cannot find context", "Execution context was destroyed",
             "context with specified id", "__pogwinTest is not defined", "FS is not defined")


def stored_frames(path):
    """The stored input as the letters held in each frame."""
    frames = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            count, flags = line.split()
            frames += [[] if flags == "-" else list(flags)] * int(count)
    return frames


class Page:
    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.exceptions = []

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        deadline = time.time() + 120
        while time.time() < deadline:
            message = json.loads(self.ws.recv())
            if message.get("id") == my_id:
                if "error" in message:
                    raise Failure(f"{method}: {message['error']}")
                return message.get("result", {})
            self.note_event(message)
        raise Failure(f"{method}: no answer")

    def note_event(self, message):
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            args = message["params"].get("args", [])
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.exceptions.append(details.get("exception", {}).get("description", details.get("text")))

    def js(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"page script failed: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait(self, what, condition, timeout):
        """Polls condition (a function) until it is true; its value."""
        deadline = time.time() + timeout
        while True:
            if self.exceptions:
                raise Failure(f"the page threw while waiting for {what}: {self.exceptions[0]}")
            try:
                value = condition()
            except Failure as e:
                # While a page loads, a call can meet its old document gone
                # or its new one not yet there: ask again.
                if not any(t in str(e) for t in TRANSIENT):
                    raise
                value = None
            if value:
                return value
            if time.time() > deadline:
                raise Failure(f"no {what} within {timeout} s")
            time.sleep(0.1)

    # ---- what the program shows
    def frames(self):
        return self.js("window.__pogwinTest ? __pogwinTest.frames : 0")

    def wait_frames(self, count, what, timeout=60):
        target = self.frames() + count
        self.wait(what, lambda: self.frames() >= target, timeout)

    def read_text(self, path):
        return self.js(f"""(() => {{ try {{ return FS.readFile({json.dumps(path)}, {{encoding: 'utf8'}}); }}
                          catch (e) {{ return null; }} }})()""")

    def read_bytes(self, path):
        return self.js(f"""(() => {{ try {{ return Array.from(FS.readFile({json.dumps(path)})); }}
                           catch (e) {{ return null; }} }})()""")

    def list_folder(self, path):
        return self.js(f"""(() => {{ try {{ return FS.readdir({json.dumps(path)}).filter(n => n[0] !== '.'); }}
                           catch (e) {{ return []; }} }})()""")

    def log(self):
        return self.read_text("/Files/Debug.txt") or ""

    # ---- input: trusted key presses for menus and typing
    def press(self, key, code, key_code, text=None):
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.call("Input.dispatchKeyEvent", **down)
        # Held until the program has begun a few frames (or a moment passed:
        # some waits poll keys without drawing frames).
        start, began = time.time(), self.frames()
        while self.frames() < began + 3 and time.time() - start < 0.3:
            time.sleep(0.02)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def wait_started(self, what):
        # The first frame comes after the program opened its log afresh, so
        # a log kept from an earlier run is never taken for this one.
        self.wait(f"first frame ({what})", lambda: self.frames() >= 1, 300)
        self.wait(f"'Finished Loading' ({what})", lambda: "Finished Loading" in self.log(), 300)
        # The loading wait draws no frames: frames from here are the title's.
        self.wait_frames(60, f"title frames ({what})", 120)


def title_colours(page):
    """Distinct colours in the canvas (sampled), and it saved as a PNG."""
    return page.js("""(() => {
      const c = document.getElementById('canvas');
      const copy = document.createElement('canvas');
      copy.width = c.width; copy.height = c.height;
      const g = copy.getContext('2d');
      g.drawImage(c, 0, 0);
      const px = g.getImageData(0, 0, copy.width, copy.height).data;
      const seen = new Set();
      for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      return seen.size;
    })()""")


def screenshot(page, path):
    import base64
    shot = page.call("Page.captureScreenshot", format="png")
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))


def run(page, url, out):
    frames = stored_frames(LEVEL_INPUT)
    page.call("Page.enable")
    page.call("Runtime.enable")
    with open(HOOKS) as f:
        page.call("Page.addScriptToEvaluateOnNewDocument", source=f.read())
    page.call("Page.navigate", url=url)

    page.wait_started("first load")
    colours = title_colours(page)
    if colours < 50:
        raise Failure(f"the title shows only {colours} colours: nothing drawn")
    screenshot(page, os.path.join(out, "title.png"))
    print(f"title: {colours} colours, after {page.frames()} frames")

    # Z starts a game; level 1's stored input starts on its first frame of
    # play, the first frame after the level screen's wait.
    page.js(f"__pogwinTest.armScript({json.dumps(frames)}); __pogwinTest.holdFor(['Z'], 10);")
    page.wait("the stored input played to its end", lambda: page.js("__pogwinTest.scriptDone") > 0, 180)
    done = page.js("__pogwinTest.scriptDone")
    print(f"level 1: {len(frames)} stored frames played from frame {page.js('__pogwinTest.scriptStart')}")
    # The level ends in its completion screen: another long wait, then level 2.
    page.wait("the next level screen", lambda: any(g > done for g in page.js("__pogwinTest.longGaps")), 60)
    page.wait_frames(30, "frames of the next level")

    # Quit through the pause menu; the finished game asks for a name.
    page.press("Escape", "Escape", 27)
    page.wait_frames(20, "pause menu frames")
    page.press("ArrowDown", "ArrowDown", 40)
    page.wait_frames(10, "pause menu frames")
    page.press(" ", "Space", 32, text=" ")
    page.wait_frames(30, "name entry frames")
    for letter in "WEB":
        page.press(letter, "Key" + letter, ord(letter), text=letter)
    page.press("Enter", "Enter", 13, text="\r")
    # Only whole replays: while one is saved, its temporary file is listed too.
    def kept_replays():
        return [name for name in page.list_folder(GAME + "replays") if name.endswith(".keys")]

    page.wait("the record's replay", kept_replays, 60)
    page.wait_frames(60, "title frames after the record")
    if "Not Saved" in page.log():
        raise Failure("a save failed:\n" + page.log())
    replays = kept_replays()
    if len(replays) != 1:
        raise Failure(f"{len(replays)} replays after one game: {replays}")
    replay = page.read_text(GAME + "replays/" + replays[0])
    if replay is None:
        raise Failure("the replay " + replays[0] + " cannot be read")
    scores = page.read_bytes(GAME + "nuscores.dat")
    if not scores:
        raise Failure("no score file after the game")
    if "# Reached: 2" not in replay:
        raise Failure("level 1 was not completed by its stored input; the replay says:\n" + replay)
    print(f"record: replay {replays[0]} ({replay.count(chr(10))} lines), score file {len(scores)} bytes")

    # A reload starts the program afresh: the record must still be there.
    page.js("window.__pogwinBeforeReload = true")
    page.call("Page.reload", ignoreCache=True)
    page.wait("the reloaded page", lambda: page.js("window.__pogwinBeforeReload !== true"), 60)
    page.wait_started("after the reload")
    if page.read_bytes(GAME + "nuscores.dat") != scores:
        raise Failure("the score file was not kept across the reload")
    if page.read_text(GAME + "replays/" + replays[0]) != replay:
        raise Failure("the replay was not kept across the reload")

    # The Hiscore page: the pointer over the first row picks the record, and
    # W watches it: its replay starts with level 1's screen.
    page.press("1", "Digit1", 49, text="1")
    rect = page.js("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                   " return [r.left, r.top, r.width, r.height]; })()")
    # Row 1 of the list: canvas (1000, 379) of 1280 x 960.
    x, y = rect[0] + rect[2] * 1000 / 1280, rect[1] + rect[3] * 379 / 960
    page.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    page.wait_frames(30, "Hiscore page frames")
    screenshot(page, os.path.join(out, "hiscore.png"))
    gaps_before = len(page.js("__pogwinTest.longGaps"))
    page.press("w", "KeyW", 87, text="w")
    page.wait("the record's replay on screen (its level screen)",
              lambda: len(page.js("__pogwinTest.longGaps")) > gaps_before, 60)
    print("hiscore page: the record is there and its replay plays")
    page.press("Escape", "Escape", 27)
    page.wait_frames(60, "title frames after watching")

    # The farewell ends on the page's own "game has ended" page.
    page.press("Escape", "Escape", 27)
    page.wait("the farewell", lambda: "Play again, soon!!" in page.log(), 60)
    ended = lambda: page.js("getComputedStyle(document.getElementById('ended')).display !== 'none'")
    deadline = time.time() + 60
    while not ended():
        if time.time() > deadline:
            raise Failure("the farewell did not end on the ended page")
        page.press(" ", "Space", 32, text=" ")
        time.sleep(0.5)
    print("farewell: the page says the game has ended")


class Browser:
    """build-web/www served on a free port of 127.0.0.1 and headless Chromium
    with a fresh profile; .page talks to its tab, .url is the game's page."""

    def __init__(self, out):
        handler = functools.partial(QuietHandler, directory=WWW)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/index.html"
        self.profile = tempfile.mkdtemp(prefix="pogwin-web-profile-")
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
             f"--user-data-dir={self.profile}", "--remote-debugging-port=0", "--remote-allow-origins=*",
             "--window-size=1024,768", "--autoplay-policy=no-user-gesture-required", "--mute-audio",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
             "--disable-backgrounding-occluded-windows", "--disable-extensions", "--disable-sync",
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(out, "chromium.log"), "w"))
        self.page = None
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 60
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if self.process.poll() is not None or time.time() > deadline:
                raise Failure("chromium did not start (see chromium.log)")
            time.sleep(0.1)
        port = open(port_file).read().split()[0]
        targets = []
        while not targets:
            targets = [t for t in json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
                       if t.get("type") == "page"]
            if time.time() > deadline:
                raise Failure("chromium shows no page")
        self.page = Page(targets[0]["webSocketDebuggerUrl"])

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.server.shutdown()
        shutil.rmtree(self.profile, ignore_errors=True)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp(prefix="pogwin-web-test-")
    os.makedirs(out, exist_ok=True)
    if not os.path.exists(os.path.join(WWW, "index.html")):
        print("FAIL: build-web/www is not built (tools/web/build_web.sh)")
        return 1
    browser = None
    try:
        browser = Browser(out)
        run(browser.page, browser.url, out)
        print("PASS: browser test")
        return 0
    except (Failure, websocket.WebSocketException, OSError) as e:
        print(f"FAIL: {e}")
        page = browser.page if browser else None
        if page:
            try:
                print("---- log\n" + page.log())
                screenshot(page, os.path.join(out, "failure.png"))
            except Exception:
                pass
            print("---- console (last 30)\n" + "\n".join(page.console[-30:]))
        print(f"(screenshots and chromium.log in {out})")
        return 1
    finally:
        if browser:
            browser.close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


if __name__ == "__main__":
    sys.exit(main())
