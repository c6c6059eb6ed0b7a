#!/usr/bin/python3
"""From the "show-floating" event reaching the floating page to the popup revealed (`floating-ready` on
#root), in the real program driven by real hotkey presses while a client window holds PRIMARY: the
median of 20 presses with the settings the page keeps from its last read, and of 20 with that copy
dropped (the reveal then waits for its own get_settings). Beside each, the whole road from the key press
(sent through XTest by this process, stamped as the chord's last key goes down) to the reveal of the new
text, and to the moment the page is on screen (the reveal, once the window's cover of stale frames has
lifted too), less the fixed 20 ms the program waits between the event and the show. A third row sends
the presses with `xdotool key` and stamps them before it starts, as earlier figures were taken: that
adds xdotool's start-up and its sleeps between the keys of the chord. Then the sizes of the page files,
raw and Brotli-compressed. Run inside a virtual desktop (popup_reveal_bench.sh does that)."""
import glob
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

from webdriver import Driver, program_environment
from xtest_chord import Keyboard

BUILD = os.path.abspath(os.environ.get("WORDLARK_BUILD", "build"))
PRESSES = 20
HOTKEY = "ctrl+shift+space"
TEXT = "bench words"
FIXED_WAIT_MS = 20  # between the "show-floating" event and showing the window

# Stamps every show-floating event and every change of #root's classes that sets floating-ready. The
# page's own listener was registered first, so the stamp comes right after its synchronous part.
INSTALL = """
const done = arguments[arguments.length - 1];
const root = document.getElementById('root');
window.__bench = { shows: [], reveals: [], revealed_at: [] };
let ready = root.classList.contains('floating-ready');
new MutationObserver(() => {
  const now = root.classList.contains('floating-ready');
  if (now && !ready) {
    window.__bench.reveals.push(performance.now());
    // The wall clock, to set beside the moment the key was sent.
    window.__bench.revealed_at.push(performance.timeOrigin + performance.now());
  }
  ready = now;
}).observe(root, { attributes: true, attributeFilter: ['class'] });
window.__WORDLARK__.listen('show-floating', () => window.__bench.shows.push(performance.now()))
  .then(() => done(true), (err) => done(String(err)));
"""

# Drops the settings the popup keeps between shows (a ref of the FloatingPopup component holding the
# last settings object), so the next show takes the road of a page that has none yet.
DROP_CACHE = """
const root = document.getElementById('root');
const key = Object.keys(root).find((k) => k.startsWith('__reactContainer$'));
const stack = [root[key]];
let dropped = 0;
while (stack.length) {
  const fiber = stack.pop();
  if (!fiber) continue;
  for (let hook = fiber.memoizedState; hook && typeof hook === 'object' && 'next' in hook; hook = hook.next) {
    const ref = hook.memoizedState;
    if (ref && typeof ref === 'object' && Object.keys(ref).length === 1 && 'current' in ref &&
        ref.current && typeof ref.current === 'object' && 'customPrompts' in ref.current) {
      ref.current = null;
      dropped += 1;
    }
  }
  stack.push(fiber.child, fiber.sibling);
}
return dropped;
"""


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=10, stderr=subprocess.DEVNULL)


def floating_visible():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Wordlark$"],
                           capture_output=True, text=True, timeout=10)
    return bool(found.stdout.split())


def wait_until(condition, what, timeout=10):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError("waited in vain: " + what)
        time.sleep(0.02)


# The window's cover lifting, as the shell's debug messages tell it (the clock of the day, in ms).
COVER_LIFTED = re.compile(r"wordlark-DEBUG: (\d\d):(\d\d):(\d\d)\.(\d\d\d): fresh frame: Wordlark$", re.M)


def cover_lifts(log, day_of):
    t = time.localtime(day_of / 1000)
    midnight = time.mktime((t.tm_year, t.tm_mon, t.tm_mday, 0, 0, 0, 0, 0, -1)) * 1000
    return sorted(midnight + ((int(h) * 60 + int(m)) * 60 + int(s)) * 1000 + int(ms)
                  for h, m, s, ms in COVER_LIFTED.findall(log))


def one_press(driver, client, drop_cache, keyboard):
    if drop_cache:
        if driver.execute_script(DROP_CACHE) != 1:
            raise RuntimeError("the popup's settings copy was not found")
    before = driver.execute_script("return window.__bench.reveals.length")
    lifted_before = len(COVER_LIFTED.findall(driver.driver_log()))
    xdotool("windowactivate", "--sync", client)
    if keyboard:
        pressed = keyboard.press(HOTKEY)
    else:
        pressed = time.time() * 1000
        xdotool("key", HOTKEY)
    driver.wait_for("return window.__bench.reveals.length > arguments[0]", before, timeout=10)
    shown = driver.execute_script(
        "const b = window.__bench; return [b.shows.at(-1), b.reveals.at(-1), b.revealed_at.at(-1)]")
    # The page is on screen before the popup hides (a hide would leave the cover on for the next showing).
    wait_until(lambda: len(COVER_LIFTED.findall(driver.driver_log())) > lifted_before, "the cover lifts")
    # Taking the focus back hides the popup, ready for the next press.
    xdotool("windowactivate", "--sync", client)
    wait_until(lambda: not floating_visible(), "the popup hides")
    time.sleep(0.1)
    return pressed, shown[1] - shown[0], shown[2]


def reveal_times():
    env, home = program_environment()
    env["NO_AT_BRIDGE"] = "1"
    env["G_MESSAGES_DEBUG"] = "wordlark"
    client_process = subprocess.Popen(
        [os.path.join(BUILD, "tests", "desktop", "select_client"), "--class", "Bench", "--primary", TEXT],
        stdout=subprocess.PIPE, text=True, env=env)
    client = str(json.loads(client_process.stdout.readline())["ready"])
    try:
        with Driver(os.path.join(BUILD, "wordlark"), env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            if driver.execute_async_script(INSTALL) is not True:
                raise RuntimeError("the listener did not register")
            # Warm-up: the first presses may come before the hotkey is grabbed.
            for _ in range(10):
                xdotool("windowactivate", "--sync", client)
                xdotool("key", HOTKEY)
                try:
                    driver.wait_for("return window.__bench.reveals.length > 0", timeout=3)
                    break
                except TimeoutError:
                    continue
            else:
                raise RuntimeError("the hotkey never revealed the popup")
            xdotool("windowactivate", "--sync", client)
            wait_until(lambda: not floating_visible(), "the popup hides")
            keyboard = Keyboard()
            presses = {}
            try:
                for name, drop, keys in (("cached settings", False, keyboard),
                                         ("no cached settings", True, keyboard),
                                         ("cached, xdotool key", False, None)):
                    presses[name] = [one_press(driver, client, drop, keys) for _ in range(PRESSES)]
            finally:
                keyboard.close()
            lifts = cover_lifts(driver.driver_log(), presses["cached settings"][0][0])
            if not lifts:
                raise RuntimeError("the shell's debug messages tell no lifted cover")
            results = {}
            for name, rows in presses.items():
                results[name] = []
                for pressed, event_to_reveal, revealed in rows:
                    lifted = next((t for t in lifts if t >= pressed), float("inf"))
                    results[name].append((event_to_reveal, revealed - pressed - FIXED_WAIT_MS,
                                          max(revealed, lifted) - pressed - FIXED_WAIT_MS))
            return results
    finally:
        client_process.kill()
        client_process.wait()
        subprocess.run(["rm", "-rf", home])


def page_sizes():
    dist = os.path.join(BUILD, "page")
    files = [os.path.join(dist, "index.html")] + sorted(glob.glob(os.path.join(dist, "assets", "*")))
    rows = []
    for path in files:
        with open(path, "rb") as f:
            raw = f.read()
        # The settings the build embeds each page file with: best quality, the default 22-bit window.
        compressed = subprocess.run(["brotli", "-c", "-q", "11", "-w", "22", path], capture_output=True, check=True).stdout
        rows.append((os.path.relpath(path, dist), len(raw), len(compressed)))
    return rows


def main():
    times = reveal_times()
    print(f"medians of {PRESSES} hotkey presses each, ms")
    less = f" - {FIXED_WAIT_MS} ms"
    print(f"{'':<20} {'event -> reveal':>16} {'key -> reveal' + less:>22} {'key -> on screen' + less:>25}")
    for name, values in times.items():
        event, road, screen = (statistics.median(v[i] for v in values) for i in range(3))
        print(f"{name:<20} {event:>16.1f} {road:>22.1f} {screen:>25.1f}")
    print()
    print(f"{'page file':<28} {'raw bytes':>10} {'brotli bytes':>13}")
    total = [0, 0]
    for name, raw, compressed in page_sizes():
        print(f"{name:<28} {raw:>10} {compressed:>13}")
        total[0] += raw
        total[1] += compressed
    print(f"{'total':<28} {total[0]:>10} {total[1]:>13}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
