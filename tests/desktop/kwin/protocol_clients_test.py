#!/usr/bin/python3
"""The Wayland session's protocol clients against a headless KWin, its desktop portal (pinned to the KDE
backend) and a native GTK window: KWin offers data-control and its plasma window management but neither
foreign toplevels nor a virtual keyboard, and the portal offers GlobalShortcuts and RemoteDesktop; the
front-most window and PRIMARY are read as the window holds them; the hotkey registered through the portal
is bound in the background, pressed by its keys, and bound anew when changed; Control+C and Control+V typed through RemoteDesktop
copy and paste; a window is brought to the front by its app id."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, verdict  # noqa: E402
from waiting import poll  # noqa: E402
from wayland_desk import Held, end, fake_keys, portal_property, probe, start_client  # noqa: E402

SELECTED = "Words held by a native window."
PASTED = "Words we put on the clipboard."
OFFERED = {"zwlr_data_control_manager_v1": True, "org_kde_plasma_window_management": True,
           "zwlr_foreign_toplevel_manager_v1": False, "zwp_virtual_keyboard_manager_v1": False}


def front():
    return probe("front").get("app_id")


def presses(shortcut):
    return shortcut.lines.count({"pressed": True})


def press_until_pressed(shortcut, key, modifier="Control", tries=10):
    """The portal binds in the background: presses until one comes through."""
    for _ in range(tries):
        before = presses(shortcut)
        fake_keys(modifier, "Shift", key)
        if poll(lambda: presses(shortcut) > before, timeout=2):
            return True
    return False


def main():
    env = dict(os.environ, NO_AT_BRIDGE="1")
    globals_ = probe("globals").get("globals", [])
    for name, offered in OFFERED.items():
        check(f"KWin offers {name}: {offered}", name in globals_, offered)
    check("the portal's GlobalShortcuts is version 1", portal_property("org.freedesktop.portal.GlobalShortcuts"), 1)
    check("the portal's RemoteDesktop offers a keyboard",
          (portal_property("org.freedesktop.portal.RemoteDesktop", "AvailableDeviceTypes") or 0) & 1, 1)

    found = probe("abilities")
    check("the road can read, type and find windows here", found.get("missing"), [])
    check("the portal's GlobalShortcuts is there", found.get("global_shortcuts"), True)

    writer = other = owner = shortcut = None
    try:
        writer = start_client(env, SELECTED)
        check("the window is the front-most", poll(lambda: front() == "writer"), True)
        check("PRIMARY holds its selection", poll(lambda: probe("read", "primary").get("text") == SELECTED),
              True)

        shortcut = Held("hotkey", "CmdOrCtrl+Shift+Space")
        check("the hotkey is taken at once", shortcut.first, {"registered": True})
        check("its keys press it once the portal has bound it", press_until_pressed(shortcut, "space"), True)
        shortcut.send("Alt+Shift+K")
        check("a changed hotkey is taken", poll(lambda: shortcut.lines[-1:] == [{"registered": True}]), True)
        check("the new keys press it once bound anew", press_until_pressed(shortcut, "k", "Alt"), True)
        before = presses(shortcut)
        fake_keys("Control", "Shift", "space")
        fake_keys("Alt", "Shift", "k")
        # The portal reports presses in order: once the second is in, the first would be too.
        check("the new keys press it, the old ones no more",
              poll(lambda: presses(shortcut) > before) and presses(shortcut), before + 1)
        shortcut.send("Shift+NoSuchKey")
        check("a hotkey that cannot be read is refused", poll(lambda: "error" in shortcut.lines[-1]), True)
        fake_keys("Alt", "Shift", "k")
        check("and the one before stays", poll(lambda: presses(shortcut) > before + 1), True)

        pressed = probe("keys", "Control", "c")
        check("Control+C goes through the portal's RemoteDesktop", pressed.get("way"),
              "the portal's RemoteDesktop, keymap of the seat's keyboard")
        check("GTK takes it as the copy key",
              poll(lambda: probe("read", "clipboard").get("text") == SELECTED), True)

        owner = Held("own", "clipboard", PASTED)
        check("we own the clipboard", owner.first, {"owned": True})
        probe("keys", "Control", "v")
        check("Control+V pastes our text over the selection", poll(lambda: writer.texts[-1:] == [PASTED]), True)

        other = start_client(env, "Another window.", app_id="Other")
        check("the new window is the front-most", poll(lambda: front() == "other"), True)
        check("activation by app id", probe("activate", "writer"), {"activated": True})
        check("the first window is the front-most again", front(), "writer")
    finally:
        for process in (writer, other):
            if process is not None:
                end(process)
        for held in (owner, shortcut):
            if held is not None:
                held.close()
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
