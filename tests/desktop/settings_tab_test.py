#!/usr/bin/python3
"""The popup's "+ Prompt" asks for the settings window on its Prompts tab, clicked with the real pointer:
the tab is shown whether the settings window had to be made first or was open on another tab; an
open_settings whose window is closed before the tab message is due leaves the next window on General."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from popup_window import (geometry, popup_window, press_hotkey_until_revealed,  # noqa: E402
                          program_over_selection, wait_until, xdotool)

TEXT = "Some words to act on."
SELECTED_TAB = "const tab = document.querySelector('[role=tab][aria-selected=true]'); return tab && tab.textContent"



def click_popup_button(driver, floating, title):
    """Clicks the popup's header button with this title with the real pointer."""
    driver.switch_to_window(floating)
    x, y = driver.execute_script(
        "const r = document.querySelector(`button[title='${arguments[0]}']`).getBoundingClientRect();"
        "return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];", title)
    left, top, _, _ = geometry(popup_window())
    xdotool("mousemove", left + x, top + y)
    xdotool("click", 1)


def settings_handle(driver, floating):
    handles = [h for h in driver.window_handles() if h != floating]
    return handles[0] if len(handles) == 1 else None


def shown_tab(driver, floating, wanted):
    """The tab the settings page shows once it has loaded, after waiting a while for `wanted`."""
    handle = wait_until(lambda: settings_handle(driver, floating), "the settings window is there")
    driver.switch_to_window(handle)
    driver.wait_for("return document.readyState === 'complete' && document.querySelector('[role=tab]')")
    try:
        return driver.wait_for(SELECTED_TAB + " === arguments[0] && arguments[0]", wanted, timeout=8)
    except TimeoutError:
        return driver.execute_script(SELECTED_TAB)


def main():
    with program_over_selection(TEXT) as (driver, _, client_xid):
        floating = driver.window_handles()[0]

        press_hotkey_until_revealed(driver, client_xid)
        click_popup_button(driver, floating, "Add custom prompt")
        check("settings closed, \"+ Prompt\": the new window shows Prompts",
              shown_tab(driver, floating, "Prompts"), "Prompts")

        driver.execute_script(
            "[...document.querySelectorAll('[role=tab]')].find((t) => t.textContent === 'General').click()")
        driver.wait_for(SELECTED_TAB + " === 'General'")
        driver.switch_to_window(floating)
        press_hotkey_until_revealed(driver, client_xid)
        click_popup_button(driver, floating, "Add custom prompt")
        check("settings open on General, \"+ Prompt\": it switches to Prompts",
              shown_tab(driver, floating, "Prompts"), "Prompts")

        # Asked for a tab, closed at once: when the message is due there is no window to send it to.
        driver.switch_to_window(floating)
        driver.execute_async_script(
            "const done = arguments[0], shell = window.__WORDLARK__;"
            "shell.invoke('open_settings', { tab: 'prompts' })"
            ".then(() => shell.invoke('close_settings_window', {})).then(done, done);")
        wait_until(lambda: settings_handle(driver, floating) is None, "the settings window is gone")
        time.sleep(1.0)  # past the moment the tab message was due; nothing to wait for instead
        press_hotkey_until_revealed(driver, client_xid)
        click_popup_button(driver, floating, "Settings")
        check("closed before the tab was due: the next window shows General",
              shown_tab(driver, floating, "General"), "General")
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
