#!/usr/bin/python3
"""The browser test: the built page in headless Chromium, driven through the
DevTools protocol (python3-websocket).

It serves build-web/www itself on a free port of 127.0.0.1, starts Chromium
with a fresh profile, and then, in tab A: sees the title; leaves in the
browser's storage files as an earlier version would have shipped them;
opens tab B, which must say the game is open in another tab and wait;
presses Z in A and plays level 1 by its stored input
(assets/264/levels/01-*.keys), handed to the program frame by frame; quits
through the pause menu and enters a name, so a record and its replay are
saved; picks the record on the Hiscore page and watches it (its replay
starts); and ends the program through the farewell onto the page that says
the game has ended. Tab B then starts with A's record and replay and without
the files no longer shipped, saves a short game of its own, reloads, and
finds both records and both replays. Its title, once the start-up jingle
has ended, is silent: week 264 plays no music. Last, in a browser of its
own, the starter's page (week 265) plays its title tune: the sound the page
sends to the speakers, heard through an analyser (page_hooks.js), is loud
where 264's title is silent. Then that page's world table, against a real
score server (build/bin/pogwin-scores, or POGWIN_SCORES_PROGRAM, on
127.0.0.1 with SQLite in a temporary folder, allowing the page's origin,
named to the page as Module.scoreServer): a night played to its end and its
record named, sent through the browser's fetch, listed by the server at the
rank the game logged, with the replay the game kept, and shown on the
World tab (its first row lit, where it was empty before). Every wait polls a condition (log lines,
files, frames begun, errors caught in the page's hooks) against a generous
deadline. Exit code 0 when all held."""

import functools
import glob
import http.server
import json
import math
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
STARTER_PAGE = "265/index.html"
STARTER = "/Files/265/"
SCORES_PROGRAM = os.environ.get("POGWIN_SCORES_PROGRAM", os.path.join(ROOT, "build", "bin", "pogwin-scores"))
# The median loudness of the title's frames, in dBFS of the page's output:
# a tune is above the first, silence (no music) below the second.
MUSIC_LEVEL = -50
SILENT_LEVEL = -80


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
        self.hook_errors_seen = []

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

    def hook_errors(self):
        """What page_hooks.js caught in its own hooks (they must not throw
        into the program's frame)."""
        errors = self.js("window.__pogwinTest ? __pogwinTest.errors : []") or []
        self.hook_errors_seen = errors or self.hook_errors_seen
        return errors

    def wait(self, what, condition, timeout):
        """Polls condition (a function) until it is true; its value. A hook
        that failed ends the wait at once: whatever it was to do (keys,
        counts) will not come."""
        deadline = time.time() + timeout
        while True:
            if self.exceptions:
                raise Failure(f"the page threw while waiting for {what}: {self.exceptions[0]}")
            errors = []
            try:
                errors = self.hook_errors()
                value = None if errors else condition()
            except Failure as e:
                # While a page loads, a call can meet its old document gone
                # or its new one not yet there: ask again.
                if not any(t in str(e) for t in TRANSIENT):
                    raise
                value = None
            if errors:
                raise Failure(f"a page hook failed while waiting for {what}: " + "; ".join(errors[:3]))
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


def speaker_level(page, frames, what):
    """The median loudness (dBFS) of what the page sends to the speakers
    over its next frames; None when nothing of it has reached them."""
    start = page.frames()
    page.wait_frames(frames, what, 120)
    levels = sorted(rms for frame, rms in page.js("__pogwinTest.levels") if frame > start)
    if not levels:
        return None
    median = levels[len(levels) // 2]
    return 20 * math.log10(median) if median > 0 else -math.inf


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


def open_game(page, url, score_server=None):
    page.call("Page.enable")
    page.call("Runtime.enable")
    with open(HOOKS) as f:
        page.call("Page.addScriptToEvaluateOnNewDocument", source=f.read())
    if score_server:
        # As a page hosting the game names its own server.
        page.call("Page.addScriptToEvaluateOnNewDocument",
                  source=f"window.Module = Object.assign(window.Module || {{}}, {{scoreServer: {json.dumps(score_server)}}});")
    page.call("Page.navigate", url=url)


def status_text(page):
    return page.js("(() => { const s = document.getElementById('status');"
                   " return s && s.style.display !== 'none' ? s.textContent : ''; })()") or ""


def quit_and_enter_name(page, name):
    """Quits the game through the pause menu and enters a name: the record
    and its replay are saved."""
    page.press("Escape", "Escape", 27)
    page.wait_frames(20, "pause menu frames")
    page.press("ArrowDown", "ArrowDown", 40)
    page.wait_frames(10, "pause menu frames")
    page.press(" ", "Space", 32, text=" ")
    page.wait_frames(30, "name entry frames")
    for letter in name:
        page.press(letter, "Key" + letter, ord(letter), text=letter)
    page.press("Enter", "Enter", 13, text="\r")


def kept_replays(page):
    # Only whole replays: while one is saved, its temporary file is listed too.
    return sorted(name for name in page.list_folder(GAME + "replays") if name.endswith(".keys"))


def record_lines(scores):
    """The score file's record lines (its first line is the account's)."""
    return bytes(scores).split(b"\n")[1:] if scores else []


# Files an earlier version shipped and this one does not: each carries its
# contents' stamp as its modification time, as the page gives every file it
# copies in from the shipped tree.
OLD_SHIPPED = [GAME + "demos/00-renamed-level.keys", GAME + "old-levels/01-first.map"]


def plant_old_shipped_files(page):
    paths = json.dumps(OLD_SHIPPED)
    page.js(f"""(async () => {{
      const stampOf = (data) => {{
        let h = 2166136261;
        for (let i = 0; i < data.length; i++) h = Math.imul(h ^ data[i], 16777619);
        return 946684800000 + (h >>> 0) * 1000 + data.length % 1000;
      }};
      for (const path of {paths}) {{
        const folder = path.slice(0, path.lastIndexOf('/'));
        if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
        FS.writeFile(path, '# shipped by an earlier version: ' + path + '\\n');
        const stamp = stampOf(FS.readFile(path));
        FS.utime(path, stamp, stamp);
      }}
      await new Promise((resolve, reject) => FS.syncfs(false, (e) => e ? reject(e) : resolve()));
    }})()""")


def check_old_shipped_gone(page, when):
    left = [path for path in OLD_SHIPPED if page.js(f"FS.analyzePath({json.dumps(path)}).exists")]
    if page.js(f"FS.analyzePath({json.dumps(GAME + 'old-levels')}).exists"):
        left.append(GAME + "old-levels/")
    if left:
        raise Failure(f"{when}: files no longer shipped are still there: {left}")


def run(browser, out):
    a = browser.page
    frames = stored_frames(LEVEL_INPUT)
    open_game(a, browser.url)
    a.wait_started("tab A")
    colours = title_colours(a)
    if colours < 50:
        raise Failure(f"the title shows only {colours} colours: nothing drawn")
    screenshot(a, os.path.join(out, "title.png"))
    print(f"title: {colours} colours, after {a.frames()} frames")
    # Once the jingle has ended, no tune: the same ears hear the starter's.
    a.wait_frames(90, "title frames after the jingle")
    level = speaker_level(a, 120, "title frames, listened to")
    if level is None or level > SILENT_LEVEL:
        raise Failure(f"week 264's title is not silent: {level if level is None else round(level, 1)} dBFS")
    print(f"title: silent, {level} dBFS")
    # As if an earlier version had shipped these (its demos renamed since).
    plant_old_shipped_files(a)

    # A second tab of the same game, while the first one runs: it says so
    # and waits, and its program does not start.
    b = browser.new_page()
    open_game(b, browser.url)
    b.wait("tab B's notice that the game is open in another tab",
           lambda: "open in another tab" in status_text(b), 60)
    print(f"tab B: '{status_text(b)}'")

    # Z starts a game; level 1's stored input starts on its first frame of
    # play, the first frame after the level screen's wait.
    a.js(f"__pogwinTest.armScript({json.dumps(frames)}); __pogwinTest.holdFor(['Z'], 10);")
    a.wait("the stored input played to its end", lambda: a.js("__pogwinTest.scriptDone") > 0, 180)
    done = a.js("__pogwinTest.scriptDone")
    print(f"level 1: {len(frames)} stored frames played from frame {a.js('__pogwinTest.scriptStart')}")
    # The level ends in its completion screen: another long wait, then level 2.
    a.wait("the next level screen", lambda: any(g > done for g in a.js("__pogwinTest.longGaps")), 60)
    a.wait_frames(30, "frames of the next level")
    quit_and_enter_name(a, "WEB")
    a.wait("the record's replay", lambda: kept_replays(a), 60)
    a.wait_frames(60, "title frames after the record")
    if "Not Saved" in a.log():
        raise Failure("a save failed:\n" + a.log())
    replays = kept_replays(a)
    if len(replays) != 1:
        raise Failure(f"{len(replays)} replays after one game: {replays}")
    replay_a = a.read_text(GAME + "replays/" + replays[0])
    scores_a = a.read_bytes(GAME + "nuscores.dat")
    if replay_a is None or not record_lines(scores_a):
        raise Failure(f"after the game: replay {replays[0]} readable: {replay_a is not None},"
                      f" score file {len(scores_a or [])} bytes")
    if "# Reached: 2" not in replay_a:
        raise Failure("level 1 was not completed by its stored input; the replay says:\n" + replay_a)
    print(f"tab A's record: replay {replays[0]} ({replay_a.count(chr(10))} lines),"
          f" score file {len(scores_a)} bytes")
    if b.frames() or b.js("typeof FS !== 'undefined'"):
        raise Failure("tab B's program started while tab A runs the game")

    # The Hiscore page: the pointer over the first row picks the record, and
    # W watches it: its replay starts with level 1's screen.
    a.press("1", "Digit1", 49, text="1")
    rect = a.js("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                " return [r.left, r.top, r.width, r.height]; })()")
    # Row 1 of the list: canvas (1000, 379) of 1280 x 960.
    x, y = rect[0] + rect[2] * 1000 / 1280, rect[1] + rect[3] * 379 / 960
    a.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    a.wait_frames(30, "Hiscore page frames")
    screenshot(a, os.path.join(out, "hiscore.png"))
    gaps_before = len(a.js("__pogwinTest.longGaps"))
    a.press("w", "KeyW", 87, text="w")
    a.wait("the record's replay on screen (its level screen)",
           lambda: len(a.js("__pogwinTest.longGaps")) > gaps_before, 60)
    print("hiscore page: the record is there and its replay plays")
    a.press("Escape", "Escape", 27)
    a.wait_frames(60, "title frames after watching")

    # The farewell ends on the page's own "game has ended" page.
    a.press("Escape", "Escape", 27)
    a.wait("the farewell", lambda: "Play again, soon!!" in a.log(), 60)
    ended = lambda: a.js("getComputedStyle(document.getElementById('ended')).display !== 'none'")
    deadline = time.time() + 60
    while not ended():
        if time.time() > deadline:
            raise Failure("the farewell did not end on the ended page")
        a.press(" ", "Space", 32, text=" ")
        time.sleep(0.5)
    print("farewell: tab A says the game has ended")

    # Tab B now starts, with everything tab A kept; the files the page no
    # longer ships are gone.
    b.wait_started("tab B, once tab A's game ended")
    lines = record_lines(b.read_bytes(GAME + "nuscores.dat"))
    if any(line not in lines for line in record_lines(scores_a)) or \
            b.read_text(GAME + "replays/" + replays[0]) != replay_a:
        raise Failure("tab B does not start with tab A's record and replay")
    check_old_shipped_gone(b, "tab B's start")
    # A short game in tab B, saved beside tab A's.
    gaps_before = len(b.js("__pogwinTest.longGaps"))
    b.js("__pogwinTest.holdFor(['Z'], 10)")
    b.wait("tab B's level screen", lambda: len(b.js("__pogwinTest.longGaps")) > gaps_before, 60)
    b.wait_frames(30, "tab B's frames of play")
    quit_and_enter_name(b, "TAB")
    b.wait("tab B's replay", lambda: len(kept_replays(b)) == 2, 60)
    b.wait_frames(60, "title frames after tab B's record")
    if "Not Saved" in b.log():
        raise Failure("a save failed in tab B:\n" + b.log())
    replays_b = kept_replays(b)
    replay_b = b.read_text(GAME + "replays/" + [r for r in replays_b if r != replays[0]][0])
    scores_b = b.read_bytes(GAME + "nuscores.dat")

    # A reload of tab B starts the program afresh from what the browser
    # kept: both records and both replays.
    b.js("window.__pogwinBeforeReload = true")
    b.call("Page.reload", ignoreCache=True)
    b.wait("the reloaded page", lambda: b.js("window.__pogwinBeforeReload !== true"), 60)
    b.wait_started("tab B after the reload")
    scores = b.read_bytes(GAME + "nuscores.dat")
    lines = record_lines(scores)
    lost = [line for line in record_lines(scores_a) if line not in lines]
    if lost or len(lines) != len(record_lines(scores_a)) + 1 or scores != scores_b:
        raise Failure(f"after the reload the score file holds {len(lines)} records"
                      f" ({len(record_lines(scores_b))} when tab B saved);"
                      f" {len(lost)} of tab A's are missing")
    if kept_replays(b) != replays_b or b.read_text(GAME + "replays/" + replays[0]) != replay_a or \
            replay_b not in [b.read_text(GAME + "replays/" + r) for r in replays_b]:
        raise Failure(f"after the reload the replays are {kept_replays(b)}, not {replays_b} as saved")
    check_old_shipped_gone(b, "after the reload")
    print(f"reload: both tabs' records ({len(lines)}) and replays ({len(replays_b)}) kept;"
          f" no file the page no longer ships")


def lit_share(page, left, top, width, height):
    """The share of bright pixels (text) in a part of the canvas, given as
    fractions of its size."""
    return page.js(f"""(() => {{
      const c = document.getElementById('canvas');
      const copy = document.createElement('canvas');
      copy.width = c.width; copy.height = c.height;
      const g = copy.getContext('2d');
      g.drawImage(c, 0, 0);
      const x = Math.round({left} * c.width), y = Math.round({top} * c.height);
      const w = Math.round({width} * c.width), h = Math.round({height} * c.height);
      const px = g.getImageData(x, y, w, h).data;
      let lit = 0;
      for (let i = 0; i < px.length; i += 4) if (px[i] + px[i + 1] + px[i + 2] > 400) lit++;
      return lit / (px.length / 4);
    }})()""")


# The World tab's first row of the best 25 (rank, name and score), as
# fractions of the canvas: just below the page's heading box, above the
# line an empty table shows in place of its rows.
WORLD_ROW = (0.68, 0.39, 0.31, 0.02)


class ScoreServer:
    """A real pogwin-scores on a free port of 127.0.0.1, SQLite in a
    temporary folder, answering the page's origin."""

    def __init__(self, out, origin):
        if not os.access(SCORES_PROGRAM, os.X_OK):
            raise Failure(f"no score server at {SCORES_PROGRAM} (build it: cmake --build build --target pogwin-scores)")
        self.folder = tempfile.mkdtemp(prefix="pogwin-web-scores-")
        self.log_path = os.path.join(out, "scores-server.log")
        self.process = subprocess.Popen(
            [SCORES_PROGRAM, "--listen", "127.0.0.1:0", "--db", os.path.join(self.folder, "scores.db"),
             "--allow-origin", origin],
            stdout=subprocess.DEVNULL, stderr=open(self.log_path, "w"))
        deadline = time.time() + 30
        self.url = None
        while not self.url:
            with open(self.log_path) as f:
                for line in f:
                    if "serving on http://" in line:
                        self.url = line.split("serving on ")[1].split()[0]
            if self.process.poll() is not None or time.time() > deadline:
                raise Failure("the score server did not start:\n" + open(self.log_path).read())
            time.sleep(0.1)

    def get(self, path):
        with urllib.request.urlopen(self.url + path, timeout=10) as answer:
            return answer.read().decode("utf-8")

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.folder, ignore_errors=True)


def starter_world_table(page, server, out):
    """A night on the starter's page, its record sent to the real server
    through the browser's fetch, listed there and shown on the World tab."""
    # The World tab while the table is empty.
    page.press("2", "Digit2", 50, text="2")
    page.wait_frames(120, "World tab frames, the empty table")
    empty = lit_share(page, *WORLD_ROW)
    screenshot(page, os.path.join(out, "starter-world-empty.png"))
    page.press("1", "Digit1", 49, text="1")
    page.wait_frames(20, "Hiscore tab frames")

    # A night left to play itself to its end (dawn, or every heart lost).
    page.js("__pogwinTest.holdFor(['Z'], 10)")
    page.wait("the night's start", lambda: "Night Begins" in page.log(), 60)
    page.wait("the night's end", lambda: "Night Ends : " in page.log(), 240)
    page.wait_frames(120, "end screen frames")
    page.press("Enter", "Enter", 13, text="\r")
    page.wait("the end screen going on", lambda: "Night Over : " in page.log(), 30)
    page.wait_frames(30, "name entry frames")
    for _ in range(6):
        page.press("Backspace", "Backspace", 8)
    for letter in "WEB":
        page.press(letter, "Key" + letter, ord(letter), text=letter)
    page.press("Enter", "Enter", 13, text="\r")

    def sent():
        for line in page.log().replace("\r", "").split("\n"):
            if line.startswith("World Table : sent "):
                return line
            if line.startswith("World Table : offline") or line.startswith("World Table : refused"):
                raise Failure("the record did not go: " + line + "\n" + page.log())
        return None
    line = page.wait("the record sent to the score server", sent, 60)
    rank = int(line.rsplit("rank ", 1)[1])
    print(f"the starter's night: {line}")

    # The server lists it at that rank, with the replay the game kept.
    table = json.loads(server.get("/v1/weeks/265/scores?offset=0&limit=100"))
    rows = [r for r in table["scores"] if r["name"] == "WEB"]
    if len(rows) != 1 or rows[0]["rank"] != rank:
        raise Failure(f"the server lists {rows} for WEB, the game logged rank {rank}")
    kept = [n for n in page.list_folder(STARTER + "replays") if n.endswith(".keys")]
    local = page.read_text(STARTER + "replays/" + kept[0]).replace("\r", "") if len(kept) == 1 else None
    if server.get(rows[0]["replay"]) != local:
        raise Failure(f"the server's replay of the record is not the one the game kept ({kept})")
    print(f"the server lists WEB at rank {rank}, {rows[0]['score']} points, with the game's replay")

    # The World tab fetches the table again: its first row now holds the record.
    page.wait_frames(60, "title frames after the name entry")
    page.press("2", "Digit2", 50, text="2")
    page.wait_frames(120, "World tab frames, with the record")
    shown = lit_share(page, *WORLD_ROW)
    screenshot(page, os.path.join(out, "starter-world.png"))
    if empty > 0.001 or shown < 0.008:
        raise Failure(f"the World tab's first row is not lit by the record: {empty:.3f} of it bright empty,"
                      f" {shown:.3f} after")
    print(f"World tab: the record shown (first row {empty:.3f} bright empty, {shown:.3f} after)")
    page.press("1", "Digit1", 49, text="1")


def starter_music(browser, out):
    """The starter's page plays its title tune through Web Audio, and its
    world table talks to a real score server."""
    page = browser.page
    origin = browser.url.split("/", 3)
    server = ScoreServer(out, origin[0] + "//" + origin[2])
    browser.score_server = server
    open_game(page, browser.url, server.url)
    page.wait_started("the starter's page")
    page.wait_frames(90, "the starter's title frames after the jingle")
    level = speaker_level(page, 120, "the starter's title frames, listened to")
    screenshot(page, os.path.join(out, "starter-title.png"))
    if level is None:
        raise Failure("the starter's page sent no sound to the speakers")
    if level < MUSIC_LEVEL:
        raise Failure(f"no tune on the starter's title: {level:.1f} dBFS")
    print(f"the starter's title: its tune heard at {level:.1f} dBFS")
    starter_world_table(page, server, out)


class Browser:
    """build-web/www served on a free port of 127.0.0.1 and headless Chromium
    with a fresh profile; .page talks to its tab, .url is the game's page."""

    def __init__(self, out, page="index.html"):
        handler = functools.partial(QuietHandler, directory=WWW)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/{page}"
        self.profile = tempfile.mkdtemp(prefix="pogwin-web-profile-")
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
             f"--user-data-dir={self.profile}", "--remote-debugging-port=0", "--remote-allow-origins=*",
             "--window-size=1024,768", "--autoplay-policy=no-user-gesture-required", "--mute-audio",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
             "--disable-backgrounding-occluded-windows", "--disable-extensions", "--disable-sync",
             "--disable-gpu", "--disable-quic", "--disable-background-networking",
             "--disable-component-update",
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(out, "chromium.log"), "w"))
        self.page = None
        self.pages = []
        self.score_server = None
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 60
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if self.process.poll() is not None or time.time() > deadline:
                raise Failure("chromium did not start (see chromium.log)")
            time.sleep(0.1)
        self.port = open(port_file).read().split()[0]
        targets = []
        while not targets:
            targets = [t for t in json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list"))
                       if t.get("type") == "page"]
            if time.time() > deadline:
                raise Failure("chromium shows no page")
        self.page = Page(targets[0]["webSocketDebuggerUrl"])
        self.pages.append(self.page)

    def new_page(self):
        """Another tab, in a window of its own so that it is shown (and
        draws frames) beside the first."""
        version = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/version"))
        ws = websocket.create_connection(version["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        try:
            ws.send(json.dumps({"id": 1, "method": "Target.createTarget",
                                "params": {"url": "about:blank", "newWindow": True}}))
            while True:
                message = json.loads(ws.recv())
                if message.get("id") == 1:
                    break
        finally:
            ws.close()
        if "error" in message:
            raise Failure(f"no second tab: {message['error']}")
        target = message["result"]["targetId"]
        page = Page(f"ws://127.0.0.1:{self.port}/devtools/page/{target}")
        self.pages.append(page)
        return page

    def close(self):
        if self.score_server:
            self.score_server.close()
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
    if not os.path.exists(os.path.join(WWW, STARTER_PAGE)) or \
            (not os.environ.get("POGWIN_WEB_TEST_STARTER_ONLY") and not os.path.exists(os.path.join(WWW, "index.html"))):
        print("FAIL: build-web/www is not built (tools/web/build_web.sh)")
        return 1
    browser = None
    try:
        # Each in a browser of its own: the pages share their origin's
        # storage, which one tab at a time may use.
        checks = ((run, "index.html"), (starter_music, STARTER_PAGE))
        # POGWIN_WEB_TEST_STARTER_ONLY=1: the starter's page alone (a build of
        # week 265's page only, POGWIN_WEB_WEEKS=265).
        if os.environ.get("POGWIN_WEB_TEST_STARTER_ONLY"):
            checks = checks[1:]
        for check, page in checks:
            browser = Browser(out, page)
            check(browser, out)
            browser.close()
            browser = None
        print("PASS: browser test")
        return 0
    except (Failure, websocket.WebSocketException, OSError) as e:
        print(f"FAIL: {e}")
        for number, page in enumerate(browser.pages if browser else []):
            tab = f"tab {chr(ord('A') + number)}"
            try:
                print(f"---- {tab}: log\n" + page.log())
                screenshot(page, os.path.join(out, f"failure-{tab[-1]}.png"))
            except Exception:
                pass
            print(f"---- {tab}: console (last 30)\n" + "\n".join(page.console[-30:]))
            if page.hook_errors_seen:
                print(f"---- {tab}: page hook errors\n" + "\n".join(page.hook_errors_seen))
        if browser and browser.score_server:
            print("---- score server log (last 20)\n" +
                  "\n".join(open(browser.score_server.log_path).read().splitlines()[-20:]))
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
