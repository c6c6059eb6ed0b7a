#!/usr/bin/python3
"""The whole road through the real program under a headless sway (wayland_road.py): the hotkey is a
sway binding that runs `wordlark --toggle`, and the popup floats over the window instead of taking a
tile beside it."""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, verdict  # noqa: E402
from popup_window import BINARY, REVEALED  # noqa: E402
from waiting import WAIT, wait_until  # noqa: E402
from wayland_desk import probe  # noqa: E402
from wayland_road import travel  # noqa: E402


def swaymsg(*args):
    done = subprocess.run(["swaymsg", "-r", *args], capture_output=True, text=True, timeout=WAIT)
    return json.loads(done.stdout) if done.stdout.strip() else None


def windows():
    """sway's windows, tiled or floating, by app id: their rectangles."""
    found = {}

    def walk(node):
        if node.get("app_id"):
            found[node["app_id"]] = node["rect"]
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            walk(child)

    walk(swaymsg("-t", "get_tree"))
    return found


def main():
    tile = {}

    def press(driver):
        tile.update(wait_until(lambda: windows().get("writer"), "the window in sway's tree"))
        bound = swaymsg("--", "bindsym", "Ctrl+Shift+space", "exec", BINARY, "--toggle")
        check("sway takes the binding", bound and bound[0].get("success"), True)
        probe("keys", "Control", "Shift", "space")
        driver.wait_for(REVEALED)

    def shown():
        check("the popup is no window of sway's tree: nothing was tiled", set(windows()), {"writer"})
        check("the window keeps its whole tile", windows().get("writer"), tile)

    travel(press, "desktopShortcut", shown, keyboard=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
