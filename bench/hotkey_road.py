#!/usr/bin/env python3
"""Times the whole road from the hotkey (pressed through XTest by this process, timed from the moment the
chord's last key goes down) to the floating window being mapped, with the selection held by a real X client: on the Accessibility road (the client owns PRIMARY) and on the
copy road (the client keeps its selection to itself and answers Control+C). Prints the median of 50
presses on each road beside the fixed waits that road contains, and beside a plain GTK program that maps a
pre-built window on the same grabbed key, timed the same way in the same run. The stand-in runs that each
road waits for are then timed on their own, against the same client while the program still runs, so that
what the road spends beyond its waits and its stand-in runs shows as well. Run inside a virtual desktop
(hotkey_bench.sh does that)."""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

from map_watcher import MapWatcher
from standin_scripts import FRONTMOST, command_key, selected_text
from xtest_chord import Keyboard

BUILD = sys.argv[1]
PRESSES = 50
HOTKEY = "ctrl+shift+space"  # the default "CmdOrCtrl+Shift+Space"
TEXT = "bench words"
# Fixed waits on each road: the floating window's 20 ms before showing; the copy road adds 250 ms after
# re-activating, 50 ms before the keystroke and at least one 10 ms poll.
FIXED_MS = {"accessibility": 20, "copy": 20 + 250 + 50 + 10}
STANDIN_ROUNDS = 50
# The stand-in runs each road waits for, in its order (the copy road's "open -a" runs during its 250 ms).
STANDIN_RUNS = {"accessibility": ("front-most", "selected text"),
                "copy": ("front-most", "selected text", "Cmd+C")}
STANDIN_SCRIPTS = {"front-most": FRONTMOST, "selected text": selected_text("Bench"),
                   "Cmd+C": command_key("Bench", "c")}


def time_presses(client_window, watcher, keyboard):
    """Median ms from the press to the map, over PRESSES presses after a first one that warms up."""
    timings = []
    for i in range(PRESSES + 1):
        subprocess.run(["xdotool", "windowactivate", "--sync", client_window], check=True,
                       stderr=subprocess.DEVNULL)
        # The wall clock of the press, on the monotonic clock the map watcher uses.
        started = time.monotonic() - (time.time() - keyboard.press(HOTKEY) / 1000)
        mapped = watcher.wait("MapNotify", started)
        if i > 0:
            timings.append((mapped - started) * 1000)
        # Taking the focus away hides the window; a second hotkey press could race with that.
        subprocess.run(["xdotool", "windowactivate", "--sync", client_window], check=True,
                       stderr=subprocess.DEVNULL)
        watcher.wait("UnmapNotify", mapped)
        time.sleep(0.1)
    return statistics.median(timings)


def run_once(argv):
    """ms of one run to its end, its output read through a pipe as the program reads it."""
    read_end, write_end = os.pipe()
    started = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[
        (os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0), (os.POSIX_SPAWN_DUP2, write_end, 1),
        (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)])
    os.close(write_end)
    while os.read(read_end, 65536):
        pass
    os.waitpid(pid, 0)
    elapsed = (time.perf_counter() - started) * 1000
    os.close(read_end)
    return elapsed


def time_standins(road, client_window):
    """Median ms of each stand-in run the road waits for, and of /bin/true, in alternating rounds."""
    osascript = f"{BUILD}/libexec/osascript"
    commands = {name: [osascript, "-e", STANDIN_SCRIPTS[name]] for name in STANDIN_RUNS[road]}
    commands["/bin/true"] = ["/bin/true"]
    subprocess.run(["xdotool", "windowactivate", "--sync", client_window], check=True,
                   stderr=subprocess.DEVNULL)
    times = {name: [] for name in commands}
    for _ in range(STANDIN_ROUNDS):
        for name, argv in commands.items():
            times[name].append(run_once(argv))
    return {name: statistics.median(samples) for name, samples in times.items()}


def start_client(mode, env):
    client = subprocess.Popen([f"{BUILD}/tests/desktop/select_client", "--class", "Bench", *mode],
                              stdout=subprocess.PIPE, text=True, env=env)
    return client, re.search(r'"ready": (\d+)', client.stdout.readline()).group(1)


def stop(*processes):
    for process in processes:
        process.terminate()
        process.wait(timeout=10)


def run_plain(watcher, keyboard):
    client, client_window = start_client(["--primary", TEXT], dict(os.environ))
    plain = subprocess.Popen([f"{BUILD}/bench/plain_hotkey"], stdout=subprocess.PIPE, text=True)
    try:
        plain.stdout.readline()  # the key is grabbed
        return time_presses(client_window, watcher, keyboard)
    finally:
        stop(plain, client)


def run_road(road, home, watcher, keyboard):
    env = dict(os.environ, NO_AT_BRIDGE="1", XDG_CONFIG_HOME=f"{home}/config", XDG_STATE_HOME=f"{home}/state")
    mode = ["--primary", TEXT] if road == "accessibility" else ["--copy", TEXT]
    client, client_window = start_client(mode, env)
    program = subprocess.Popen([f"{BUILD}/wordlark"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    log = f"{home}/state/app.wordlark.Wordlark/wordlark.log"
    try:
        time.sleep(3)  # start-up: the tray, the hidden floating window, the hotkey
        median = time_presses(client_window, watcher, keyboard)
        standins = time_standins(road, client_window)
        with open(log, encoding="utf-8") as f:
            done = [line for line in f if "capture done, text_len=" in line]
        wrong = [line for line in done if not line.rstrip().endswith(f"text_len={len(TEXT)}")]
        if len(done) < PRESSES + 1 or wrong:
            raise RuntimeError(f"the captured text was not always the selection: {wrong or len(done)}")
        return median, standins
    except Exception:
        if os.path.exists(log):
            with open(log, encoding="utf-8") as f:
                sys.stderr.write("the program's log ends:\n" + "".join(f.readlines()[-30:]))
        raise
    finally:
        stop(program)
        client.kill()
        client.wait()


def main():
    if not os.path.exists(f"{BUILD}/wordlark"):
        print("hotkey road: no program built")
        return 1
    watcher = MapWatcher()
    keyboard = Keyboard()
    # The plain program goes first and last, so that a machine getting busier shows in the two figures.
    plain = [run_plain(watcher, keyboard)]
    medians = {}
    standins = {}
    for road in ("accessibility", "copy"):
        with tempfile.TemporaryDirectory() as home:
            medians[road], standins[road] = run_road(road, home, watcher, keyboard)
    plain.append(run_plain(watcher, keyboard))
    anchor = statistics.mean(plain)
    print(f"plain GTK program, key -> map: {plain[0]:.1f} ms before, {plain[1]:.1f} ms after the roads")
    print(f"{'road':<14} {'median ms':>10} {'fixed waits ms':>15} {'median - waits':>15} {'/ plain GTK':>12}")
    for road, median in medians.items():
        beyond = median - FIXED_MS[road]
        print(f"{road:<14} {median:>10.1f} {FIXED_MS[road]:>15} {beyond:>15.1f} {beyond / anchor:>12.2f}")
    print("goal: median - waits at most 2 x the plain GTK program")
    print(f"{'road':<14} {'stand-in runs ms':>17} {'beyond waits and runs':>22} {'/ plain GTK':>12}   runs (ms)")
    for road, median in medians.items():
        runs = sum(standins[road][name] for name in STANDIN_RUNS[road])
        beyond = median - FIXED_MS[road] - runs
        each = ", ".join(f"{name} {standins[road][name]:.1f}" for name in STANDIN_RUNS[road])
        print(f"{road:<14} {runs:>17.1f} {beyond:>22.1f} {beyond / anchor:>12.2f}   {each}; "
              f"/bin/true {standins[road]['/bin/true']:.1f}")
    watcher.close()
    keyboard.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
