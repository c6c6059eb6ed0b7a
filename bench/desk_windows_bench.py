#!/usr/bin/python3
"""Measures the settings window's latency; see desk_windows_bench.sh."""
import os
import statistics
import subprocess
import sys
import tempfile

from gi.repository import Gio

from desk_support import PROBE, WORDLARK, Program, Watcher, pump, visible_windows, wait_until, xdotool

TITLE = "Wordlark Settings"
TRIES = 20


def timed(*args):
    out = subprocess.run([PROBE, *args], capture_output=True, text=True, timeout=60)
    value = float(out.stdout.strip() or -1)
    if out.returncode != 0 or value < 0:
        sys.exit("the settings window did not appear: %s %s" % (out.stdout, out.stderr))
    return value


def settings_window():
    return wait_until(lambda: visible_windows("^%s$" % TITLE), "the settings window")[0]


def minimise():
    window = settings_window()
    xdotool("windowminimize", "--sync", str(window))
    wait_until(lambda: not visible_windows("^%s$" % TITLE), "the settings window is minimised")


def close():
    window = settings_window()
    xdotool("windowactivate", "--sync", str(window))
    xdotool("key", "alt+F4")
    wait_until(lambda: not visible_windows("^%s$" % TITLE), "the settings window is closed")


def report(what, samples):
    print("%-44s median %8.1f ms  (min %.1f, max %.1f, %d tries)" %
          (what, statistics.median(samples), min(samples), max(samples), len(samples)), flush=True)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    watcher = Watcher(bus)
    watcher.start()
    with tempfile.TemporaryDirectory() as home:
        program = Program(home)
        pump(lambda: watcher.registered or program.process.poll() is not None, "the program's tray")
        if not watcher.registered:
            print("desk_windows_bench: the program did not start (its GTK shell may be missing):")
            print(program.stderr())
            return
        item = watcher.registered[0][1]
        env = dict(os.environ, **program.env)

        created, raised, relaunched = [], [], []
        for _ in range(TRIES):
            created.append(timed("time-activate", item, TITLE))
            close()
        timed("time-activate", item, TITLE)
        for _ in range(TRIES):
            minimise()
            raised.append(timed("time-activate", item, TITLE))
        for _ in range(TRIES):
            minimise()
            out = subprocess.run([PROBE, "time-launch", TITLE, WORDLARK], capture_output=True, text=True,
                                 env=env, timeout=60)
            value = float(out.stdout.strip() or -1)
            if value < 0:
                sys.exit("the second launch did not raise the settings window")
            relaunched.append(value)

        report("tray Activate -> settings window created", created)
        report("tray Activate -> minimised window mapped", raised)
        report("second launch -> minimised window raised", relaunched)
        program.end()


main()
