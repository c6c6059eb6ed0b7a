"""Shared pieces of the desk desktop tests: child programs read line by line with a bound on waiting."""
import json
import os
import re
import select
import subprocess
import sys
import time

import gi

import waiting

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BUILD = os.environ.get("WORDLARK_BUILD", os.path.join(os.path.dirname(__file__), "../../build"))
PROBE = os.path.join(BUILD, "tests", "desktop", "desk_probe")
WAIT = waiting.WAIT


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


class Child:
    """A program whose standard output is read one line at a time."""

    def __init__(self, args, cwd=None, env=None):
        self.args = args
        self.process = subprocess.Popen(
            args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=cwd, env=env, text=True, bufsize=1
        )
        self.pending = ""

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def line(self, timeout=WAIT):
        """The next line, or None when none came within `timeout` or the program ended."""
        deadline = time.monotonic() + timeout
        fd = self.process.stdout.fileno()
        while "\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([fd], [], [], left)
            if not ready:
                return None
            chunk = os.read(fd, 4096).decode()
            if not chunk:
                return None
            self.pending += chunk
        line, self.pending = self.pending.split("\n", 1)
        return line

    def expect(self, wanted, what=None):
        line = self.line()
        check(line == wanted, "%s: wanted %r, got %r" % (what or " ".join(self.args), wanted, line))

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode


def probe(*args, cwd=None):
    env = dict(os.environ, NO_AT_BRIDGE="1")
    return Child([PROBE, *args], cwd=cwd, env=env)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
  </interface>
</node>
"""


class Watcher:
    """A test StatusNotifierWatcher that records every registration."""

    def __init__(self, bus):
        self.bus = bus
        self.registered = []
        self.object_id = 0
        self.name_id = 0
        self.owned = False
        self.info = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]

    def start(self):
        self.object_id = self.bus.register_object(
            "/StatusNotifierWatcher", self.info, self.on_call, self.on_get, None)
        self.name_id = Gio.bus_own_name_on_connection(
            self.bus, "org.kde.StatusNotifierWatcher", Gio.BusNameOwnerFlags.NONE,
            self.on_acquired, None)
        pump(lambda: self.owned, "the watcher owns its name")

    def stop(self):
        Gio.bus_unown_name(self.name_id)
        self.bus.unregister_object(self.object_id)
        self.owned = False
        # The release is a message of its own; a round trip to the bus makes sure it was handled.
        self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetId", None, None, Gio.DBusCallFlags.NONE, -1, None)

    def on_acquired(self, *args):
        self.owned = True

    def on_call(self, bus, sender, path, interface, method, params, invocation):
        if method == "RegisterStatusNotifierItem":
            self.registered.append((sender, params.unpack()[0]))
        invocation.return_value(None)

    def on_get(self, bus, sender, path, interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", [service for _, service in self.registered])
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        return GLib.Variant("i", 0)


def pump(condition, what):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + WAIT
    while not condition():
        if time.monotonic() > deadline:
            fail("waited in vain: " + what)
        context.iteration(False)
        time.sleep(0.005)


def call(bus, name, path, interface, method, params, reply_type):
    reply = bus.call_sync(name, path, interface, method, params,
                          GLib.VariantType.new(reply_type) if reply_type else None,
                          Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack() if reply is not None else None


def menu_click(bus, item, label):
    """Clicks the entry `label` of the tray item's menu, as a desktop's panel does."""
    _, layout = call(bus, item, "/MenuBar", "com.canonical.dbusmenu", "GetLayout",
                     GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
    ids = {child[1].get("label", ""): child[0] for child in layout[2]}
    call(bus, item, "/MenuBar", "com.canonical.dbusmenu", "Event",
         GLib.Variant("(isvu)", (ids[label], "clicked", GLib.Variant("i", 0), 0)), None)


# How GLib prints a warning or a critical: "(prog:123): Domain-WARNING **: ...", "** (prog:123): CRITICAL **".
GLIB_WARNING = re.compile(r"\b(WARNING|CRITICAL) \*\*")


def glib_warnings(output):
    """The lines of a program's output that are GLib warnings or criticals."""
    return [line for line in output.splitlines() if GLIB_WARNING.search(line)]


WORDLARK = os.path.join(BUILD, "wordlark")
IDENTIFIER = "app.wordlark.Wordlark"


def wait_until(condition, what, timeout=WAIT):
    """As waiting.wait_until, but a wait in vain ends the test with FAIL."""
    try:
        return waiting.wait_until(condition, what, timeout)
    except TimeoutError as error:
        fail(str(error))


def settings_path(env):
    """Where the program started with `env` keeps its settings."""
    return os.path.join(env["XDG_CONFIG_HOME"], IDENTIFIER, "wordlark-settings.json")


def stored_settings(path):
    """The settings file read as JSON, or None while it is missing or not whole."""
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


class Program:
    """The real program with data and log folders of its own below `home`."""

    def __init__(self, home, settings=None):
        self.home = home
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_STATE_HOME=os.path.join(home, "state"), NO_AT_BRIDGE="1")
        if settings is not None:
            path = settings_path(self.env)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as out:
                json.dump(settings, out)
        self.stderr_path = os.path.join(home, "stderr.txt")
        self.process = self.launch()

    def launch(self, *args):
        with open(self.stderr_path, "a") as errors:
            return subprocess.Popen([WORDLARK, *args], env=self.env, stdout=errors, stderr=errors)

    def stderr(self):
        with open(self.stderr_path) as errors:
            return errors.read()

    def expect_clean_end(self, message):
        """Fails with the exit status and what the program printed unless it ends with status 0."""
        try:
            status = self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, "%s (status %r); it printed:\n%s" % (message, status, self.stderr()[-4000:]))

    def end(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def visible_windows(name):
    """The ids of the mapped windows whose name matches the regular expression `name`."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                           capture_output=True, text=True)
    return [int(line) for line in found.stdout.split()]


def window_position(window):
    text = subprocess.run(["xdotool", "getwindowgeometry", str(window)], capture_output=True,
                          text=True, check=True).stdout
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("Position:"):
            x, y = line.split()[1].split(",")
            return int(x), int(y)
    fail("no position in %r" % text)


def active_window():
    found = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True)
    return int(found.stdout) if found.returncode == 0 and found.stdout.strip() else None
