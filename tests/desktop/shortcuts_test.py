#!/usr/bin/python3
"""The X11 shortcut facility: real key presses from xdotool reach its handler; every key of the shared
key table can be grabbed; refused and unreadable accelerators leave the shortcut in force and no grab of
their own behind; a combination held by another X client is reported."""
import json
import os

from desk_support import active_window, check, probe, visible_windows, wait_until, xdotool

SOURCE = os.environ.get("WORDLARK_SOURCE", os.path.join(os.path.dirname(os.path.abspath(__file__)), "../.."))


def register(child, text):
    child.send("register " + text)
    return child.line()


def assert_free(text="Ctrl+Shift+Space"):
    """Another client can take the combination, and the key press then goes to it."""
    other = probe("shortcuts")
    other.expect("ready")
    answer = register(other, text)
    check(answer == "ok", "%s should be free, the other client got %r" % (text, answer))
    xdotool("key", "ctrl+shift+space")
    other.expect("pressed", "the other client")
    other.expect("released", "the other client")
    other.close()


def main():
    app = probe("shortcuts")
    app.expect("ready")

    check(register(app, "CmdOrCtrl+Shift+Space") == "ok", "the default hotkey registers")
    xdotool("key", "ctrl+shift+space")
    app.expect("pressed")
    app.expect("released")

    # Caps Lock and Num Lock do not hide the shortcut.
    for lock in ("Caps_Lock", "Num_Lock"):
        xdotool("key", lock)
        xdotool("key", "ctrl+shift+space")
        app.expect("pressed", "with " + lock)
        app.expect("released", "with " + lock)
        xdotool("key", lock)

    # Releasing the modifiers before the key still ends the press, so the next press counts.
    xdotool("keydown", "ctrl+shift+space")
    app.expect("pressed", "keydown")
    xdotool("keyup", "ctrl")
    xdotool("keyup", "shift")
    xdotool("keyup", "space")
    app.expect("released", "keyup")
    xdotool("key", "ctrl+shift+space")
    app.expect("pressed", "after keyup")
    app.expect("released", "after keyup")

    # Unreadable texts: each gives an error text, and the shortcut in force stays in force.
    bad = ["", "Shift+NoSuchKey", "CmdOrCtrl+", "++", "A", "Space", "+A" * 100]
    for text in bad:
        answer = register(app, text)
        check(answer is not None and answer.startswith("error ") and len(answer) > 6,
              "%r should be refused with a text, got %r" % (text, answer))
        xdotool("key", "ctrl+shift+space")
        app.expect("pressed", "the shortcut in force after %r" % text)
        app.expect("released", "the shortcut in force after %r" % text)

    # A combination another client holds is refused with a text of its own; the shortcut in force stays
    # and nothing of the refused one stays grabbed.
    holder = probe("shortcuts")
    holder.expect("ready")
    check(register(holder, "Ctrl+Alt+K") == "ok", "the other client takes a combination")
    answer = register(app, "CmdOrCtrl+Alt+K")
    check(answer == "error another application holds this combination",
          "a held combination is refused, got %r" % answer)
    xdotool("key", "ctrl+shift+space")
    app.expect("pressed", "the shortcut in force after a held combination")
    app.expect("released", "the shortcut in force after a held combination")
    holder.close()
    app.send("unregister")
    app.expect("ok")
    assert_free()

    # Registering the shortcut in force again keeps it.
    check(register(app, "CmdOrCtrl+Shift+Space") == "ok", "registering")
    check(register(app, "Ctrl+Shift+Space") == "ok", "registering the same combination again")
    xdotool("key", "ctrl+shift+space")
    app.expect("pressed", "the same combination registered twice")
    app.expect("released", "the same combination registered twice")

    # Every key of the table that names the recorder's keys can be grabbed on this keyboard, and a key is
    # grabbed at its place on the keyboard, whatever Shift makes of it.
    with open(os.path.join(SOURCE, "config", "hotkey_keys.json"), encoding="utf-8") as table:
        names = [key["name"] for key in json.load(table)["keys"]]
    for name in names:
        answer = register(app, "CmdOrCtrl+Shift+Alt+" + name)
        check(answer == "ok", "CmdOrCtrl+Shift+Alt+%s should register, got %r" % (name, answer))
    for text, keys in [("CmdOrCtrl+Shift+1", "ctrl+shift+1"), ("CmdOrCtrl+Shift+!", "ctrl+shift+1"),
                       ("CmdOrCtrl+Shift+Minus", "ctrl+shift+minus"), ("Ctrl+Shift+Slash", "ctrl+shift+slash"),
                       ("Ctrl+Alt+Numpad7", "ctrl+alt+KP_Home"), ("Ctrl+ContextMenu", "ctrl+Menu"),
                       ("Ctrl+Shift+PrintScreen", "ctrl+shift+Print"), ("Ctrl+Alt+Backquote", "ctrl+alt+grave")]:
        check(register(app, text) == "ok", "%s registers" % text)
        xdotool("key", keys)
        app.expect("pressed", "%s by %s" % (text, keys))
        app.expect("released", "%s by %s" % (text, keys))

    # A new shortcut replaces the old one.
    check(register(app, "CmdOrCtrl+Shift+Space") == "ok", "registering again")
    check(register(app, "Ctrl+Alt+K") == "ok", "registering a second shortcut")
    assert_free()
    xdotool("key", "ctrl+alt+k")
    app.expect("pressed", "the replacing shortcut")
    app.expect("released", "the replacing shortcut")

    app.send("unregister")
    app.expect("ok")
    assert_free()
    check(app.close() == 0, "the probe ends cleanly")

    # Pressing the shortcut over a focused window of the same program does not take the focus from it;
    # another window does.
    focused = probe("window", "Focused", "CmdOrCtrl+Shift+Space")
    focused.expect("shown")
    window = wait_until(lambda: visible_windows("^Focused$"), "the focused window")[0]
    xdotool("windowactivate", "--sync", str(window))
    wait_until(lambda: active_window() == window, "the window has the focus")
    check(focused.line() == "focus-in", "the window reports its focus")
    for _ in range(3):
        xdotool("key", "ctrl+shift+space")
        focused.expect("pressed", "a press over the focused window")
        focused.expect("released", "a release over the focused window")
    other = probe("window", "Other")
    other.expect("shown")
    other_window = wait_until(lambda: visible_windows("^Other$"), "the other window")[0]
    xdotool("windowactivate", "--sync", str(other_window))
    focused.expect("focus-out", "another window takes the focus")
    other.close()
    focused.close()
    print("PASS")


main()
