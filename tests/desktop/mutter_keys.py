#!/usr/bin/python3
"""Keys typed into a headless mutter as from a keyboard, through a remote-desktop session of mutter's own
(org.gnome.Mutter.RemoteDesktop), which lasts while its bus connection does.

    mutter_keys.py hold    makes the seat's keyboard and keeps it until ended (the rig runs it)
"""
import signal
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

MUTTER = "org.gnome.Mutter.RemoteDesktop"
# evdev codes of the keys the tests press
CODES = {"Shift": 42, "Control": 29, "Alt": 56, "Super": 125, "Return": 28, "Escape": 1, "Tab": 15,
         "space": 57, "Insert": 110, "a": 30, "c": 46, "s": 31, "v": 47, "k": 37}


class Keyboard:
    """A keyboard on mutter's seat; the seat has one only after its first key, so one is pressed here."""

    def __init__(self):
        self.bus = Gio.DBusConnection.new_for_address_sync(
            Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None),
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        reply = self.call("/org/gnome/Mutter/RemoteDesktop", MUTTER, "CreateSession", None)
        self.session = reply.unpack()[0]
        self.call(self.session, MUTTER + ".Session", "Start", None)
        self.press("Shift")

    def call(self, path, interface, method, parameters):
        return self.bus.call_sync(MUTTER, path, interface, method, parameters, None, Gio.DBusCallFlags.NONE,
                                  20000, None)

    def key(self, name, down):
        self.call(self.session, MUTTER + ".Session", "NotifyKeyboardKeycode",
                  GLib.Variant("(ub)", (CODES[name], down)))

    def press(self, *names):
        """Holds the keys in order, then lets go of them in reverse: press("Alt", "s")."""
        for name in names:
            self.key(name, True)
        for name in reversed(names):
            self.key(name, False)


if __name__ == "__main__" and sys.argv[1:] == ["hold"]:
    keyboard = Keyboard()
    print("keyboard", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    signal.pause()
