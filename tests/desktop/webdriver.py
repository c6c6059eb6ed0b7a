"""A small WebDriver client for driving the real program through WebKitWebDriver.

Plain HTTP on 127.0.0.1 with the standard library only. Every wait is bounded; `Driver.close()` ends the
session and stops the driver (and with it the program), also after a failure.
"""

import json
import os
import signal
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

from waiting import wait_until

ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf"  # the W3C web element identifier

# The text in the popup's result box, once the result view is there; the box draws its lines as elements.
RESULT_TEXT = """
const field = document.querySelector('[placeholder="AI result will appear here..."]');
return field ? [...field.querySelectorAll('.cm-line')].map((line) => line.textContent).join('\\n') : null;
"""

# For execute_async_script: calls the page's command arguments[0] with arguments[1] and hands back
# {ok: reply} or {err: rejection text}.
CALL = """
const done = arguments[arguments.length - 1];
window.__WORDLARK__.invoke(arguments[0], arguments[1]).then(
  (value) => done({ ok: value === undefined ? null : value }),
  (err) => done({ err: String(err) }));
"""


class WebDriverError(Exception):
    def __init__(self, status, error, message):
        super().__init__(f"{status} {error}: {message}")
        self.status = status
        self.error = error
        self.message = message


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def program_environment(base=None):
    """A copy of the environment with private XDG folders, so a run never touches the user's settings."""
    env = dict(os.environ if base is None else base)
    home = tempfile.mkdtemp(prefix="wordlark-desktop-")
    for name, sub in (("XDG_CONFIG_HOME", "config"), ("XDG_STATE_HOME", "state"),
                      ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache")):
        path = os.path.join(home, sub)
        os.makedirs(path, exist_ok=True)
        env[name] = path
    return env, home


def start_keyring(env, home):
    """A Secret Service of our own with its login collection created and unlocked: saving the settings
    hands the API keys to it, and a locked one would ask for a password in a dialog."""
    env["HOME"] = home
    keyring = subprocess.Popen(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
                               stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=env)
    keyring.stdin.write(b"test-password")
    keyring.stdin.close()
    wait_until(lambda: on_bus("org.freedesktop.secrets"), "the keyring on the bus")
    return keyring


def on_bus(name):
    """Whether `name` has an owner on the session bus."""
    found = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
                           capture_output=True, text=True, timeout=10)
    return "true" in found.stdout


class Driver:
    """One WebKitWebDriver process and one session of the program it starts."""

    def __init__(self, binary, args=("--automation",), env=None, timeout=60, driver="/usr/bin/WebKitWebDriver"):
        self.port = free_port()
        self.base = f"http://127.0.0.1:{self.port}"
        self.session = None
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen([driver, f"--port={self.port}", "--host=local"], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            self._wait_ready(timeout)
            caps = {"capabilities": {"alwaysMatch": {
                "webkitgtk:browserOptions": {"binary": str(binary), "args": list(args)}}}}
            reply = self._request("POST", "/session", caps, timeout=timeout)
            self.session = reply["sessionId"]
        except BaseException:
            self.close()
            raise

    def _wait_ready(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"WebKitWebDriver ended with {self.process.returncode}: {self.driver_log()}")
            try:
                status = self._request("GET", "/status", timeout=2)
                if status.get("ready", True):
                    return
            except (OSError, WebDriverError):
                pass
            time.sleep(0.1)
        raise TimeoutError("WebKitWebDriver did not answer")

    def _request(self, method, path, body=None, timeout=30):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json; charset=utf-8"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                payload = json.loads(response.read() or b"{}")
        except urllib.error.HTTPError as e:
            try:
                value = json.loads(e.read()).get("value", {})
            except ValueError:
                value = {}
            raise WebDriverError(e.code, value.get("error", "unknown"), value.get("message", "")) from None
        return payload.get("value", payload)

    def command(self, method, path, body=None, timeout=30):
        return self._request(method, f"/session/{self.session}{path}", body, timeout)

    def driver_log(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    # Scripts ----------------------------------------------------------------------------------------

    def execute_script(self, script, *args, timeout=30):
        return self.command("POST", "/execute/sync", {"script": script, "args": list(args)}, timeout)

    def execute_async_script(self, script, *args, timeout=30):
        """Runs `script` with a callback as its last argument; the value handed to it is the result."""
        self.command("POST", "/timeouts", {"script": int(timeout * 1000)})
        return self.command("POST", "/execute/async", {"script": script, "args": list(args)}, timeout + 5)

    def wait_for(self, script, *args, timeout=20, interval=0.1):
        """Evaluates `script` until it gives a truthy value; that value, or TimeoutError."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            try:
                last = self.execute_script(script, *args)
            except WebDriverError as e:
                last = e
            if last and not isinstance(last, WebDriverError):
                return last
            time.sleep(interval)
        raise TimeoutError(f"gave up waiting for {script!r}; last: {last!r}")

    # Windows and elements ---------------------------------------------------------------------------

    def window_handles(self):
        return self.command("GET", "/window/handles")

    def switch_to_window(self, handle):
        self.command("POST", "/window", {"handle": handle})

    def url(self):
        return self.command("GET", "/url")

    def find_element(self, selector):
        return self.command("POST", "/element", {"using": "css selector", "value": selector})[ELEMENT_KEY]

    def find_elements(self, selector):
        found = self.command("POST", "/elements", {"using": "css selector", "value": selector})
        return [element[ELEMENT_KEY] for element in found]

    def click(self, element):
        self.command("POST", f"/element/{element}/click", {})

    def element_text(self, element):
        return self.command("GET", f"/element/{element}/text")

    def send_keys(self, element, text):
        self.command("POST", f"/element/{element}/value", {"text": text})

    def screenshot(self, path):
        import base64
        with open(path, "wb") as out:
            out.write(base64.b64decode(self.command("GET", "/screenshot")))

    # Ending -----------------------------------------------------------------------------------------

    def close(self):
        if self.session:
            try:
                self._request("DELETE", f"/session/{self.session}", timeout=10)
            except (OSError, WebDriverError):
                pass
            self.session = None
        # The driver and the program it started share a process group of their own: end them together.
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(self.process.pid, sig)
            except ProcessLookupError:
                break
            try:
                self.process.wait(timeout=10)
                break
            except subprocess.TimeoutExpired:
                continue

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
