#!/usr/bin/python3
"""The Wayland session's protocol clients against a headless sway and a native GTK window: sway offers
data-control, foreign toplevels and the virtual keyboard; the front-most window and PRIMARY are read as
the window holds them; Control+C typed with the seat's keymap reaches GTK, which copies; a text we own
on the clipboard is pasted by Control+V and given up when the window copies again; a window is brought
to the front by its app id."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, verdict  # noqa: E402
from waiting import poll  # noqa: E402
from wayland_desk import Held, end, probe, start_client  # noqa: E402

SELECTED = "Words held by a native window."
PASTED = "Words we put on the clipboard."
OFFERED = ["zwlr_data_control_manager_v1", "zwlr_foreign_toplevel_manager_v1",
           "zwp_virtual_keyboard_manager_v1", "zwlr_layer_shell_v1"]


def front():
    return probe("front").get("app_id")


def main():
    env = dict(os.environ, NO_AT_BRIDGE="1")
    globals_ = probe("globals").get("globals", [])
    for name in OFFERED:
        check(f"sway offers {name}", name in globals_, True)

    found = probe("abilities")
    check("the road can read, type and find windows here", found.get("missing"), [])
    check("the portal's GlobalShortcuts is not there (a sway binding runs wordlark --toggle)", found.get("global_shortcuts"), False)

    keyboard = Held("keyboard")
    writer = other = owner = None
    try:
        writer = start_client(env, SELECTED)
        check("the window is the front-most", poll(lambda: front() == "writer"), True)
        check("PRIMARY holds its selection", poll(lambda: probe("read", "primary").get("text") == SELECTED),
              True)

        pressed = probe("keys", "Control", "c")
        check("the keys go through the virtual keyboard with the seat's keymap", pressed.get("way"),
              "virtual keyboard, keymap of the seat's keyboard")
        check("GTK takes Control+C as the copy key",
              poll(lambda: probe("read", "clipboard").get("text") == SELECTED), True)
        check("the window saw Control+C", {"key": "c", "ctrl": True, "shift": False} in writer.keys, True)

        owner = Held("own", "clipboard", PASTED)
        check("we own the clipboard", owner.first, {"owned": True})
        check("the clipboard reads our text", probe("read", "clipboard").get("text"), PASTED)
        probe("keys", "Control", "v")
        check("Control+V pastes our text over the selection", poll(lambda: writer.texts[-1:] == [PASTED]), True)
        probe("keys", "Control", "a")
        probe("keys", "Control", "c")
        check("the window's copy takes the clipboard from us", poll(lambda: {"lost": True} in owner.lines), True)

        other = start_client(env, "Another window.", app_id="Other")
        check("the new window is the front-most", poll(lambda: front() == "other"), True)
        check("activation by app id", probe("activate", "writer"), {"activated": True})
        check("the first window is the front-most again", front(), "writer")
        check("activating a missing application fails",
              "error" in probe("activate", "nothing-of-that-name"), True)
    finally:
        for process in (writer, other):
            if process is not None:
                end(process)
        if owner is not None:
            owner.close()
        keyboard.close()
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
