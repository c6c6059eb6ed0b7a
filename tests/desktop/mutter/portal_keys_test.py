#!/usr/bin/python3
"""The Wayland session's clients against a headless mutter, its desktop portal (pinned to the GNOME
backend) and a native GTK window: mutter offers the primary selection but neither data-control, nor a
window list, nor a virtual keyboard; the portal offers RemoteDesktop (version 1, with a keyboard) and no
GlobalShortcuts, so the road counts on no global key; a copy key typed through RemoteDesktop waits for the
user's consent in the portal's dialog: declined (Escape), nothing is typed and the typer says what to
allow; allowed
from the keyboard (Enter switches on "Allow remote interaction", Alt+S shares), Control+C reaches the
window."""
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, verdict  # noqa: E402
from mutter_keys import Keyboard  # noqa: E402
from waiting import WAIT, poll  # noqa: E402
from wayland_desk import PROBE, end, portal_property, probe, start_client  # noqa: E402

SELECTED = "Words held by a native window."
# The dialog maps before it takes keys; a key pressed in between is lost.
SETTLE = 1.0
OFFERED = {"zwp_primary_selection_device_manager_v1": True, "zwlr_data_control_manager_v1": False,
           "zwlr_foreign_toplevel_manager_v1": False, "zwp_virtual_keyboard_manager_v1": False}


class Typing:
    """`wayland_probe keys ...` left running while the consent dialog waits; its JSON line in `answer`."""

    def __init__(self, *keys):
        self.answer = None
        self.thread = threading.Thread(target=self.run, args=keys, daemon=True)
        self.thread.start()

    def run(self, *keys):
        done = subprocess.run([PROBE, "keys", *keys], capture_output=True, text=True, timeout=3 * WAIT)
        self.answer = done.stdout.strip().splitlines()[-1] if done.stdout.strip() else done.stderr

    def wait(self):
        self.thread.join(3 * WAIT)
        return self.answer


def answer_consent(writer, keyboard, *keys):
    """Once the dialog has taken the focus from the window, its answer typed as from the keyboard."""
    lost = len(writer.focus)
    dialog = poll(lambda: False in writer.focus[lost:])
    time.sleep(SETTLE)
    for combination in keys:
        keyboard.press(*combination)
        time.sleep(SETTLE)
    return dialog


def main():
    env = dict(os.environ, NO_AT_BRIDGE="1")
    globals_ = probe("globals").get("globals", [])
    for name, offered in OFFERED.items():
        check(f"mutter offers {name}: {offered}", name in globals_, offered)
    check("the portal's RemoteDesktop is version 1", portal_property("org.freedesktop.portal.RemoteDesktop"), 1)
    check("it offers a keyboard",
          (portal_property("org.freedesktop.portal.RemoteDesktop", "AvailableDeviceTypes") or 0) & 1, 1)
    check("the portal has no GlobalShortcuts", portal_property("org.freedesktop.portal.GlobalShortcuts"), None)
    found = probe("abilities")
    check("the road types keys here", found.get("types_keys"), True)
    check("and counts on no global key", found.get("global_shortcuts"), False)

    keyboard = Keyboard()
    writer = None
    try:
        writer = start_client(env, SELECTED)
        check("the window has the focus", poll(lambda: writer.focus[-1:] == [True]), True)

        declined = Typing("Control", "c")
        check("the consent dialog takes the focus", answer_consent(writer, keyboard, ("Escape",)), True)
        check("a declined consent types nothing and says what to allow",
              "allow remote interaction with the keyboard" in (declined.wait() or ""), True)
        check("the window got no copy key", [k for k in writer.keys if k["ctrl"]], [])

        check("the window has the focus again", poll(lambda: writer.focus[-1:] == [True]), True)
        allowed = Typing("Control", "c")
        check("the dialog asks again in a new session",
              answer_consent(writer, keyboard, ("Return",), ("Alt", "s")), True)
        check("an allowed consent types through RemoteDesktop", allowed.wait(),
              '{"pressed":"c","way":"the portal\'s RemoteDesktop, keymap of the seat\'s keyboard"}')
        check("the window got Control+C",
              poll(lambda: {"key": "c", "ctrl": True, "shift": False} in writer.keys), True)
    finally:
        if writer is not None:
            end(writer)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
