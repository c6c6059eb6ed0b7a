"""The program's own memory (anonymous and shared pages, proportional shares, of the program and its
WebKit processes) after the floating popup was shown and hidden 500 times by the hotkey, and after the
settings window was opened and closed 50 times, each read after a rest. Printed per cycle, beside the
same figure over the first 10 cycles of the run. File-backed pages are left out: their shares move with
what other programs map. Each read is the least seen over its rest: a closed settings page is garbage in
the shared web process until JavaScriptCore's next full collection, which an idle process may run within
tens of seconds or not at all, so a single read lands before or after it by chance; a run in which none
came shows the pages' heaps as growth. The popup's page leaves its garbage there as well."""
import os
import subprocess
import sys
import tempfile
import time

from gi.repository import Gio

from desk_support import BUILD, PROBE, Program, Watcher, pump, visible_windows, wait_until, xdotool
from map_watcher import MapWatcher
from process_memory import tree_kib
from xtest_chord import Keyboard

POPUP_CYCLES = 500
SETTINGS_CYCLES = 50
FIRST = 10
REST_S = 45
SAMPLE_S = 1
HOTKEY = "ctrl+shift+space"
SETTINGS_TITLE = "Wordlark Settings"
GOALS_KB = {"popup": 4, "settings": 40}


def own_kib(pid):
    return tree_kib(pid, ("Pss_Anon", "Pss_Shmem"))


def rested(pid):
    least = own_kib(pid)
    end = time.monotonic() + REST_S
    while time.monotonic() < end:
        time.sleep(SAMPLE_S)
        least = min(least, own_kib(pid))
    return least


def growth(pid, cycle, count):
    """Runs `count` cycles after a warm-up; the growth per cycle over the first FIRST and over all."""
    for _ in range(FIRST):
        cycle()
    start = rested(pid)
    for _ in range(FIRST):
        cycle()
    first = rested(pid)
    for _ in range(count - FIRST):
        cycle()
    last = rested(pid)
    return (last - start) / count, (first - start) / FIRST


def popup_cycles(home):
    client = subprocess.Popen([f"{BUILD}/tests/desktop/select_client", "--class", "Bench", "--primary", "bench words"],
                              stdout=subprocess.PIPE, text=True, env=dict(os.environ, NO_AT_BRIDGE="1"))
    client_window = client.stdout.readline().split('"ready": ')[1].split("}")[0].strip()
    program = Program(home)
    watcher = MapWatcher()
    keyboard = Keyboard()

    def cycle():
        xdotool("windowactivate", "--sync", client_window)
        started = time.monotonic()
        keyboard.press(HOTKEY)
        mapped = watcher.wait("MapNotify", started)
        xdotool("windowactivate", "--sync", client_window)
        watcher.wait("UnmapNotify", mapped)
        time.sleep(0.05)

    try:
        time.sleep(3)  # start-up: the hidden floating window, the hotkey
        return growth(program.process.pid, cycle, POPUP_CYCLES)
    finally:
        keyboard.close()
        watcher.close()
        program.end()
        client.kill()
        client.wait()


def settings_cycles(home):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    tray = Watcher(bus)
    tray.start()
    program = Program(home)
    try:
        pump(lambda: tray.registered or program.process.poll() is not None, "the program's tray")
        if not tray.registered:
            sys.exit("the program did not start:\n" + program.stderr())
        item = tray.registered[0][1]

        def cycle():
            out = subprocess.run([PROBE, "time-activate", item, SETTINGS_TITLE], capture_output=True, text=True,
                                 timeout=60)
            if out.returncode != 0:
                sys.exit("the settings window did not appear: " + out.stderr)
            window = wait_until(lambda: visible_windows("^%s$" % SETTINGS_TITLE), "the settings window")[0]
            xdotool("windowactivate", "--sync", str(window))
            xdotool("key", "alt+F4")
            wait_until(lambda: not visible_windows("^%s$" % SETTINGS_TITLE), "the settings window closes")

        return growth(program.process.pid, cycle, SETTINGS_CYCLES)
    finally:
        program.end()
        tray.stop()


def main():
    rows = []
    for name, run, count in (("popup", popup_cycles, POPUP_CYCLES), ("settings", settings_cycles, SETTINGS_CYCLES)):
        with tempfile.TemporaryDirectory() as home:
            per_cycle, first = run(home)
        rows.append((name, count, per_cycle, first))
    print(f"own memory growth per cycle, kB (each read the least over {REST_S} s of rest)")
    print(f"{'cycles':<10} {'count':>6} {'per cycle':>10} {'first 10':>9} {'/ first 10':>11} {'goal':>6}")
    for name, count, per_cycle, first in rows:
        ratio = per_cycle / first if first > 0 else float("nan")
        print(f"{name:<10} {count:>6} {per_cycle:>10.1f} {first:>9.1f} {ratio:>11.2f} {GOALS_KB[name]:>6}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
