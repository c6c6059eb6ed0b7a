#!/usr/bin/python3
"""A provider's reply that comes after the user has moved on belongs to the text it was asked about: text A
is captured and an action on it started; while the provider holds its answer, text B is captured in another
window; A's answer then arrives and changes nothing. The popup still offers B's actions, B's own action
shows B's result, the history holds B's entry alone, and Paste writes B's result into B's window."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from completion_server import CompletionServer  # noqa: E402
from popup_window import BINARY, popup_window, press_hotkey_until_revealed, start_client, wait_until  # noqa: E402
from waiting import poll  # noqa: E402
from webdriver import CALL, ELEMENT_KEY, RESULT_TEXT, Driver, program_environment  # noqa: E402

TEXT_A = "The first text, selected in Writer."
TEXT_B = "The second text, selected in Notes."
FIX_GRAMMAR = 'button[data-action-id="fix-grammar"]'


def answer(user_message):
    return "Fixed: " + user_message.rsplit("\n\n", 1)[-1]


def main():
    server = CompletionServer(answer)
    env, home = program_environment()
    env.update(NO_AT_BRIDGE="1", WORDLARK_OPENAI_API_BASE=f"http://127.0.0.1:{server.server_address[1]}",
               WORDLARK_DEFAULT_OPENAI_KEY="test-key")
    clients = []
    try:
        writer, writer_xid = start_client(env, TEXT_A, wm_class="Writer")
        clients.append(writer)
        with Driver(BINARY, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            press_hotkey_until_revealed(driver, writer_xid)
            driver.wait_for("return document.body.innerText.includes(arguments[0])", TEXT_A)
            server.held.clear()
            driver.click(driver.find_element(FIX_GRAMMAR))
            server.wait_for_requests(1)

            notes, notes_xid = start_client(env, TEXT_B, wm_class="Notes")
            clients.append(notes)
            wait_until(lambda: popup_window() is None, "the popup hides as Notes takes the focus")
            press_hotkey_until_revealed(driver, notes_xid)
            driver.wait_for("return document.body.innerText.includes(arguments[0])", TEXT_B)
            server.held.set()
            check("the provider answers the action on A", server.wait_for_answers(1), True)

            driver.click(driver.wait_for(f"return document.querySelector('{FIX_GRAMMAR}')")[ELEMENT_KEY])
            check("B's action shows B's result, never A's", driver.wait_for(RESULT_TEXT), answer(TEXT_B))
            # The page records the entry once the result has been drawn.
            history = poll(lambda: driver.execute_async_script(CALL, "get_history", {})["ok"])
            check("the history holds B's entry alone", [(h["inputText"], h["outputText"]) for h in history],
                  [(TEXT_B, answer(TEXT_B))])
            paste = [b for b in driver.find_elements("button") if "Paste" in driver.element_text(b)]
            driver.click(paste[0])
            wait_until(lambda: answer(TEXT_B) in notes.texts, "the paste to reach Notes")
            check("Paste writes B's result into Notes", notes.texts[-1], answer(TEXT_B))
            check("Writer gets nothing", [t for t in writer.texts if t != TEXT_A], [])
    finally:
        server.held.set()
        for client in clients:
            client.kill()
            client.wait()
        server.shutdown()
        shutil.rmtree(home, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
