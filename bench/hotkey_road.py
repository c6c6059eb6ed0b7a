#!/usr/bin/env python3
"""Times the whole road from the hotkey (pressed through XTest by this process, timed from the moment the
chord's last key goes down) to the floating window being mapped, with the selection held by a real X client: on the Accessibility road (the client owns PRIMARY) and on the
copy road (the client keeps its selection to itself and answers Control+C). Prints the median of 50
presses on each road beside the fixed waits that road contains. Run inside a virtual desktop
(hotkey_bench.sh does that)."""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from xtest_chord import Keyboard

BUILD = sys.argv[1]
PRESSES = 50
HOTKEY = "ctrl+shift+space"  # the default "CmdOrCtrl+Shift+Space"
TEXT = "bench words"
# Fixed waits on each road: the floating window's 20 ms before showing; the copy road adds 250 ms after
# re-activating, 50 ms before the keystroke and at least one 10 ms poll.
FIXED_MS = {"accessibility": 20, "copy": 20 + 250 + 50 + 10}


class MapWatcher:
    """Top-level windows being mapped and unmapped, as xev sees them on the root window."""

    def __init__(self):
        self.events = []
        self.changed = threading.Condition()
        self.process = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                        stdout=subprocess.PIPE, text=True)
        threading.Thread(target=self._pump, daemon=True).start()

    def _pump(self):
        for line in self.process.stdout:
            match = re.match(r"(MapNotify|UnmapNotify) event", line)
            if match:
                with self.changed:
                    self.events.append((time.monotonic(), match.group(1)))
                    self.changed.notify_all()

    def wait(self, kind, after, timeout=10):
        end = time.monotonic() + timeout
        with self.changed:
            while True:
                for stamp, seen in self.events:
                    if seen == kind and stamp >= after:
                        return stamp
                left = end - time.monotonic()
                if left <= 0:
                    raise RuntimeError(f"no {kind} within {timeout} s")
                self.changed.wait(left)


def run_road(road, home, watcher, keyboard):
    env = dict(os.environ, NO_AT_BRIDGE="1", XDG_CONFIG_HOME=f"{home}/config", XDG_STATE_HOME=f"{home}/state")
    mode = ["--primary", TEXT] if road == "accessibility" else ["--copy", TEXT]
    client = subprocess.Popen([f"{BUILD}/tests/desktop/select_client", "--class", "Bench", *mode],
                              stdout=subprocess.PIPE, text=True, env=env)
    client_window = re.search(r'"ready": (\d+)', client.stdout.readline()).group(1)
    program = subprocess.Popen([f"{BUILD}/wordlark"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    log = f"{home}/state/app.wordlark.Wordlark/wordlark.log"
    try:
        time.sleep(3)  # start-up: the tray, the hidden floating window, the hotkey
        timings = []
        for i in range(PRESSES + 1):  # the first press warms up the page
            subprocess.run(["xdotool", "windowactivate", "--sync", client_window], check=True,
                           stderr=subprocess.DEVNULL)
            # The wall clock of the press, on the monotonic clock the map watcher uses.
            started = time.monotonic() - (time.time() - keyboard.press(HOTKEY) / 1000)
            mapped = watcher.wait("MapNotify", started)
            if i > 0:
                timings.append((mapped - started) * 1000)
            # Taking the focus away hides the floating window; a second hotkey press could race with that.
            subprocess.run(["xdotool", "windowactivate", "--sync", client_window], check=True,
                           stderr=subprocess.DEVNULL)
            watcher.wait("UnmapNotify", mapped)
            time.sleep(0.1)
        with open(log, encoding="utf-8") as f:
            done = [line for line in f if "capture done, text_len=" in line]
        wrong = [line for line in done if not line.rstrip().endswith(f"text_len={len(TEXT)}")]
        if len(done) < PRESSES + 1 or wrong:
            raise RuntimeError(f"the captured text was not always the selection: {wrong or len(done)}")
        return statistics.median(timings)
    except Exception:
        if os.path.exists(log):
            with open(log, encoding="utf-8") as f:
                sys.stderr.write("the program's log ends:\n" + "".join(f.readlines()[-30:]))
        raise
    finally:
        program.terminate()
        program.wait(timeout=10)
        client.kill()
        client.wait()


def main():
    if not os.path.exists(f"{BUILD}/wordlark"):
        print("hotkey road: no program built")
        return 1
    watcher = MapWatcher()
    keyboard = Keyboard()
    print(f"{'road':<14} {'median ms':>10} {'fixed waits ms':>15} {'median - waits':>15}")
    for road in ("accessibility", "copy"):
        with tempfile.TemporaryDirectory() as home:
            median = run_road(road, home, watcher, keyboard)
        print(f"{road:<14} {median:>10.1f} {FIXED_MS[road]:>15} {median - FIXED_MS[road]:>15.1f}")
    watcher.process.kill()
    keyboard.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
