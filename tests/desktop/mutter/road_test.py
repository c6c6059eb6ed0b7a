#!/usr/bin/python3
"""The whole road through the real program under a headless mutter with its desktop portal pinned to the
GNOME backend, where nothing reads a selection from outside and no window list is offered: GNOME's custom
shortcut runs `wordlark --toggle` while a native GTK window holds a selection; the popup, once it has the
focus, reads PRIMARY, or, where the window keeps its selection to itself, gives the focus back for the
copy key (through RemoteDesktop, its consent answered from the keyboard) and reads the clipboard; "Fix
Grammar" is answered by a server on 127.0.0.1, and Paste puts the answer in place of the selection, in the
window the focus went back to. The consent is asked once a run, at the first key."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, verdict  # noqa: E402
from completion_server import CompletionServer  # noqa: E402
from mutter_keys import Keyboard, answer_consent  # noqa: E402
from popup_window import BINARY, REVEALED  # noqa: E402
from waiting import WAIT, poll, wait_until  # noqa: E402
from wayland_desk import end, start_client  # noqa: E402
from wayland_road import IDENTIFIER, SELECTED, answer_and_paste  # noqa: E402
from webdriver import Driver, on_bus, program_environment  # noqa: E402

FOCUSED_BEFORE = "(the window focused before the popup)"
COPY_KEY = {"key": "c", "ctrl": True, "shift": False}
ROADS = [  # how the window holds its selection, what the popup read it from
    ("primary", "PRIMARY"),
    ("copy", "clipboard"),
]


def debug_log(env):
    with open(os.path.join(env["XDG_STATE_HOME"], IDENTIFIER, "wordlark.log"), encoding="utf-8") as log:
        return log.read()


def travel(keyboard, holds, read_from):
    server = CompletionServer()
    env, home = program_environment()
    env.update(NO_AT_BRIDGE="1", WORDLARK_OPENAI_API_BASE=f"http://127.0.0.1:{server.server_address[1]}",
               WORDLARK_DEFAULT_OPENAI_KEY="test-key")
    writer = None

    def allow():
        check(f"the consent dialog takes the focus ({holds})",
              answer_consent(writer, keyboard, ("Return",), ("Alt", "s")), True)

    try:
        writer = start_client(env, SELECTED, holds=holds)
        check(f"the window has the focus ({holds})", poll(lambda: writer.focus[-1:] == [True]), True)
        with Driver(BINARY, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            wait_until(lambda: on_bus(IDENTIFIER), "the running program owns its name")
            toggle = subprocess.Popen([BINARY, "--toggle"], env=env)
            if holds == "copy":
                allow()
            check(f"the toggle launch hands over and ends ({holds})", toggle.wait(timeout=WAIT), 0)
            driver.wait_for(REVEALED)
            body = driver.wait_for("return document.body.innerText.includes(arguments[0]) && "
                                   "document.body.innerText", SELECTED)
            check(f"the popup shows the selected text ({holds})", SELECTED in body, True)
            check(f"a copy key went to the window only where it keeps its selection ({holds})",
                  COPY_KEY in writer.keys, holds == "copy")
            answer_and_paste(driver, writer, server, allow if holds == "primary" else lambda: None)
        log = debug_log(env)
        check("the log names the window the road went back to", f"frontmost_app='{FOCUSED_BEFORE}'" in log, True)
        check(f"and that the popup read the {read_from}",
              f"focus road: {read_from} len={len(SELECTED)}" in log, True)
    finally:
        if writer is not None:
            end(writer)
        server.shutdown()
        shutil.rmtree(home, ignore_errors=True)


def main():
    keyboard = Keyboard()
    for holds, read_from in ROADS:
        travel(keyboard, holds, read_from)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
