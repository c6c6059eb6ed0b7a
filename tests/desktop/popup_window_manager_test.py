#!/usr/bin/python3
"""The floating popup under a real window manager, driven with real pointer and key events: dragging its
header moves it and leaves it shown (a real change of focus afterwards still hides it), the window
manager's close request hides it without destroying it, so the next hotkey shows the new selection, and
its edges and corners resize it within its size hints."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from popup_window import (active_window, drag, geometry, popup_window, press_hotkey_until_revealed,  # noqa: E402
                          program_over_selection, start_client, wait_until, xdotool)

FIRST = "The first selection."
SECOND = "A second selection, held by another window."
MIN_SIZE, MAX_SIZE = (300, 400), (800, 1000)



def header_point(driver, window):
    """A point on the popup's header, away from its buttons, in screen coordinates."""
    x, y = driver.execute_script(
        "const r = document.querySelector('[data-testid=popup-header]').getBoundingClientRect();"
        "return [Math.round(r.left + 30), Math.round(r.top + r.height / 2)];")
    left, top, _, _ = geometry(window)
    return left + x, top + y


def test_drag(driver, client_xid):
    window = press_hotkey_until_revealed(driver, client_xid)
    for by in [(-100, -80), (60, 40)]:
        before = geometry(window)
        drag(header_point(driver, window), by)
        moved = wait_until(lambda: geometry(window)[:2] != before[:2] and geometry(window), "the popup moves")
        time.sleep(0.3)  # a hide after the drag would come by now; nothing to wait for instead
        check(f"dragging the header by {by} moves the popup by that",
              (geometry(window)[0] - before[0], geometry(window)[1] - before[1]), by)
        check(f"after dragging by {by} the popup is still shown", popup_window(), window)
        check(f"after dragging by {by} the popup keeps its size", moved[2:], before[2:])
    xdotool("windowactivate", "--sync", client_xid)
    wait_until(lambda: popup_window() is None, "a real change of focus hides the popup")
    print("ok   after the drags, another window taking the focus hides the popup", flush=True)


def clamp(value, low, high):
    return max(low, min(high, value))


def test_resize(driver, client_xid):
    xdotool("mousemove", 100, 100)  # the popup opens beside the pointer: room on the screen to grow
    window = press_hotkey_until_revealed(driver, client_xid)
    # (what, the pressed point from the window's corner and size, by, how x, y, width and height change)
    rows = [
        # Inside the rounding of the window's corner, which lets presses through where it is cut away.
        ("bottom-right corner", lambda w, h: (w - 6, h - 6), (120, 90), lambda d: (0, 0, d[0], d[1])),
        ("left edge", lambda w, h: (2, h // 2), (-50, 0), lambda d: (d[0], 0, -d[0], 0)),
        ("bottom edge, below the least height", lambda w, h: (w // 2, h - 2), (0, -300),
         lambda d: (0, 0, 0, d[1])),
        ("right edge, past the greatest width", lambda w, h: (w - 2, h // 2), (500, 0),
         lambda d: (0, 0, d[0], 0)),
    ]
    for what, point, by, change in rows:
        x, y, w, h = geometry(window)
        px, py = point(w, h)
        dx, dy, dw, dh = change(by)
        want_w = clamp(w + dw, MIN_SIZE[0], MAX_SIZE[0])
        want_h = clamp(h + dh, MIN_SIZE[1], MAX_SIZE[1])
        # A resize from the left keeps the right edge in place.
        want = (x + (w - want_w if dx else 0), y + dy, want_w, want_h)
        drag((x + px, y + py), by)
        try:
            got = wait_until(lambda: geometry(window) == want and geometry(window), what, timeout=5)
        except TimeoutError:
            got = geometry(window)
        check(f"dragging the {what} by {by} gives {want}", got, want)
        check(f"the popup stays shown after the {what} drag", popup_window(), window)
    xdotool("windowactivate", "--sync", client_xid)
    wait_until(lambda: popup_window() is None, "the popup hides")


def test_close_request(driver, env, client_xid):
    window = press_hotkey_until_revealed(driver, client_xid)
    wait_until(lambda: active_window() == window, "the popup has the focus")
    xdotool("key", "alt+F4")
    wait_until(lambda: popup_window() is None, "Alt+F4 hides the popup")
    second, second_xid = start_client(env, SECOND, wm_class="Notes")
    try:
        shown = press_hotkey_until_revealed(driver, second_xid)
        check("after Alt+F4 the hotkey shows the same popup window, not a new one", shown, window)
        text = driver.wait_for("return document.body.innerText.includes(arguments[0]) && arguments[0]", SECOND)
        check("after Alt+F4 the popup shows the new selection", text, SECOND)
        xdotool("windowactivate", "--sync", second_xid)
        wait_until(lambda: popup_window() is None, "the popup hides")
    finally:
        second.kill()
        second.wait()


def main():
    with program_over_selection(FIRST) as (driver, env, client_xid):
        test_drag(driver, client_xid)
        test_resize(driver, client_xid)
        test_close_request(driver, env, client_xid)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
