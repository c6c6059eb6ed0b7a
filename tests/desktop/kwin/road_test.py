#!/usr/bin/python3
"""The whole road through the real program under a headless KWin with its desktop portal
(wayland_road.py): the hotkey is the portal's global shortcut, pressed through KWin's fake input as from
the keyboard; the keys go through the portal's RemoteDesktop."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import verdict  # noqa: E402
from wayland_desk import fake_keys  # noqa: E402
from wayland_road import revealed, travel  # noqa: E402


def press(driver):
    # The program binds its shortcut in the background as it starts: a press is repeated only while the
    # popup stays hidden, as a second one would hide it.
    for _ in range(10):
        fake_keys("Control", "Shift", "space")
        if revealed(driver, timeout=3):
            return
    raise TimeoutError("the portal shortcut never revealed the popup")


def main():
    travel(press, "portal")
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
