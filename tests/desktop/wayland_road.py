"""The whole road through the real program as a native Wayland client, shared by the sway and KWin
tests: a native GTK window holds a selection and the clipboard a text of its own; the hotkey (pressed by
the caller's way) brings up the popup with the text; "Fix Grammar" is answered by a server on 127.0.0.1;
Paste puts the answer in place of the selection."""
import shutil

from checks import check
from completion_server import ANSWER, CompletionServer
from popup_window import BINARY, REVEALED
from waiting import poll, wait_until
from wayland_desk import Held, end, probe, start_client
from webdriver import CALL, RESULT_TEXT, Driver, on_bus, program_environment

SELECTED = "Their going to the libary tomorow."
BEFORE = "What the clipboard held before."
IDENTIFIER = "app.wordlark.Wordlark"


def travel(press_hotkey, road, while_shown=lambda: None, keyboard=False):
    """`press_hotkey(driver)` returns once the popup is revealed; `while_shown()` checks more then.
    `road` is the hotkey road the settings window names. `keyboard` holds a keyboard for a seat that has
    none (headless sway)."""
    server = CompletionServer()
    env, home = program_environment()
    env.update(NO_AT_BRIDGE="1", WORDLARK_OPENAI_API_BASE=f"http://127.0.0.1:{server.server_address[1]}",
               WORDLARK_DEFAULT_OPENAI_KEY="test-key")
    held = Held("keyboard") if keyboard else None
    writer = owner = None
    try:
        writer = start_client(env, SELECTED)
        check("the window is the front-most", poll(lambda: probe("front").get("app_id") == "writer"), True)
        check("the window holds PRIMARY", poll(lambda: probe("read", "primary").get("text") == SELECTED), True)
        owner = Held("own", "clipboard", BEFORE)
        check("the clipboard holds a text of its own", owner.first, {"owned": True})

        with Driver(BINARY, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            wait_until(lambda: on_bus(IDENTIFIER), "the running program owns its name")
            press_hotkey(driver)
            body = driver.wait_for("return document.body.innerText.includes(arguments[0]) && "
                                   "document.body.innerText", SELECTED)
            check("the popup shows the selected text", SELECTED in body, True)
            check("the capture, from PRIMARY, left the clipboard as it was",
                  probe("read", "clipboard").get("text"), BEFORE)
            while_shown()

            driver.click(driver.find_element('button[data-action-id="fix-grammar"]'))
            check("the result view shows the server's answer", driver.wait_for(RESULT_TEXT), ANSWER)
            paste = [b for b in driver.find_elements("button") if "Paste" in driver.element_text(b)]
            check("the result view offers Paste", len(paste), 1)
            if paste:
                driver.click(paste[0])
                check("the paste replaced the selected text", poll(lambda: writer.texts[-1:] == [ANSWER]), True)
            check("the clipboard holds the pasted text, as on X11",
                  probe("read", "clipboard").get("text"), ANSWER)
            completions = [r for r in server.wait_for_requests(1) if r["path"] == "/v1/chat/completions"]
            check("one chat completion reached the server", len(completions), 1)

            floating = driver.window_handles()[0]
            driver.execute_async_script(CALL, "open_settings", {})
            settings = wait_until(lambda: [h for h in driver.window_handles() if h != floating], "the settings page")
            driver.switch_to_window(settings[0])
            # The window shows the key grab's words until the program's answer is in.
            shown = "return document.querySelector('[data-hotkey-road]')?.dataset.hotkeyRoad"
            check("the settings window names the hotkey road in force",
                  poll(lambda: driver.execute_script(shown) == road), True)
    finally:
        if writer is not None:
            end(writer)
        if owner is not None:
            owner.close()
        if held is not None:
            held.close()
        server.shutdown()
        shutil.rmtree(home, ignore_errors=True)


def revealed(driver, timeout):
    """Whether the popup is revealed within `timeout` seconds."""
    try:
        driver.wait_for(REVEALED, timeout=timeout)
        return True
    except TimeoutError:
        return False
