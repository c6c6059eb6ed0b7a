#!/usr/bin/python3
"""The whole road through the real program as a native client of a headless sway: a native GTK window
holds a selection; a sway binding that runs `wordlark --toggle` brings up the popup with the text,
floating over the window rather than tiled beside it; "Fix Grammar" is answered by a server on
127.0.0.1, and Paste puts the answer in place of the selection through the virtual keyboard; the
clipboard holds what it held before."""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, verdict  # noqa: E402
from completion_server import ANSWER, CompletionServer  # noqa: E402
from popup_window import BINARY, REVEALED  # noqa: E402
from waiting import WAIT, poll, wait_until  # noqa: E402
from wayland_desk import Held, end, probe, start_client  # noqa: E402
from webdriver import Driver, on_bus, program_environment  # noqa: E402

SELECTED = "Their going to the libary tomorow."
BEFORE = "What the clipboard held before."
IDENTIFIER = "app.wordlark.Wordlark"
RESULT_TEXT = """
const field = document.querySelector('[placeholder="AI result will appear here..."]');
return field ? [...field.querySelectorAll('.cm-line')].map((line) => line.textContent).join('\\n') : null;
"""


def swaymsg(*args):
    done = subprocess.run(["swaymsg", "-r", *args], capture_output=True, text=True, timeout=WAIT)
    return json.loads(done.stdout) if done.stdout.strip() else None


def windows():
    """sway's windows (tiled or floating) by app id: their rectangles."""
    found = {}

    def walk(node):
        if node.get("app_id"):
            found[node["app_id"]] = node["rect"]
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            walk(child)

    walk(swaymsg("-t", "get_tree"))
    return found


def main():
    server = CompletionServer()
    env, home = program_environment()
    env.update(NO_AT_BRIDGE="1", WORDLARK_OPENAI_API_BASE=f"http://127.0.0.1:{server.server_address[1]}",
               WORDLARK_DEFAULT_OPENAI_KEY="test-key")
    keyboard = Held("keyboard")
    writer = owner = None
    try:
        writer = start_client(env, SELECTED)
        check("the window holds PRIMARY", poll(lambda: probe("read", "primary").get("text") == SELECTED), True)
        owner = Held("own", "clipboard", BEFORE)
        check("the clipboard holds a text of its own", owner.first, {"owned": True})
        whole = wait_until(lambda: windows().get("writer"), "the window in sway's tree")

        with Driver(BINARY, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            wait_until(lambda: on_bus(IDENTIFIER), "the running program owns its name")
            swaymsg("bindsym", "Ctrl+Shift+space", "exec", BINARY, "--toggle")
            probe("keys", "Control", "Shift", "space")
            driver.wait_for(REVEALED)
            body = driver.wait_for("return document.body.innerText.includes(arguments[0]) && "
                                   "document.body.innerText", SELECTED)
            check("the popup shows the selected text", SELECTED in body, True)
            check("the popup is no window of sway's tree: nothing was tiled", set(windows()), {"writer"})
            check("the window keeps its whole tile", windows().get("writer"), whole)

            driver.click(driver.find_element('button[data-action-id="fix-grammar"]'))
            check("the result view shows the server's answer", driver.wait_for(RESULT_TEXT), ANSWER)
            paste = [b for b in driver.find_elements("button") if "Paste" in driver.element_text(b)]
            check("the result view offers Paste", len(paste), 1)
            if paste:
                driver.click(paste[0])
                check("the paste replaced the selected text",
                      poll(lambda: writer.texts[-1:] == [ANSWER]), True)
            check("the clipboard holds its text again",
                  poll(lambda: probe("read", "clipboard").get("text") == BEFORE), True)
            completions = [r for r in server.wait_for_requests(1) if r["path"] == "/v1/chat/completions"]
            check("one chat completion reached the server", len(completions), 1)
    finally:
        if writer is not None:
            end(writer)
        if owner is not None:
            owner.close()
        keyboard.close()
        server.shutdown()
        shutil.rmtree(home, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
