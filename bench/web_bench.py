#!/usr/bin/python3
"""The browser version beside the desktop program, on this machine, now:
start-up to the title and the title's frame rate in headless Chromium (the
page from build-web/www, as tests/web/browser_driver.py serves and drives
it), and the download's size gzip-compressed. The desktop's figures come
from bench/title_loop_bench, run by web_bench.sh in the same minutes."""

import gzip
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "web"))
import browser_driver as driver  # noqa: E402


def percentile(values, q):
    values = sorted(values)
    return values[min(len(values) - 1, int(q * (len(values) - 1) + 0.5))]


def measure(frames_wanted, out):
    browser = driver.Browser(out)
    try:
        page = browser.page
        page.call("Page.enable")
        page.call("Runtime.enable")
        with open(driver.HOOKS) as f:
            page.call("Page.addScriptToEvaluateOnNewDocument", source=f.read())
        page.call("Page.navigate", url=browser.url)
        page.wait("first frame", lambda: page.frames() >= 1, 300)
        page.wait("'Finished Loading'", lambda: "Finished Loading" in page.log(), 300)
        seen_at = page.frames()
        page.wait_frames(frames_wanted + 60, "title frames", 300)
        times = page.js("__pogwinTest.times")
        # The loading wait draws no frames: the title's first frame is the
        # one after the longest pause up to the log's "Finished Loading".
        early = times[:seen_at + 10]
        first = 1 + max(range(1, len(early)), key=lambda i: early[i] - early[i - 1])
        main_at = page.js("__pogwinTest.mainAt")
        log = page.log()
    finally:
        browser.close()
    title_at = times[first - 1]
    print(f"browser: the loading wait ended {(times[first - 1] - times[first - 2]) / 1000:.2f} s "
          f"after the frame before it")
    # Skip the title's first 30 frames (its first images and fonts).
    span = times[first - 1 + 30: first - 1 + 30 + frames_wanted + 1]
    gaps = [b - a for a, b in zip(span, span[1:])]
    fps = 1000.0 * len(gaps) / (span[-1] - span[0])
    slow = "SlowSystem (every other frame presented)" if "Lower Limits at 30fps" in log else "every frame presented"
    renderer = "software" if "using software instead" in log or "DirectX 7" in log else "see log"
    print(f"browser: page load to the first title frame {title_at / 1000:.2f} s; "
          f"program start to it {(title_at - main_at) / 1000:.2f} s (the page's download, compile "
          f"and data load took {main_at / 1000:.2f} s)")
    print(f"browser: title {len(gaps)} frames on the {renderer} renderer, {slow}: "
          f"{fps:.2f} fps, median {percentile(gaps, 0.5):.2f} ms, p99 {percentile(gaps, 0.99):.2f} ms, "
          f"max {max(gaps):.2f} ms, frames over 17.5 ms: {sum(g > 17.5 for g in gaps)}")


def sizes():
    total_raw = total_gz = 0
    for name in ("index.html", "pogwin.js", "pogwin.wasm", "pogwin.data"):
        data = open(os.path.join(driver.WWW, name), "rb").read()
        gz = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gz += gz
        print(f"download: {name} {len(data) / 1e6:.2f} MB, gzip -9 {gz / 1e6:.2f} MB")
    print(f"download: total {total_raw / 1e6:.2f} MB, gzip -9 {total_gz / 1e6:.2f} MB (goal <= 4 MB)")


if __name__ == "__main__":
    frames = int(sys.argv[1]) if len(sys.argv) > 1 else 600
    sizes()
    measure(frames, tempfile.mkdtemp(prefix="pogwin-web-bench-"))
