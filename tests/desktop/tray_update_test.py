#!/usr/bin/python3
"""The tray's "Check for Updates..." of the real program, clicked through its com.canonical.dbusmenu menu,
against a loopback update server and a recording handler of addresses. A newer version with a download for
this platform asks, and only "Download" opens it (Return); Escape and the window manager's close decline.
A download the program does not open (file:, javascript:, ssh:) or none for this platform is not offered.
An answer without a version, or with an error status, is "Update Check Failed"."""
import os
import platform
import sys
import tempfile
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from gi.repository import Gio

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from completion_server import send_json  # noqa: E402
from desk_support import Program, Watcher, menu_click, pump, visible_windows, wait_until, xdotool  # noqa: E402
from recording_opener import install_recording_opener, opened_urls  # noqa: E402

KEY = "linux_" + platform.machine().lower()
DOWNLOAD = "https://downloads.example/wordlark-1.4.tar.gz"
KINDS = ["x-scheme-handler/https", "x-scheme-handler/http", "x-scheme-handler/javascript",
         "x-scheme-handler/ssh", "x-scheme-handler/file", "text/plain"]


def newer(downloads):
    return 200, {"version": "1.4", "changelog": "Faster.", "downloads": downloads}


# (what, server answer, the box's title, the key that closes it, what is opened)
CASES = [
    ("download", newer({KEY: DOWNLOAD}), "Update Available", "Return", [DOWNLOAD]),
    ("declined with Escape", newer({KEY: DOWNLOAD}), "Update Available", "Escape", []),
    ("declined with the window manager's close", newer({KEY: DOWNLOAD}), "Update Available", "alt+F4", []),
    ("only other platforms", newer({"mac_intel": DOWNLOAD, "windows": DOWNLOAD}), "Update Available", "Return",
     []),
    ("a file address", newer({KEY: "file:///etc/passwd"}), "Update Available", "Return", []),
    ("a script address", newer({KEY: "javascript:alert(1)"}), "Update Available", "Return", []),
    ("an ssh address", newer({KEY: "ssh://host.example/x"}), "Update Available", "Return", []),
    ("an empty object", (200, {}), "Update Check Failed", "Return", []),
    ("an empty list", (200, []), "Update Check Failed", "Return", []),
    ("an error status", (500, {"code": "internal_error", "message": "Database down"}), "Update Check Failed",
     "Return", []),
    ("the latest version", (200, {"version": "1.3.5"}), "No Updates Available", "Return", []),
]


class UpdateServer:
    """The update endpoint on loopback, answering with the status and JSON body it is given."""

    def __init__(self):
        self.answer = (200, {})
        owner = self

        class Handler(BaseHTTPRequestHandler):
            def do_GET(self):
                send_json(self, *owner.answer)

            def log_message(self, *args):
                pass

        self.http = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.http.serve_forever, daemon=True).start()
        self.base = f"http://127.0.0.1:{self.http.server_address[1]}"


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    server = UpdateServer()
    with tempfile.TemporaryDirectory() as home:
        watcher = Watcher(bus)
        watcher.start()
        os.environ["WORDLARK_UPDATE_API_BASE"] = server.base
        config = os.path.join(home, "config")  # the program's own, as Program sets it
        os.makedirs(config)
        opened = install_recording_opener(dict(os.environ, XDG_CONFIG_HOME=config), home, KINDS)
        program = Program(home)
        pump(lambda: watcher.registered, "the program's tray registers")
        item = watcher.registered[0][1]
        try:
            for what, answer, title, key, wanted in CASES:
                server.answer = answer
                before = len(opened_urls(opened))
                menu_click(bus, item, "Check for Updates...")
                box = wait_until(lambda: visible_windows(f"^{title}$"), f"{what}: the box {title!r} shows")[0]
                xdotool("windowactivate", "--sync", str(box))
                xdotool("key", "--clearmodifiers", key)
                wait_until(lambda: not visible_windows(f"^{title}$"), f"{what}: the box closes")
                if wanted:
                    wait_until(lambda: len(opened_urls(opened)) > before, f"{what}: an address is opened")
                # Nothing opened is only known once the task is done: the next check's box shows after it.
                check(f"{what}: opened", opened_urls(opened)[before:], wanted)
            menu_click(bus, item, "Quit Wordlark")
            check("the quit item ends the program", program.process.wait(timeout=20), 0)
            check("all that was opened in the run", opened_urls(opened), [DOWNLOAD])
        finally:
            program.end()
            watcher.stop()
            server.http.shutdown()
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
