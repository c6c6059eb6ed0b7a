#!/usr/bin/env python3
"""The real program against a page that turned hostile: it cannot reach other hosts, cannot freeze or kill
the program with deep or huge messages, cannot have the opener start local files or scripts, and no child
process of the program holds the deployment's default key."""

import http.server
import os
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from waiting import poll  # noqa: E402
from recording_opener import install_recording_opener, opened_urls  # noqa: E402
from webdriver import CALL, Driver, program_environment  # noqa: E402

BUILD = os.path.abspath(os.environ.get("WORDLARK_BUILD", "build"))
SECRET = "sk-deployment-default-key-0123456789"
WAIT = 15.0  # seconds: a bound against hanging, never a measurement

# The raw message text, as a page could post it past the script interface's JSON.stringify.
POST_TEXT = """
const done = arguments[arguments.length - 1];
window.webkit.messageHandlers.wordlark.postMessage(arguments[0]).then(
  (value) => done({ ok: value === undefined ? null : JSON.parse(value) }),
  (err) => done({ err: err instanceof Error ? err.message : String(err) }));
"""

# Every way out of the page that the policy closes; each attempt is made, none may reach the server.
REACH_OUT = """
const base = arguments[0];
const done = arguments[arguments.length - 1];
const outcomes = {};
const settle = (what, value) => { outcomes[what] = value; if (Object.keys(outcomes).length === 4) done(outcomes); };
fetch(base + "/fetch").then(() => settle("fetch", "answered"), () => settle("fetch", "failed"));
const image = new Image();
image.onload = () => settle("image", "loaded");
image.onerror = () => settle("image", "failed");
image.src = base + "/image.png";
// A beacon is queued without telling whether it may leave; only the server can tell.
try { navigator.sendBeacon(base + "/beacon", "data"); } catch (e) {}
settle("beacon", "attempted");
try {
  const socket = new WebSocket(base.replace("http:", "ws:") + "/socket");
  socket.onopen = () => settle("websocket", "open");
  socket.onerror = () => settle("websocket", "failed");
} catch (e) { settle("websocket", "failed"); }
"""

def wait_until(condition, timeout=WAIT):
    """The first true value of condition(), or its last one: the check that follows tells what went wrong."""
    return poll(condition, timeout, interval=0.1)


class RecordingServer(http.server.ThreadingHTTPServer):
    """Keeps the path of every request that reaches it, a WebSocket handshake included."""

    def __init__(self):
        super().__init__(("127.0.0.1", 0), RecordingHandler)
        self.paths = []
        threading.Thread(target=self.serve_forever, daemon=True).start()


class RecordingHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.server.paths.append(self.path)
        self.send_response(200)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Content-Length", "0")
        self.end_headers()

    do_POST = do_GET

    def log_message(self, *args):
        pass


def environment_of(path):
    """The entries of an environ file (a process's under /proc, or a copy of one), or None if unreadable."""
    try:
        with open(path, "rb") as f:
            return f.read().decode(errors="replace").split("\0")
    except OSError:
        return None


def children(pid):
    found = subprocess.run(["ps", "-o", "pid=", "--ppid", str(pid)], capture_output=True, text=True, timeout=10)
    return [int(p) for p in found.stdout.split()]


def executable_name(pid):
    try:
        return os.path.basename(os.readlink(f"/proc/{pid}/exe"))
    except OSError:
        return ""  # gone already


def process_of(executable):
    """The pid of the running program started from `executable`."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink(f"/proc/{entry}/exe") == executable:
                    return int(entry)
            except OSError:
                pass
    return None


def install_program(home):
    """A copy of the program whose osascript stand-in first writes down the environment it was given."""
    folder = os.path.join(home, "program")
    os.makedirs(os.path.join(folder, "libexec"))
    binary = os.path.join(folder, "wordlark")
    shutil.copy2(os.path.join(BUILD, "wordlark"), binary)
    shutil.copy2(os.path.join(BUILD, "libexec", "open"), os.path.join(folder, "libexec", "open"))
    recorded = os.path.join(home, "osascript.environ")
    stub = os.path.join(folder, "libexec", "osascript")
    with open(stub, "w") as out:
        out.write(f"#!/bin/sh\ncp /proc/$$/environ '{recorded}.part' && mv '{recorded}.part' '{recorded}'\n"
                  f"exec '{os.path.join(BUILD, 'libexec', 'osascript')}' \"$@\"\n")
    os.chmod(stub, 0o755)
    return binary, recorded


# Every kind the test tries to have opened: only the web address may reach the recorder.
OPENED_KINDS = ["x-scheme-handler/http", "x-scheme-handler/https", "x-scheme-handler/javascript",
                "x-scheme-handler/file", "text/plain", "inode/directory", "application/x-shellscript",
                "application/x-executable"]


def visible_windows():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Wordlark$"], capture_output=True,
                           text=True, timeout=10)
    return found.stdout.split()


def close_box(window):
    for _ in range(5):
        subprocess.run(["xdotool", "windowactivate", "--sync", window], timeout=10, capture_output=True)
        subprocess.run(["xdotool", "key", "Return"], timeout=10)
        if wait_until(lambda: window not in visible_windows(), timeout=2):
            return True
    return False


def check_reach(driver, server):
    check("the page cannot reach another host",
          driver.execute_async_script(REACH_OUT, f"http://127.0.0.1:{server.server_port}"),
          {"fetch": "failed", "image": "failed", "beacon": "attempted", "websocket": "failed"})
    time.sleep(1)  # a beacon or a socket would have arrived by now
    check("the loopback server saw nothing", server.paths, [])


def check_nesting(driver):
    def message(depth):
        lists = depth - 2
        return '{"cmd":"save_settings","args":{"settings":' + "[" * lists + "]" * lists + "}}"
    reason = ("invalid args `settings` for command `save_settings`: the message is nested more than 512 "
              "levels deep")
    for depth in (513, 100_000):
        check(f"a message {depth} levels deep is refused", driver.execute_async_script(POST_TEXT, message(depth)),
              {"err": reason})
        check(f"the next call after {depth} levels is answered",
              driver.execute_async_script(CALL, "check_pasteable", {}),
              {"ok": {"pasteable": True, "reason": "always"}})
    check("the deepest accepted message is saved", driver.execute_async_script(POST_TEXT, message(512)),
          {"ok": {"success": True}})


def check_parts(driver):
    """Messages in parts, posted past the script interface: only well-formed parts are put together."""
    cases = [
        ("a part numbered by a fraction", {"part": 1.5, "text": "{}", "last": True},
         {"err": "invalid IPC message: not JSON text"}),
        ("a part without a text", {"part": 2, "text": 5, "last": True}, {"err": "invalid IPC message: not JSON text"}),
        ("a part that does not say whether it is the last", {"part": 3, "text": "{}"},
         {"err": "invalid IPC message: not JSON text"}),
        ("a first part", {"part": 4, "text": '{"cmd":"check_pasteable",', "last": False}, {"ok": None}),
        ("a message of another number, alone", {"part": 5, "text": '{"cmd":', "last": True},
         {"err": "invalid IPC message: not JSON"}),
        ("the last part of the first", {"part": 4, "text": '"args":{}}', "last": True},
         {"ok": {"pasteable": True, "reason": "always"}}),
    ]
    for what, message, expected in cases:
        check(what, driver.execute_async_script(POST_TEXT, message), expected)


def check_huge_warning(driver):
    driver.execute_script("window.__WORDLARK__.invoke('show_warning', { message: 'x'.repeat(10 * 1000 * 1000) })"
                          ".then((r) => { window.__warned = r; });")
    boxes = wait_until(visible_windows)
    check("a warning box for 10 MB of text appears", len(boxes), 1)
    check("a command is answered while the box is open",
          driver.execute_async_script(CALL, "check_pasteable", {}, timeout=WAIT),
          {"ok": {"pasteable": True, "reason": "always"}})
    if boxes:
        check("the box closes", close_box(boxes[0]), True)
        check("show_warning answers once it is closed",
              driver.wait_for("return window.__warned", timeout=WAIT), {"success": True})


def check_opener(driver, opened):
    refused = {"ok": {"error": "only web, mail and telephone addresses are opened", "success": False}}
    for url in ("file:///etc/passwd", "FILE:///etc", "javascript:alert(1)", "/etc/passwd"):
        check(f"open_url {url} is refused", driver.execute_async_script(CALL, "open_url", {"url": url}), refused)
    check("open_url of a web address is opened",
          driver.execute_async_script(CALL, "open_url", {"url": "https://allowed.example/"}),
          {"ok": {"success": True}})
    # The opener runs in order: once the web address was opened, the others would have been too.
    check("only the web address was opened", wait_until(lambda: opened_urls(opened)), ["https://allowed.example/"])
    environ = wait_until(lambda: environment_of(opened + ".environ"))
    check("the program opened for a link has no default key", secret_in(environ), False)


def secret_in(environ):
    if environ is None:
        return None
    return any(SECRET in entry for entry in environ)


def check_environments(binary, recorded):
    program = process_of(binary)
    check("the program is running", program is not None, True)
    if program is None:
        return
    check("the program's own environment block has no default key",
          secret_in(environment_of(f"/proc/{program}/environ")), False)
    webkit = {pid: executable_name(pid) for pid in children(program)}
    webkit = {pid: name for pid, name in webkit.items() if name.startswith("WebKit")}
    check("the program runs a web process", any(n.startswith("WebKitWebProcess") for n in webkit.values()), True)
    for pid, name in webkit.items():
        check(f"{name} has no default key", secret_in(environment_of(f"/proc/{pid}/environ")), False)
    # The hotkey flow asks the osascript stand-in for the front-most application; a first press may
    # only hide a floating window that is showing.
    environ = None
    for _ in range(2):
        subprocess.run(["xdotool", "key", "ctrl+shift+space"], timeout=10)
        environ = wait_until(lambda: environment_of(recorded), timeout=5)
        if environ:
            break
    check("the stand-in ran", environ is not None, True)
    check("the stand-in has no default key", secret_in(environ), False)


def check_views(driver):
    check("the floating page still renders",
          driver.wait_for("return document.documentElement.classList.contains('floating-mode')"), True)
    floating = driver.window_handles()
    check("open_settings is answered", driver.execute_async_script(CALL, "open_settings", {}), {"ok": None})
    handles = wait_until(lambda: [h for h in driver.window_handles() if h not in floating])
    check("the settings window opens", len(handles), 1)
    if handles:
        driver.switch_to_window(handles[0])
        check("the settings page renders under the policy",
              driver.wait_for("return document.querySelector('#root section') !== null"), True)
        driver.switch_to_window(floating[0])


def main():
    env, home = program_environment()
    env["WORDLARK_DEFAULT_OPENAI_KEY"] = SECRET
    env["NO_AT_BRIDGE"] = "1"
    binary, recorded = install_program(home)
    opened = install_recording_opener(env, home, OPENED_KINDS)
    server = RecordingServer()
    try:
        with Driver(binary, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            check_views(driver)
            check_reach(driver, server)
            check_nesting(driver)
            check_parts(driver)
            check_huge_warning(driver)
            check_opener(driver, opened)
            check_environments(binary, recorded)
    finally:
        server.shutdown()
        shutil.rmtree(home, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
