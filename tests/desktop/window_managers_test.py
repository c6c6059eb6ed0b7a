#!/usr/bin/python3
"""The real program under the window managers people use, as Debian ships them, each on a display of its
own that serves every row: with no window active the hotkey opens the popup with its text box; the text
selected in the only window on screen is captured (xfwm4 keeps no stacking list then); the popup opens at
its own size beside the pointer and leaves the user's window as it was (i3 floats it instead of tiling
it); every key typed into the popup after it appears reaches the page, at every opening; Paste lands in
the window the text came from."""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from popup_window import (BINARY, active_window, geometry, popup_window,  # noqa: E402
                          press_hotkey_until_revealed, start_client, wait_until, xdotool)
from webdriver import CALL, Driver, program_environment  # noqa: E402

TEXT = "Selected in the only window."
POINTER = (200, 150)
OPENINGS = 4
# (name, the command that starts it on a display of its own; None: the display this test runs on)
WINDOW_MANAGERS = [
    ("openbox", None),
    ("i3", ["i3"]),
    ("xfwm4", ["xfwm4"]),
    ("metacity", ["metacity"]),
]

RECORD_KEYS = """
window.__keys = [];
if (!window.__recording) {
  window.__recording = true;
  window.addEventListener("keydown", (e) => window.__keys.push(e.key), true);
}
"""


def wait_for_window_manager(name):
    wait_until(lambda: "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                     capture_output=True, text=True).stdout, name + " runs")


@contextlib.contextmanager
def display_with(command, home):
    """A new Xvfb display running the window manager; DISPLAY points there meanwhile."""
    if command is None:
        wait_for_window_manager("the window manager")
        yield
        return
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1440x900x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as numbers:
        number = numbers.readline().strip()
    outer = os.environ["DISPLAY"]
    os.environ["DISPLAY"] = ":" + number
    # i3 reads the configuration it ships as the user's own, which spares the first-start wizard.
    config = os.path.join(home, "wm-config")
    os.makedirs(os.path.join(config, "i3"))
    shutil.copy("/etc/i3/config", os.path.join(config, "i3", "config"))
    wm = subprocess.Popen(command, env=dict(os.environ, XDG_CONFIG_HOME=config), stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    try:
        wait_for_window_manager(command[0])
        yield
    finally:
        wm.terminate()
        wm.wait()
        xvfb.terminate()
        xvfb.wait()
        os.environ["DISPLAY"] = outer


def hide(driver):
    driver.execute_async_script(CALL, "hide_floating", {})
    wait_until(lambda: popup_window() is None, "the popup hides")


def rows(wm, driver, env):
    view = "return document.querySelector('[data-view]').getAttribute('data-view')"
    press_hotkey_until_revealed(driver, None)
    check(f"{wm}: with no window active the popup opens with its text box", driver.execute_script(view), "empty")
    hide(driver)

    client, client_xid = start_client(env, TEXT)
    try:
        xdotool("mousemove", *POINTER)
        before = geometry(client_xid)
        popup = press_hotkey_until_revealed(driver, client_xid)
        shown = driver.wait_for("return document.body.innerText.includes(arguments[0])", TEXT, timeout=5)
        check(f"{wm}: the popup shows the text selected in the only window", shown, True)
        x, y, width, height = geometry(popup)
        check(f"{wm}: the popup opens at its own size", (width, height), (360, 420))
        # A frame the window manager draws around it may put the content a little further in.
        check(f"{wm}: the popup opens beside the pointer",
              (0 <= x - POINTER[0] - 10 <= 24, 0 <= y - POINTER[1] - 10 <= 24), (True, True))
        check(f"{wm}: the user's window keeps its place and size", geometry(client_xid), before)

        for opening in range(OPENINGS):
            if opening:
                xdotool("key", "Escape")
                wait_until(lambda: popup_window() is None, "Escape hides the popup")
                popup = press_hotkey_until_revealed(driver, client_xid)
            wait_until(lambda: active_window() == popup, "the popup is the active window")
            driver.execute_script(RECORD_KEYS)
            xdotool("type", "--delay", "50", "xyz")
            try:
                keys = driver.wait_for("return window.__keys.length >= 3 && window.__keys.join('')", timeout=5)
            except TimeoutError:
                keys = "".join(driver.execute_script("return window.__keys"))
            check(f"{wm}: every key typed at opening {opening + 1} reaches the page", keys, "xyz")

        driver.execute_async_script(CALL, "paste_text", {"text": "Pasted back."})
        wait_until(lambda: "Pasted back." in client.texts, "the paste to reach the window", timeout=10)
        check(f"{wm}: Paste lands in the window the text came from", client.texts[-1], "Pasted back.")
    finally:
        client.kill()
        client.wait()


def main():
    for wm, command in WINDOW_MANAGERS:
        print(wm, flush=True)
        home = tempfile.mkdtemp(prefix="wordlark-wm-")
        try:
            with display_with(command, home):
                env, program_home = program_environment()
                env["NO_AT_BRIDGE"] = "1"
                try:
                    with Driver(BINARY, env=env) as driver:
                        driver.wait_for("return document.readyState === 'complete'")
                        rows(wm, driver, env)
                except Exception as error:  # one window manager's failure leaves the others their rows
                    check(f"{wm}: the rows run to their end", repr(error), None)
                finally:
                    shutil.rmtree(program_home, ignore_errors=True)
        finally:
            shutil.rmtree(home, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
