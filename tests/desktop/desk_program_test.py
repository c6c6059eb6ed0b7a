#!/usr/bin/python3
"""The windows, hotkey, tray and second launch of the real program under a real window manager: the
floating window opens beside the pointer, a second press hides it, losing the focus hides it unless
stickyTooltip is true, the tray's Activate opens the settings window, a second launch raises it when
minimised, and the tray's quit item ends the program. Opening both windows prints no GLib warning."""
import sys
import tempfile
import time

from gi.repository import Gio, GLib

from desk_support import (Program, Watcher, active_window, call, check, fail, glib_warnings, menu_click,
                          probe, pump, visible_windows, wait_until, window_position, xdotool)

FLOATING = "^Wordlark$"
SETTINGS = "^Wordlark Settings$"
HOTKEY = "ctrl+shift+space"


def start(bus, home, settings=None):
    watcher = Watcher(bus)
    watcher.start()
    program = Program(home, settings)

    def ready():
        if program.process.poll() is not None:
            fail("the program ended at start-up:\n" + program.stderr())
        return watcher.registered

    pump(ready, "the program's tray registers")
    return program, watcher, watcher.registered[0][1]


def floating_shown():
    windows = visible_windows(FLOATING)
    return windows[0] if windows else None


def press_and_expect_floating_at(pointer, position, first=False):
    """The hotkey opens the floating window beside the pointer. The first press of a run is repeated
    until the program has registered its hotkey (the last step of its start-up)."""
    xdotool("mousemove", str(pointer[0]), str(pointer[1]))
    window = None
    for _ in range(10 if first else 1):
        xdotool("key", HOTKEY)
        deadline = time.monotonic() + 3
        while not window and time.monotonic() < deadline:
            window = floating_shown()
            time.sleep(0.02)
        if window:
            break
    check(window, "the floating window shows for the pointer at %r" % (pointer,))
    wait_until(lambda: window_position(window) == position,
               "the floating window at %r for the pointer at %r, it is at %r" %
               (position, pointer, window_position(window)))
    return window


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    with tempfile.TemporaryDirectory() as home:
        program, watcher, item = start(bus, home)

        # The worked cases of placement on this 1440 x 900 screen (no panel: the work area is all of it).
        press_and_expect_floating_at((100, 100), (110, 110), first=True)
        xdotool("key", HOTKEY)
        wait_until(lambda: not floating_shown(), "a second press hides the floating window")
        press_and_expect_floating_at((1300, 800), (930, 370))

        # Another application takes the focus: the floating window hides.
        other = probe("window", "Other application")
        other.expect("shown")
        other_window = wait_until(lambda: visible_windows("^Other application$"), "the other window")[0]
        xdotool("windowactivate", str(other_window))
        wait_until(lambda: not floating_shown(), "losing the focus hides the floating window")

        # The tray's left click opens the settings window; a second launch raises it from minimised.
        call(bus, item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate",
             GLib.Variant("(ii)", (0, 0)), None)
        settings = wait_until(lambda: visible_windows(SETTINGS), "Activate opens the settings window")[0]
        xdotool("windowminimize", "--sync", str(settings))
        wait_until(lambda: not visible_windows(SETTINGS), "the settings window is minimised")
        second = program.launch()
        check(second.wait(timeout=20) == 0, "the second launch ends with status 0")
        wait_until(lambda: visible_windows(SETTINGS) == [settings], "the second launch restores the window")
        wait_until(lambda: active_window() == settings, "the restored settings window has the focus")
        check(len(watcher.registered) == 1, "no second tray icon: %r" % watcher.registered)
        warnings = glib_warnings(program.stderr())
        check(not warnings, "no GLib warning while both windows opened: %r" % warnings)

        menu_click(bus, item, "Quit Wordlark")
        program.expect_clean_end("the quit item ends the program with status 0")
        other.close()
        watcher.stop()

    # stickyTooltip true keeps the window when the focus goes elsewhere.
    with tempfile.TemporaryDirectory() as home:
        program, watcher, item = start(bus, home, {"stickyTooltip": True})
        press_and_expect_floating_at((100, 100), (110, 110), first=True)
        other = probe("window", "Other application")
        other.expect("shown")
        other_window = wait_until(lambda: visible_windows("^Other application$"), "the other window")[0]
        xdotool("windowactivate", str(other_window))
        wait_until(lambda: active_window() == other_window, "the other window has the focus")
        time.sleep(1.0)  # the window would have been hidden by now; nothing else can be waited for
        check(floating_shown(), "a sticky floating window stays when the focus goes elsewhere")
        xdotool("key", HOTKEY)
        wait_until(lambda: not floating_shown(), "the hotkey still hides the sticky window")
        menu_click(bus, item, "Quit Wordlark")
        program.expect_clean_end("the quit item ends the program")
        other.close()
        watcher.stop()
    print("PASS")


main()
