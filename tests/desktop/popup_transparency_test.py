#!/usr/bin/python3
"""The floating popup is a transparent window with rounded corners: its corners show the desktop that is
there once it has gone and its header does not, under a compositing manager (xcompmgr, which blends the
window's transparent pixels) and without one (where the window's shape cuts the corners out). The
screenshots stay in build/test-artefacts."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from popup_window import (BUILD, geometry, popup_window, press_hotkey_until_revealed,  # noqa: E402
                          program_over_selection, wait_until, xdotool)
from screen_frames import compositor_running, screen_area  # noqa: E402

ARTEFACTS = os.path.join(BUILD, "test-artefacts")
DESKTOP = (255, 0, 255)  # the root's colour; xcompmgr paints its own grey in its place
INSET = 1  # px from the window's edge: inside its rectangle, outside a 12 px rounded corner



def near(colour, wanted, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def look_of_popup(name):
    with program_over_selection("Words on a plain desktop.") as (driver, _, client_xid):
        xdotool("mousemove", 700, 300)  # away from the client window: the popup opens over the desktop
        window = press_hotkey_until_revealed(driver, client_xid)
        driver.wait_for("return getComputedStyle(document.getElementById('root')).opacity === '1'")
        x, y, width, height = geometry(window)
        shot = screen_area(x, y, width, height)
        os.makedirs(ARTEFACTS, exist_ok=True)
        shot.save(os.path.join(ARTEFACTS, f"popup-{name}.png"))
        xdotool("windowactivate", "--sync", client_xid)
        wait_until(lambda: popup_window() is None, "the popup hides")
        centre = (width // 2, height // 2)
        desktop = wait_until(lambda: (d := screen_area(x, y, width, height)).pixel(*centre) !=
                             shot.pixel(*centre) and d, "the screen shows the desktop where the popup was")
        desktop.save(os.path.join(ARTEFACTS, f"desktop-{name}.png"))
        corners = {(INSET, INSET), (width - 1 - INSET, INSET), (INSET, height - 1 - INSET),
                   (width - 1 - INSET, height - 1 - INSET)}
        clear = sorted(c for c in corners if near(shot.pixel(*c), desktop.pixel(*c)))
        check(f"{name}: the desktop shows through the four corners", clear, sorted(corners))
        top = (width // 2, 3 * INSET)
        check(f"{name}: the header at the top edge's middle is the popup's own",
              near(shot.pixel(*top), desktop.pixel(*top)), False)


def main():
    subprocess.run(["xsetroot", "-solid", "#%02x%02x%02x" % DESKTOP], check=True, timeout=10)
    look_of_popup("without-compositor")
    compositor = subprocess.Popen(["xcompmgr"])
    try:
        wait_until(compositor_running, "xcompmgr owns the compositing selection")
        look_of_popup("with-compositor")
    finally:
        compositor.terminate()
        compositor.wait()
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
