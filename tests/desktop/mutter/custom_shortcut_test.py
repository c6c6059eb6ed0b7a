#!/usr/bin/python3
"""The hotkey as GNOME's custom shortcut, where GNOME gives programs no global key, in the GSettings that
GNOME's settings daemon reads (dconf on the rig's bus), checked with GNOME's own gsettings tool: nothing is
written until the user's word; then ours is added to the list beside the user's own shortcuts, its keys in
GNOME's form, running the program's toggle launch; a registered hotkey rewrites its keys; removed, the
list is as the user had it and our keys are gone."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, verdict  # noqa: E402
from wayland_desk import PROBE, probe  # noqa: E402

LIST = "org.gnome.settings-daemon.plugins.media-keys"
ONE = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding"
FOLDER = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"
USERS = FOLDER + "custom0/"
OURS = FOLDER + "wordlark/"
COMMAND = "'" + os.path.realpath(PROBE) + "' --toggle"
BINDINGS = [  # accelerator, GNOME's form
    ("CmdOrCtrl+Shift+Space", "<Control><Shift>space"),
    ("Alt+Shift+K", "<Shift><Alt>k"),
    ("Super+F5", "<Super>F5"),
    ("Ctrl+Alt+Minus", "<Control><Alt>minus"),
]


def gsettings(*args):
    return subprocess.run(["gsettings", *args], capture_output=True, text=True, check=True).stdout.strip()


def listed():
    return gsettings("get", LIST, "custom-keybindings")


def ours(key):
    return gsettings("get", f"{ONE}:{OURS}", key)


def main():
    gsettings("set", LIST, "custom-keybindings", f"['{USERS}']")
    gsettings("set", f"{ONE}:{USERS}", "binding", "<Super>t")
    users_list = listed()

    check("nothing is bound at first", probe("gnome-shortcut", "show"),
          {"bound": False, "binding": "", "command": ""})
    refused = probe("gnome-shortcut", "hotkey", "CmdOrCtrl+Shift+Space")
    check("a hotkey registered before the user's word says what to do",
          "add the hotkey to GNOME's shortcuts" in refused.get("error", ""), True)
    check("and writes nothing", listed(), users_list)

    for accelerator, binding in BINDINGS:
        check(f"{accelerator} is bound as {binding}", probe("gnome-shortcut", "bind", accelerator),
              {"bound": True, "binding": binding, "command": COMMAND})
        check("GNOME reads its keys", ours("binding"), f"'{binding}'")
    check("ours stands after the user's shortcut, once", listed(), f"['{USERS}', '{OURS}']")
    check("GNOME runs the toggle launch", ours("command"), '"' + COMMAND + '"')
    check("under our name", ours("name"), "'Wordlark'")

    check("a registered hotkey rewrites the keys", probe("gnome-shortcut", "hotkey", "Alt+Shift+K"),
          {"bound": True, "binding": "<Shift><Alt>k", "command": COMMAND})
    check("a hotkey that cannot be read rewrites nothing",
          "error" in probe("gnome-shortcut", "hotkey", "Shift+NoSuchKey"), True)
    check("the keys stay", ours("binding"), "'<Shift><Alt>k'")

    check("removed", probe("gnome-shortcut", "remove"), {"bound": False, "binding": "", "command": ""})
    check("the list is the user's again", listed(), users_list)
    check("our keys are gone", [ours(key) for key in ("name", "command", "binding")], ["''", "''", "''"])
    check("the user's shortcut is untouched", gsettings("get", f"{ONE}:{USERS}", "binding"), "'<Super>t'")
    check("a second removal is no error", probe("gnome-shortcut", "remove").get("bound"), False)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
