#!/usr/bin/python3
"""Every showing of the floating popup paints only the new content, frame by frame from the map on, with
the real hotkey: the first show after start-up and a reopen over another selection hold no frame that is
mostly black, and a reopen holds no frame of what the popup showed before. When the popup hides above
the settings window, the settings window is drawn again where the popup was."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from popup_window import (BUILD, HOTKEY, REVEALED, popup_window, program_over_selection,  # noqa: E402
                          start_client, wait_until, xdotool)
from popup_window import geometry  # noqa: E402
from screen_frames import frames_for, grab, ink_left_of, screen_area  # noqa: E402

ARTEFACTS = os.path.join(BUILD, "test-artefacts")
BEFORE = "Words of the earlier showing that must not come back. " * 8
AFTER = "Short."
SHOW_SECONDS = 1.0  # frames are taken this long after each press: the map, the two frames, the fade



def visible(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True,
                           text=True, timeout=10).stdout.split()
    return int(found[0]) if found else None


def floating_window():
    """The floating window's id, mapped or not (it exists hidden from start-up on): the one of that name
    with the popup's size, not the toolkit's hidden group leader."""
    found = subprocess.run(["xdotool", "search", "--name", "^Wordlark$"], capture_output=True, text=True,
                           timeout=10).stdout.split()
    for window in map(int, found):
        size = subprocess.run(["xdotool", "getwindowgeometry", str(window)], capture_output=True, text=True,
                              timeout=10).stdout
        if "Geometry: 360x420" in size:
            return window
    return None


def press_and_take_frames(driver, client_xid, window, tries=1):
    """The frames of one showing, from the hotkey on; a press that shows nothing (before the program has
    grabbed the hotkey) is repeated."""
    for _ in range(tries):
        xdotool("windowactivate", "--sync", client_xid)
        subprocess.Popen(["xdotool", "key", HOTKEY])
        frames = frames_for(window, SHOW_SECONDS)
        if frames:
            driver.wait_for(REVEALED)
            return frames
    raise TimeoutError("the hotkey never showed the popup")


def keep(frames, name):
    os.makedirs(ARTEFACTS, exist_ok=True)
    for i, frame in enumerate(frames):
        frame.save(os.path.join(ARTEFACTS, f"{name}-{i:03d}.png"))


def hide(client_xid):
    xdotool("windowactivate", "--sync", client_xid)
    wait_until(lambda: popup_window() is None, "the popup hides")


def main():
    with program_over_selection(BEFORE) as (driver, env, first_xid):
        window = wait_until(floating_window, "the hidden floating window exists")
        frames = press_and_take_frames(driver, first_xid, window, tries=10)
        black = [i for i, frame in enumerate(frames) if frame.mostly_black()]
        if black:
            keep(frames, "first-show")
        check(f"first show after start: no mostly black frame among {len(frames)}", black, [])
        earlier = grab(window)
        hide(first_xid)

        second, second_xid = start_client(env, AFTER, wm_class="Notes")
        try:
            frames = press_and_take_frames(driver, second_xid, window)
            final = frames[-1]
            black = [i for i, frame in enumerate(frames) if frame.mostly_black()]
            stale = [i for i, frame in enumerate(frames) if frame.holds_ink_of(earlier, final)]
            if black or stale:
                keep(frames, "reopen")
            check(f"reopen: no mostly black frame among {len(frames)}", black, [])
            check(f"reopen: no frame of the earlier showing among {len(frames)}", stale, [])
            hide(second_xid)

            # The settings window below the popup, the popup closed with Escape.
            driver.execute_script("window.__WORDLARK__.invoke('open_settings', {})")
            settings = wait_until(lambda: visible("^Wordlark Settings$"), "the settings window shows")
            sx, sy, _, _ = geometry(settings)
            time.sleep(1.0)  # its page loads and draws; nothing to wait for from outside
            xdotool("mousemove", sx + 60, sy + 80)  # the popup opens beside the pointer, over the window
            press_and_take_frames(driver, second_xid, window)
            x, y, width, height = geometry(window)
            covered = screen_area(x, y, width, height)
            xdotool("key", "Escape")
            wait_until(lambda: popup_window() is None, "Escape hides the popup")
            try:
                wait_until(lambda: ink_left_of(screen_area(x, y, width, height), covered) < 0.5,
                           "the settings window is drawn where the popup was", timeout=5)
                redrawn = True
            except TimeoutError:
                screen_area(x, y, width, height).save(os.path.join(ARTEFACTS, "settings-after-hide.png"))
                redrawn = False
            check("the settings window is drawn again where the popup hid", redrawn, True)
        finally:
            second.kill()
            second.wait()
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
