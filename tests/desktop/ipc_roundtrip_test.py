#!/usr/bin/env python3
"""The real program under automation: calls travel page → back end → page and come back exactly."""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from recording_opener import install_recording_opener, opened_urls  # noqa: E402
from waiting import poll  # noqa: E402
from webdriver import CALL, Driver, program_environment  # noqa: E402

BUILD = os.environ.get("WORDLARK_BUILD", "build")
BINARY = os.path.abspath(os.path.join(BUILD, "wordlark"))


def visible_windows():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], capture_output=True, text=True,
                           timeout=10)
    return set(found.stdout.split())


def answer_dialog(before, key, timeout=15):
    """Waits for a window that was not there before (the dialog), focuses it and presses `key`."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        new = visible_windows() - before
        if new:
            window = sorted(new)[0]
            subprocess.run(["xdotool", "windowactivate", "--sync", window], timeout=10)
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], timeout=10)
            return True
        time.sleep(0.1)
    return False


def wait_for_urls(path, count, timeout=15):
    poll(lambda: len(opened_urls(path)) >= count, timeout, interval=0.1)
    return opened_urls(path)


# Clicks a link the way the user would: a plain click, one with Ctrl held, or one on a new-window link.
CLICK_LINK = """
const [href, target, ctrl] = arguments;
const link = document.createElement("a");
link.href = href;
if (target) link.target = target;
link.textContent = href;
document.body.appendChild(link);
const click = new MouseEvent("click", { bubbles: true, cancelable: true, button: 0, ctrlKey: ctrl });
link.dispatchEvent(click);
link.remove();
return location.href;
"""


# Texts longer than the parts a message is handed over in, both ways: a surrogate pair across the end of the
# first part, escapes and non-ASCII letters throughout, and a short text that looks like a part's mark.
LONG_TEXTS = r"""
const done = arguments[arguments.length - 1];
const part = 1 << 20;
const input = "a".repeat(part - 1) + "\u{1F600}" + 'b"\\\n\u0001\u00e9\u20ac'.repeat(200000) + "\u{1F600}";
const output = "\u00fcn\u00efc\u00f6d\u00e9 \u{1F600} ".repeat(150000);
const label = "\u0000x:0";
const api = window.__WORDLARK__;
api.invoke("add_history_item", { item: { inputText: input, outputText: output, actionLabel: label, isFavorite: false } })
  .then(() => api.invoke("get_history", {}))
  .then((history) => done({ ok: [history.length, history[0].inputText === input, history[0].outputText === output,
                                 history[0].actionLabel === label, input.length > 2 * part] }),
        (err) => done({ err: String(err) }));
"""


def main():
    env, home = program_environment()
    opened = install_recording_opener(env, home, ["x-scheme-handler/http", "x-scheme-handler/https"],
                                      failing_kinds=["x-scheme-handler/mailto"])
    try:
        with Driver(BINARY, env=env) as driver:
            url = driver.wait_for("return document.readyState === 'complete' && location.href")
            check("the floating window shows our page", url, "wordlark://localhost/index.html#floating")
            # The page's module script and style sheet came through the scheme: the popup has rendered.
            check("the page's script ran",
                  driver.wait_for("return document.documentElement.classList.contains('floating-mode')"), True)
            check("the script interface is there",
                  driver.execute_script("return Object.keys(window.__WORDLARK__).sort()"),
                  ["invoke", "listen", "unlisten"])

            cases = [
                ("a name outside the table", "get_setting", {}, {"err": "Command get_setting not found"}),
                ("a missing argument", "open_url", {},
                 {"err": "invalid args `url` for command `open_url`: command open_url missing required key url"}),
                ("a malformed argument", "toggle_favorite", {"id": 5},
                 {"err": "invalid args `id` for command `toggle_favorite`: invalid type: integer `5`, "
                         "expected a string"}),
                ("arguments that are not an object", "open_url", 5,
                 {"err": "invalid IPC message: the arguments of open_url are not a JSON object"}),
                ("a shell operation outside the grant", "dialog.ask", {},
                 {"err": 'Refused dialog.ask: not granted to window "floating"'}),
                ("a granted operation the shell does not offer", "shell.execute", {},
                 {"err": "Refused shell.execute: the shell does not offer it to pages"}),
                ("a link the opener must not take", "opener.open_url", {"url": "file:///etc/passwd"},
                 {"err": "Refused opener.open_url: only web, mail and telephone addresses open from a page"}),
                ("an address its handler opens", "open_url", {"url": "https://opened.example/"},
                 {"ok": {"success": True}}),
                ("an address whose handler fails", "open_url", {"url": "mailto:someone@failing.example"},
                 {"ok": {"success": False,
                         "error": "Failing Recorder could not open the address (it ended with status 4)"}}),
                ("an address the program does not open", "open_url", {"url": "file:///etc/passwd"},
                 {"ok": {"success": False, "error": "only web, mail and telephone addresses are opened"}}),
            ]
            for what, name, args, expected in cases:
                check(what, driver.execute_async_script(CALL, name, args), expected)
            check("long texts reach the history and come back whole", driver.execute_async_script(LONG_TEXTS),
                  {"ok": [1, True, True, True, True]})

            # Native dialogs: confirm settles its promise with the button pressed; alert returns at once.
            for key, expected in (("Return", "true"), ("Escape", "false")):
                before = visible_windows()
                driver.execute_script("window.__answer = undefined;"
                                      "window.confirm('Clear the history?').then((v) => { window.__answer = v; });")
                check(f"a confirm dialog opens ({key})", answer_dialog(before, key), True)
                check(f"confirm answers {expected}",
                      driver.wait_for("return window.__answer !== undefined && String(window.__answer)"), expected)
            before = visible_windows()
            check("alert returns at once", driver.execute_script("return String(window.alert('Saved'))"),
                  "undefined")
            check("an alert dialog opens", answer_dialog(before, "Return"), True)

            # External links leave the page through the opener: in a new window or with Ctrl held.
            # A plain click on one is a navigation, which the window refuses: the page stays.
            check("a plain external link does not navigate",
                  driver.execute_script(CLICK_LINK, "https://plain.example/", "", False),
                  "wordlark://localhost/index.html#floating")
            driver.execute_script(CLICK_LINK, "https://new-window.example/", "_blank", False)
            driver.execute_script(CLICK_LINK, "http://ctrl.example/path", "", True)
            check("the opener got the new-window and the Ctrl links", sorted(wait_for_urls(opened, 4)[2:]),
                  ["http://ctrl.example/path", "https://new-window.example/"])
            check("the page is still ours", driver.execute_script("return location.href"),
                  "wordlark://localhost/index.html#floating")

            listen = """
const done = arguments[arguments.length - 1];
const api = window.__WORDLARK__;
api.listen("navigate-to-tab", (e) => { (window.__seen = window.__seen || []).push(e.payload); })
  .then((id) => { window.__firstId = id; return api.unlisten("navigate-to-tab", 999).then(() => done({ ok: Number.isInteger(id) && id > 0 })); }, (err) => done({ err: String(err) }));
"""
            check("a listener registers", driver.execute_async_script(listen), {"ok": True})

            # open_settings sends "navigate-to-tab" to every listening page once its body exists.
            check("open_settings answers", driver.execute_async_script(CALL, "open_settings", {"tab": "prompts"}),
                  {"ok": None})
            seen = driver.wait_for("return window.__seen && window.__seen.length && window.__seen")
            check("the emitted event reaches the listening page", seen, ["prompts"])
            # After unlisten the first listener hears nothing more; a second one shows the event came.
            again = """
const done = arguments[arguments.length - 1];
const api = window.__WORDLARK__;
api.unlisten("navigate-to-tab", window.__firstId)
  .then(() => api.listen("navigate-to-tab", (e) => { window.__second = e.payload; }))
  .then(() => api.invoke("open_settings", { tab: "general" }))
  .then(() => done({ ok: true }), (err) => done({ err: String(err) }));
"""
            check("unlisten, listen again and emit", driver.execute_async_script(again), {"ok": True})
            check("the second listener hears the event",
                  driver.wait_for("return window.__second"), "general")
            check("the removed listener heard nothing more", driver.execute_script("return window.__seen"),
                  ["prompts"])
    finally:
        shutil.rmtree(home, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
