#!/usr/bin/python3
"""A header button's tool tip, shown under the real pointer, does not stay over the view its click opens:
the pointer rests on "History" until its tool tip is up, clicks, and the history view shows without it."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from popup_window import press_hotkey_until_revealed, program_over_selection, wait_until  # noqa: E402

SELECTED = "Their going to the libary tomorow."

BUTTON_CENTRE = """
const r = document.querySelector('[title="View history"]').getBoundingClientRect();
return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];
"""


def tooltip_windows():
    """The program's mapped override-redirect windows: GTK shows a tool tip as one."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True, timeout=10).stdout
    found = []
    for line in tree.splitlines():
        line = line.strip()
        if not line.startswith("0x") or '("wordlark"' not in line:
            continue
        info = subprocess.run(["xwininfo", "-id", line.split()[0], "-stats"], capture_output=True, text=True,
                              timeout=10).stdout
        if "IsViewable" in info and "Override Redirect State: yes" in info:
            found.append(line)
    return found


def main():
    with program_over_selection(SELECTED) as (driver, _, client_xid):
        press_hotkey_until_revealed(driver, client_xid)
        driver.wait_for("return !!document.querySelector('[title=\"View history\"]')")
        left, top = driver.execute_script(BUTTON_CENTRE)
        geometry = subprocess.run(["xdotool", "getactivewindow", "getwindowgeometry", "--shell"],
                                  capture_output=True, text=True, timeout=10).stdout
        window = dict(line.split("=") for line in geometry.split())
        x, y = int(window["X"]) + left, int(window["Y"]) + top

        # GTK starts a tool tip's delay on motion inside the web view, so the pointer enters and moves;
        # then it rests until the tool tip is up.
        for step in (0, 1):
            subprocess.run(["xdotool", "mousemove", str(x + step), str(y)], check=True, timeout=10)
            time.sleep(0.2)
        wait_until(tooltip_windows, "the tool tip of History shows")
        subprocess.run(["xdotool", "click", "1"], check=True, timeout=10)
        driver.wait_for("return document.querySelector('[data-view]').dataset.view === 'history'")
        # Longer than GTK's tool tip delay, so one shown again would be up by now.
        time.sleep(1.5)
        left_over = tooltip_windows()
        if left_over:
            print(f"FAIL a tool tip stays over the history view: {left_over}")
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
