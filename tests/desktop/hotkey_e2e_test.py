#!/usr/bin/python3
"""A hotkey recorded in the real settings window works, and one that cannot be registered never takes it
away: Ctrl+Shift+1 pressed into the recorder and saved opens the popup; "Shift+NoSuchKey" saved through
save_settings leaves Ctrl+Shift+1 working and says so in the log; at the next start the stored text that
fails gives way to the default hotkey."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from desk_support import IDENTIFIER, settings_path, stored_settings, wait_until  # noqa: E402
from popup_window import BINARY, start_client  # noqa: E402
from settings_e2e_test import BUTTON  # noqa: E402
from waiting import WAIT  # noqa: E402
from webdriver import CALL, ELEMENT_KEY, Driver, program_environment, start_keyring  # noqa: E402

SELECTED = "Some selected words."


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, check=True, timeout=10).stdout


def window_named(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True,
                           text=True, timeout=10).stdout.split()
    return int(found[0]) if found else None


def activate(xid):
    xdotool("windowactivate", "--sync", str(xid))
    wait_until(lambda: xdotool("getactivewindow").strip() == str(xid), "window %d has the focus" % xid)


# Counts the floating page's "show-floating" events: each one is a hotkey flow that reached the window.
COUNT_SHOWS = """
const done = arguments[arguments.length - 1];
window.__shows = 0;
window.__WORDLARK__.listen("show-floating", () => { window.__shows += 1; }).then(() => done(true));
"""


def stored_hotkey(env):
    return (stored_settings(settings_path(env)) or {}).get("hotkey")


def log_lines(env, prefix):
    try:
        with open(os.path.join(env["XDG_STATE_HOME"], IDENTIFIER, "wordlark.log"), encoding="utf-8") as f:
            return [line.split("] ", 1)[-1].rstrip("\n") for line in f if prefix in line]
    except OSError:
        return []


def press_until_shown(driver, client_xid, keys, shows):
    """Presses `keys` over the client window until the floating page has seen `shows` show-floating events.
    A press is repeated only while the popup stays hidden (the program grabs its hotkey as the last step
    of its start-up, so the first presses may come too early), and only then, as another would hide it."""
    for _ in range(10):
        activate(client_xid)
        xdotool("key", keys)
        try:
            return driver.wait_for("return window.__shows >= arguments[0] && window.__shows", shows, timeout=3)
        except TimeoutError:
            continue
    raise TimeoutError(f"{keys} never showed the popup")


def record_and_save(driver, floating):
    """Opens the settings window, records Ctrl+Shift+1 with real key presses and saves."""
    driver.execute_async_script(CALL, "open_settings", {})
    handles = wait_until(lambda: [h for h in driver.window_handles() if h != floating], "the settings page")
    driver.switch_to_window(handles[0])
    driver.wait_for("return document.readyState === 'complete' && location.hash === '#settings'")
    box = driver.wait_for("return document.querySelector('[role=button][tabindex=\"0\"]')")[ELEMENT_KEY]
    driver.click(box)
    driver.wait_for("return document.activeElement?.textContent.includes('Press your desired key combination')")
    activate(wait_until(lambda: window_named("^Wordlark Settings$"), "the settings window"))
    xdotool("key", "ctrl+shift+1")
    shown = driver.wait_for("return !arguments[0].textContent.includes('Press your') && arguments[0].textContent",
                            {ELEMENT_KEY: box})
    check("the recorder shows the key pressed, not the character it types", shown, "⌘/Ctrl + ⇧ + 1")
    save = driver.wait_for(BUTTON, "Save Settings")[ELEMENT_KEY]
    driver.execute_script("arguments[0].scrollIntoView({ block: 'center' })", {ELEMENT_KEY: save})
    driver.click(save)
    driver.wait_for(BUTTON, "✓ Saved!")


def main():
    env, home = program_environment()
    env["NO_AT_BRIDGE"] = "1"
    # Save hands the API keys to the Secret Service; without an unlocked one it would wait for a password.
    keyring = start_keyring(env, home)
    client = None
    try:
        client, client_xid = start_client(env, SELECTED)
        with Driver(BINARY, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            floating = driver.window_handles()[0]
            record_and_save(driver, floating)
            check("the recorded text is stored", stored_hotkey(env), "CommandOrControl+Shift+1")

            driver.switch_to_window(floating)
            driver.execute_async_script(COUNT_SHOWS)
            check("Ctrl+Shift+1 opens the popup", press_until_shown(driver, client_xid, "ctrl+shift+1", 1), 1)
            driver.execute_async_script(CALL, "hide_floating", {})

            reply = driver.execute_async_script(CALL, "save_settings", {"settings": {"hotkey": "Shift+NoSuchKey"}})
            check("save_settings answers success for a text that cannot be registered", reply,
                  {"ok": {"success": True}})
            check("the text stays stored", stored_hotkey(env), "Shift+NoSuchKey")
            check("the log says which text failed and why, in one line",
                  log_lines(env, "register_hotkey:"),
                  ['register_hotkey: cannot register "Shift+NoSuchKey" (unknown key "NoSuchKey"), '
                   'the previous hotkey stays'])
            check("Ctrl+Shift+1 still opens the popup", press_until_shown(driver, client_xid, "ctrl+shift+1", 2),
                  2)

        # The next start tries the stored text, which fails; the default hotkey stands in for it.
        with Driver(BINARY, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            driver.execute_async_script(COUNT_SHOWS)
            check("at the next start the default hotkey opens the popup",
                  press_until_shown(driver, client_xid, "ctrl+shift+space", 1), 1)
            check("the stored text is left as it was", stored_hotkey(env), "Shift+NoSuchKey")
            check("the start-up logs the stand-in once", log_lines(env, "setup_app:"),
                  ['setup_app: cannot register "Shift+NoSuchKey" (unknown key "NoSuchKey"), '
                   'CmdOrCtrl+Shift+Space stands in for it'])
    finally:
        if client is not None:
            client.kill()
            client.wait()
        keyring.terminate()
        keyring.wait(timeout=WAIT)
        shutil.rmtree(home, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
