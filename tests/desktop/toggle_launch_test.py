#!/usr/bin/python3
"""`wordlark --toggle` started while the program runs is the hotkey press in the running instance, as a
desktop's own shortcut would start it: the popup comes up with the selected text, a second one hides it.
Started first, `wordlark --toggle` starts the program."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from popup_window import BINARY, REVEALED, popup_window, program_over_selection, xdotool  # noqa: E402
from waiting import WAIT, poll, wait_until  # noqa: E402
from webdriver import on_bus, program_environment  # noqa: E402

SELECTED = "Words picked by a shortcut of the desktop."
IDENTIFIER = "app.wordlark.Wordlark"


def toggle(env):
    return subprocess.run([BINARY, "--toggle"], env=env, capture_output=True, text=True, timeout=WAIT)


def main():
    with program_over_selection(SELECTED) as (driver, env, client_xid):
        wait_until(lambda: on_bus(IDENTIFIER), "the running program owns its name")
        xdotool("windowactivate", "--sync", client_xid)
        launch = toggle(env)
        check("the toggle launch ends at once", launch.returncode, 0)
        wait_until(popup_window, "the popup is mapped")
        driver.wait_for(REVEALED)
        body = driver.wait_for("return document.body.innerText.includes(arguments[0]) && "
                               "document.body.innerText", SELECTED)
        check("the popup shows the selected text", SELECTED in body, True)
        handles = driver.window_handles()
        check("no settings window came up", len(handles), 1)

        toggle(env)
        check("a second toggle hides the popup", poll(lambda: popup_window() is None), True)

    env, home = program_environment()
    env["NO_AT_BRIDGE"] = "1"
    first = subprocess.Popen([BINARY, "--toggle"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        check("a first toggle launch starts the program", bool(poll(lambda: on_bus(IDENTIFIER))), True)
        check("and keeps running", first.poll(), None)
    finally:
        first.terminate()
        first.wait(timeout=WAIT)
        shutil.rmtree(home, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
