#!/usr/bin/python3
"""Closing the real settings window with the window manager: without unsaved edits it closes at once; with
an edit of the Save button not yet saved ("Pin tooltip" ticked) it asks first, and Cancel keeps the window
and the edit, "Close without Saving" drops the edit, Save stores it and then closes."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from desk_support import settings_path, stored_settings, visible_windows  # noqa: E402
from popup_window import BINARY, wait_until, xdotool  # noqa: E402
from webdriver import CALL, ELEMENT_KEY, Driver, program_environment  # noqa: E402

SETTINGS = "^Wordlark Settings$"
QUESTION = "^Unsaved Changes$"
PIN = "Pin tooltip (stays open until manually closed)"

# The answers, as the keyboard gives them: Escape is Cancel, Alt+W the mnemonic of "Close without Saving",
# Return the default button, Save.
ANSWERS = [
    ("Cancel", "Escape", True, None),
    ("Close without Saving", "alt+w", False, None),
    ("Save", "Return", False, True),
]


def open_settings(driver, floating):
    driver.switch_to_window(floating)
    driver.execute_async_script(CALL, "open_settings", {})
    handle = wait_until(lambda: ([h for h in driver.window_handles() if h != floating] or [None])[0],
                        "the settings window is there")
    driver.switch_to_window(handle)
    driver.wait_for("return document.readyState === 'complete' && document.querySelector('[role=tab]')")
    # The page answers once its settings have loaded; an edit before that would be replaced.
    driver.wait_for("return document.body.innerText.includes('Save Settings')")
    return wait_until(lambda: visible_windows(SETTINGS), "the settings window is shown")[0]


PIN_BOX = ("const label = [...document.querySelectorAll('label')].find((l) => l.textContent === arguments[0]);"
           "return label && document.getElementById(label.htmlFor);")


def tick_pin(driver):
    box = driver.wait_for(PIN_BOX, PIN)
    driver.execute_script("arguments[0].scrollIntoView({ block: 'center' })", box)
    driver.click(box[ELEMENT_KEY])
    driver.wait_for("return arguments[0].checked", box)


def pin_ticked(driver):
    return driver.execute_script("return arguments[0].checked", driver.wait_for(PIN_BOX, PIN))


def close_with_window_manager(window):
    xdotool("windowactivate", "--sync", str(window))
    xdotool("key", "--clearmodifiers", "alt+F4")


def main():
    env, home = program_environment()
    env["NO_AT_BRIDGE"] = "1"
    settings_file = settings_path(env)
    try:
        with Driver(BINARY, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            floating = driver.window_handles()[0]

            window = open_settings(driver, floating)
            close_with_window_manager(window)
            wait_until(lambda: not visible_windows(SETTINGS), "a window without unsaved edits closes")
            check("no question for a window without unsaved edits", visible_windows(QUESTION), [])

            window = open_settings(driver, floating)
            tick_pin(driver)
            for answer, key, stays, stored in ANSWERS:
                close_with_window_manager(window)
                question = wait_until(lambda: visible_windows(QUESTION), f"{answer}: the question shows")[0]
                xdotool("windowactivate", "--sync", str(question))
                xdotool("key", "--clearmodifiers", key)
                wait_until(lambda: not visible_windows(QUESTION), f"{answer}: the question goes")
                if stays:
                    # Nothing to wait for: the window would have gone by the time the question has.
                    check(f"{answer}: the window stays", visible_windows(SETTINGS), [window])
                    check(f"{answer}: the edit stays", pin_ticked(driver), True)
                else:
                    wait_until(lambda: not visible_windows(SETTINGS), f"{answer}: the window closes")
                kept = lambda: (stored_settings(settings_file) or {}).get("stickyTooltip")  # noqa: E731
                if stored:
                    wait_until(lambda: kept() == stored, f"{answer}: the edit reaches the settings file")
                check(f"{answer}: stickyTooltip in the settings file", kept(), stored)
                if answer == "Close without Saving":
                    window = open_settings(driver, floating)
                    check("the dropped edit is gone", pin_ticked(driver), False)
                    tick_pin(driver)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
