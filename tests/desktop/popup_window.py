"""The floating popup of the real program as the desktop tests see it from outside: the client window
that holds the selection, the hotkey that brings the popup up, and the popup's place and size on screen
read back from the X server. Every wait is bounded."""
import contextlib
import json
import os
import shutil
import subprocess
import threading
import time

from waiting import wait_until
from webdriver import Driver, program_environment

BUILD = os.path.abspath(os.environ.get("WORDLARK_BUILD", "build"))
BINARY = os.path.join(BUILD, "wordlark")
CLIENT = os.path.join(BUILD, "tests", "desktop", "select_client")
HOTKEY = "ctrl+shift+space"
REVEALED = "return document.getElementById('root').classList.contains('floating-ready')"


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, timeout=10, capture_output=True,
                          text=True).stdout


def active_window():
    out = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True, timeout=10).stdout
    return int(out) if out.strip().isdigit() else None


def start_client(env, text, wm_class="Writer"):
    """A window whose text field holds `text`, selected: it owns PRIMARY and has the focus. Its field's
    texts, as it reports them, collect in client.texts."""
    client = subprocess.Popen([CLIENT, "--class", wm_class, "--primary", text], stdout=subprocess.PIPE,
                              text=True, env=env)
    xid = json.loads(client.stdout.readline())["ready"]
    client.texts = []

    def collect():
        for report in client.stdout:
            text = json.loads(report).get("text")
            if text is not None:
                client.texts.append(text)

    threading.Thread(target=collect, daemon=True).start()
    wait_until(lambda: active_window() == xid, "the client window has the focus")
    return client, xid


@contextlib.contextmanager
def program_over_selection(text):
    """The real program under WebDriver, its page loaded, while a client window holds `text` selected:
    gives the driver, the program's environment and the client's window; ends all three after."""
    env, home = program_environment()
    env["NO_AT_BRIDGE"] = "1"
    client = None
    try:
        client, client_xid = start_client(env, text)
        with Driver(BINARY, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            yield driver, env, client_xid
    finally:
        if client is not None:
            client.kill()
            client.wait()
        shutil.rmtree(home, ignore_errors=True)


def popup_window():
    """The mapped floating window's id, or None."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Wordlark$"], capture_output=True,
                         text=True, timeout=10).stdout.split()
    return int(out[0]) if out else None


def press_hotkey_until_revealed(driver, client_xid, tries=10):
    """The first presses may come before the program has grabbed the hotkey (the last step of its
    start-up); a press is repeated only while the popup stays hidden, as a second one would hide it.
    Each press comes over the client window, or over no window at all when `client_xid` is None."""
    for _ in range(tries):
        if client_xid is not None:
            xdotool("windowactivate", "--sync", client_xid)
        xdotool("key", HOTKEY)
        try:
            # The page takes the text before the window is mapped, so once mapped, the reveal is new.
            window = wait_until(popup_window, "the popup is mapped", timeout=3)
            driver.wait_for(REVEALED, timeout=3)
            return window
        except TimeoutError:
            continue
    raise TimeoutError("the hotkey never revealed the popup")


def geometry(window):
    """(x, y, width, height) of a window on the screen, from xwininfo."""
    out = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True, check=True,
                         timeout=10).stdout
    values = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
            int(values["Height"]))


def drag(start, by, steps=4):
    """Presses the left button at `start`, moves by `by` in a few steps and lets go."""
    xdotool("mousemove", *start)
    xdotool("mousedown", 1)
    for step in range(1, steps + 1):
        time.sleep(0.15)  # each step a motion event of its own, as a hand would make them
        xdotool("mousemove", start[0] + by[0] * step // steps, start[1] + by[1] * step // steps)
    time.sleep(0.15)
    xdotool("mouseup", 1)
