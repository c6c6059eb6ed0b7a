#!/usr/bin/python3
"""The whole road through the real program: a client window holds a selection, the hotkey (a real key
press) brings up the floating popup with the text and its actions, a click on "Fix Grammar" sends the
request to an OpenAI-compatible server on 127.0.0.1 and the popup shows its answer."""
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from completion_server import ANSWER, CompletionServer  # noqa: E402
from popup_window import BINARY, BUILD, press_hotkey_until_revealed, start_client, wait_until  # noqa: E402
from screen_frames import save_shown_window  # noqa: E402
from webdriver import RESULT_TEXT, Driver, program_environment  # noqa: E402

ARTEFACTS = os.path.join(BUILD, "test-artefacts")
SELECTED = "Their going to the libary tomorow."


def primary_selection():
    return subprocess.run(["xclip", "-o", "-selection", "primary"], capture_output=True, text=True,
                          timeout=10).stdout




def main():
    server = CompletionServer()
    port = server.server_address[1]
    env, home = program_environment()
    env.update(NO_AT_BRIDGE="1", WORDLARK_OPENAI_API_BASE=f"http://127.0.0.1:{port}",
               WORDLARK_DEFAULT_OPENAI_KEY="test-key")
    client = None
    try:
        client, client_xid = start_client(env, SELECTED)
        with Driver(BINARY, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            press_hotkey_until_revealed(driver, client_xid)

            # The popup shows the captured text and the grid of actions.
            body = driver.wait_for("return document.body.innerText.includes(arguments[0]) && "
                                   "document.body.innerText", SELECTED)
            check("the popup shows the selected text", SELECTED in body, True)
            labels = set(driver.execute_script(
                "return [...document.querySelectorAll('button[data-action-id] > span.truncate')]"
                ".map((label) => label.textContent)"))
            check("the grid holds the Fix Grammar and Rewrite cards", {"Fix Grammar", "Rewrite"} & labels,
                  {"Fix Grammar", "Rewrite"})

            driver.click(driver.find_element('button[data-action-id="fix-grammar"]'))
            shown = driver.wait_for(RESULT_TEXT)
            check("the result view shows the server's answer", shown, ANSWER)
            os.makedirs(ARTEFACTS, exist_ok=True)
            save_shown_window("^Wordlark$", os.path.join(ARTEFACTS, "popup_e2e.png"))

            # Selecting in the result box leaves the text selected in the client; Paste then replaces it.
            # A user selects in a window that has the focus: the editor takes no selection made before it.
            driver.wait_for("return document.hasFocus()")
            driver.execute_script(
                "const field = document.querySelector('[placeholder=\"AI result will appear here...\"]');"
                "field.focus(); const text = field.querySelector('.cm-line').firstChild;"
                "const range = document.createRange(); range.setStart(text, 0); range.setEnd(text, 5);"
                "getSelection().removeAllRanges(); getSelection().addRange(range);")
            check("the result box holds a selection",
                  driver.execute_script("return getSelection().toString()"), ANSWER[:5])
            held = []
            for _ in range(10):  # room for the web view to claim PRIMARY, if it were to
                held.append(primary_selection())
                time.sleep(0.1)
            check("the client keeps PRIMARY while the popup is up", set(held), {SELECTED})
            paste = [b for b in driver.find_elements("button") if "Paste" in driver.element_text(b)]
            check("the result view offers Paste", len(paste), 1)
            if paste:
                driver.click(paste[0])
                wait_until(lambda: ANSWER in "".join(client.texts), "the paste to reach the client")
                check("the paste replaced the selected text", client.texts[-1], ANSWER)

            requests = server.wait_for_requests(1)
            completions = [r for r in requests if r["path"] == "/v1/chat/completions"]
            check("one chat completion reached the server", len(completions), 1)
            if completions:
                sent = completions[0]
                headers = {k.lower(): v for k, v in sent["headers"].items()}
                check("the request carries the key", headers.get("authorization"), "Bearer test-key")
                request = json.loads(sent["body"])
                check("the request names the model of a fresh store", request.get("model"), "gpt-4o")
                messages = request.get("messages", [])
                check("a system and a user message", [m.get("role") for m in messages], ["system", "user"])
                user = messages[-1].get("content", "") if messages else ""
                check("the user message is the Fix Grammar prompt with the text in place",
                      user.startswith("Fix grammar, spelling, and punctuation errors")
                      and user.endswith("\n\n" + SELECTED) and "{{text}}" not in user, True)
    finally:
        if client is not None:
            client.kill()
            client.wait()
        server.shutdown()
        shutil.rmtree(home, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
