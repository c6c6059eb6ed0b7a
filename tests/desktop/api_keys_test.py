#!/usr/bin/python3
"""An API key typed into the real settings window and saved reaches the keyring, not the settings file,
and the next AI action sends it to the provider (a loopback server)."""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gi.repository import Gio, GLib  # noqa: E402

from desk_support import IDENTIFIER, call  # noqa: E402
from checks import check, verdict  # noqa: E402
from popup_e2e_test import ANSWER, CompletionServer  # noqa: E402
from popup_window import wait_until  # noqa: E402
from settings_e2e_test import CALL, button, click, start_keyring, tray_item  # noqa: E402
from webdriver import ELEMENT_KEY, Driver, program_environment  # noqa: E402

BUILD = os.path.abspath(os.environ.get("WORDLARK_BUILD", "build"))
BINARY = os.path.join(BUILD, "wordlark")
KEY = "sk-typed-into-the-window"

def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    server = CompletionServer()
    env, home = program_environment()
    env.update(NO_AT_BRIDGE="1", WORDLARK_OPENAI_API_BASE=f"http://127.0.0.1:{server.server_address[1]}")
    env.pop("WORDLARK_DEFAULT_OPENAI_KEY", None)
    keyring = start_keyring(env, home)
    wait_until(lambda: call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "NameHasOwner", GLib.Variant("(s)", ("org.freedesktop.secrets",)), "(b)")[0],
               "the keyring on the bus")
    settings_file = os.path.join(env["XDG_CONFIG_HOME"], IDENTIFIER, "wordlark-settings.json")
    request = {"prompt": "Fix: {{text}}", "text": "abc", "provider": "openai"}
    try:
        with Driver(BINARY, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            floating = driver.window_handles()
            reply = driver.execute_async_script(CALL, "run_ai_action", {"request": request})
            check("without a key the AI action sends the user to the settings",
                  reply.get("ok", {}).get("error"), "No API key configured for openai. Please add it in Settings.")

            item = wait_until(lambda: tray_item(bus), "the program's tray item on the bus")
            call(bus, item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate",
                 GLib.Variant("(ii)", (0, 0)), None)
            handles = wait_until(lambda: [h for h in driver.window_handles() if h not in floating],
                                 "Activate opens the settings window")
            driver.switch_to_window(handles[0])
            driver.wait_for("return document.readyState === 'complete' && location.hash")
            driver.wait_for("return document.body.innerText.includes('API Keys')")

            field = driver.find_element('input[placeholder="sk-..."]')
            check("the key field hides what is typed",
                  driver.execute_script("return arguments[0].type", {ELEMENT_KEY: field}), "password")
            driver.execute_script("arguments[0].scrollIntoView({ block: 'center' })", {ELEMENT_KEY: field})
            driver.send_keys(field, KEY)
            click(driver, button(driver, "Save Settings"))
            driver.wait_for("return document.body.innerText.includes('✓ Saved!')")

            reply = driver.execute_async_script(CALL, "run_ai_action", {"request": request})
            check("the AI action answers", reply.get("ok"), {"result": ANSWER, "error": None})
            sent = server.wait_for_requests(1)
            check("the request carries the typed key",
                  sent and {k.lower(): v for k, v in sent[0]["headers"].items()}.get("authorization"),
                  "Bearer " + KEY)
            with open(settings_file, encoding="utf-8") as f:
                text = f.read()
            check("the settings file is saved", isinstance(json.loads(text), dict), True)
            check("the settings file does not hold the key", KEY in text, False)
            kept = wait_until(lambda: subprocess.run(
                ["secret-tool", "lookup", "xdg:schema", IDENTIFIER, "key", "openaiKey"], env=env,
                capture_output=True, text=True).stdout, "the key in the keyring")
            check("the keyring holds the key", kept, json.dumps(KEY))
    finally:
        keyring.terminate()
        keyring.wait(timeout=20)
        server.shutdown()
        shutil.rmtree(home, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
