#!/usr/bin/python3
"""The settings window of the real program: the tray's Activate (over D-Bus) opens it; the display mode
chosen and a custom prompt added through the Prompts tab land in the settings file and come back from a
fresh get_settings."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from waiting import WAIT  # noqa: E402
from popup_window import BINARY, BUILD, wait_until  # noqa: E402
from gi.repository import Gio, GLib  # noqa: E402

from desk_support import call, settings_path, stored_settings  # noqa: E402
from screen_frames import save_shown_window  # noqa: E402
from webdriver import CALL, ELEMENT_KEY, Driver, program_environment, start_keyring  # noqa: E402

ARTEFACTS = os.path.join(BUILD, "test-artefacts")
LABEL = "Pirate Speak"
PROMPT = "Rewrite the following text the way a pirate would say it: {{text}}"


def tray_item(bus):
    """The bus name of the program's StatusNotifierItem (it owns one whether or not a watcher is there)."""
    names = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames",
                 None, "(as)")[0]
    items = [name for name in names if name.startswith("org.kde.StatusNotifierItem-")]
    return items[0] if len(items) == 1 else None


# The button whose text is exactly arguments[0], as an element the driver can click.
BUTTON = """
return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0]) || null;
"""


def button(driver, text):
    found = driver.wait_for(BUTTON, text)
    return found[ELEMENT_KEY]


def click(driver, element):
    """Scrolls the element to the middle of its scroll area first: the page's sticky footer covers the
    bottom row, where the driver's own scrolling would leave it."""
    driver.execute_script("arguments[0].scrollIntoView({ block: 'center' })", {ELEMENT_KEY: element})
    driver.click(element)


def saved_as_wanted(settings):
    if not settings or settings.get("theme") != "dark":
        return False
    prompts = settings.get("customPrompts")
    return isinstance(prompts, list) and any(p.get("label") == LABEL for p in prompts if isinstance(p, dict))


def check_prompts(what, prompts):
    check(f"{what}: one custom prompt", isinstance(prompts, list) and len(prompts), 1)
    if isinstance(prompts, list) and prompts:
        record = prompts[0]
        check(f"{what}: its label, template, icon and state",
              {k: record.get(k) for k in ("label", "prompt", "icon", "enabled")},
              {"label": LABEL, "prompt": PROMPT, "icon": "\u2728", "enabled": True})
        check(f"{what}: it has an id", isinstance(record.get("id"), str) and record["id"].startswith("prompt-"),
              True)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    env, home = program_environment()
    env["NO_AT_BRIDGE"] = "1"
    keyring = start_keyring(env, home)
    settings_file = settings_path(env)
    try:
        with Driver(BINARY, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            floating = driver.window_handles()
            check("at start only the floating page is there", len(floating), 1)

            item = wait_until(lambda: tray_item(bus), "the program's tray item on the bus")
            call(bus, item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate",
                 GLib.Variant("(ii)", (0, 0)), None)
            handles = wait_until(lambda: [h for h in driver.window_handles() if h not in floating],
                                 "Activate opens a second web view")
            check("Activate opens one settings window", len(handles), 1)
            driver.switch_to_window(handles[0])
            check("the settings page is loaded",
                  driver.wait_for("return document.readyState === 'complete' && location.hash"), "#settings")

            dark = button(driver, "\U0001f319 Dark")
            click(driver, dark)
            driver.wait_for("return arguments[0].getAttribute('aria-pressed') === 'true'", {ELEMENT_KEY: dark})

            click(driver, button(driver, "Prompts"))
            click(driver, button(driver, "+ Add Prompt"))
            # The editor puts the focus on its label field a moment after it opens; typing starts after that.
            driver.wait_for("return document.activeElement?.matches(arguments[0])",
                            'input[placeholder="e.g., Explain Meaning"]')
            for selector, text in (('input[placeholder="e.g., Explain Meaning"]', LABEL),
                                   ('textarea[placeholder^="e.g., Explain the meaning"]', PROMPT)):
                field = driver.find_element(selector)
                driver.execute_script("arguments[0].scrollIntoView({ block: 'center' })", {ELEMENT_KEY: field})
                driver.send_keys(field, text)
            click(driver, button(driver, "Add"))
            driver.wait_for("return document.body.innerText.includes(arguments[0])", LABEL)
            save = button(driver, "Save Settings")
            if driver.execute_script("return !arguments[0].disabled", {ELEMENT_KEY: save}):
                click(driver, save)
            os.makedirs(ARTEFACTS, exist_ok=True)
            save_shown_window("^Wordlark Settings$", os.path.join(ARTEFACTS, "settings_e2e.png"))

            try:
                stored = wait_until(lambda: saved_as_wanted(stored_settings(settings_file)) and
                                    stored_settings(settings_file), "the settings file holds both changes")
            except TimeoutError:
                print("the settings file holds:", stored_settings(settings_file))
                raise
            check("the file: the display mode", stored.get("theme"), "dark")
            check_prompts("the file", stored.get("customPrompts"))

            reply = driver.execute_async_script(CALL, "get_settings", {})
            check("get_settings answers", "ok" in reply, True)
            fresh = reply.get("ok") or {}
            check("get_settings: the display mode", fresh.get("theme"), "dark")
            check_prompts("get_settings", fresh.get("customPrompts"))
    finally:
        keyring.terminate()
        keyring.wait(timeout=WAIT)
        shutil.rmtree(home, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
