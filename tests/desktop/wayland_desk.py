"""Pieces of the Wayland desktop tests: the protocol probe, a keyboard for the headless seat, and the GTK
client window as a native Wayland client. Every wait is bounded."""
import json
import os
import subprocess
import threading

import gi

from desk_support import Child
from waiting import WAIT, wait_until

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BUILD = os.path.abspath(os.environ.get("WORDLARK_BUILD", "build"))
PROBE = os.path.join(BUILD, "tests", "desktop", "wayland_probe")
CLIENT = os.path.join(BUILD, "tests", "desktop", "select_client")
FAKE_KEYS = os.path.join(BUILD, "tests", "desktop", "kwin_fake_keys")


def probe(*args):
    """One step of the probe: its JSON line."""
    done = subprocess.run([PROBE, *args], capture_output=True, text=True, timeout=WAIT)
    return json.loads(done.stdout.splitlines()[-1]) if done.stdout.strip() else {"error": done.stderr}


def fake_keys(*keys):
    """Keys typed through KWin's fake input, as from the keyboard."""
    done = subprocess.run([FAKE_KEYS, *keys], capture_output=True, text=True, timeout=WAIT)
    return json.loads(done.stdout.splitlines()[-1]) if done.stdout.strip() else {"error": done.stderr}


def portal_property(interface, name="version"):
    """A property of the desktop portal's interface (its version by default), None when it has none."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    try:
        reply = bus.call_sync("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                              "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (interface, name)),
                              None, Gio.DBusCallFlags.NONE, 20000, None)
    except GLib.Error:
        return None
    return reply.unpack()[0]


class Held(Child):
    """A probe step that keeps running (a keyboard, a selection's owner) until closed; its JSON lines
    collect in `lines`, the first in `first`."""

    def __init__(self, *args):
        super().__init__([PROBE, *args])
        self.lines = []
        threading.Thread(target=self.collect, daemon=True).start()
        wait_until(lambda: self.lines, "the probe's first word: " + " ".join(args))
        self.first = self.lines[0]

    def collect(self):
        for line in self.process.stdout:
            self.lines.append(json.loads(line))


def start_client(env, text, app_id="Writer"):
    """A native window whose text field holds `text`, selected once it has the focus. Its field's texts,
    key presses and keyboard focus, as it reports them, collect in client.texts, client.keys and
    client.focus."""
    client = subprocess.Popen([CLIENT, "--class", app_id, "--primary", text], stdout=subprocess.PIPE,
                              text=True, env=env)
    json.loads(client.stdout.readline())  # ready
    client.texts = []
    client.keys = []
    client.focus = []

    def collect():
        for report in client.stdout:
            line = json.loads(report)
            if "text" in line:
                client.texts.append(line["text"])
            if "key" in line:
                client.keys.append(line)
            if "focus" in line:
                client.focus.append(line["focus"])

    threading.Thread(target=collect, daemon=True).start()
    return client


def end(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
