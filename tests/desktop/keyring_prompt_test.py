#!/usr/bin/python3
"""The real program against a Secret Service that asks the user: a locked login keyring and a keyring that
the bus starts on demand, each with its prompt left unanswered, and a locked keyring whose prompt is
declined. Whatever the keyring does, the settings and the history are saved and answered, a key given in a
save is answered as kept for this session only and used by the next AI action, the hotkey shows the selected text, and SIGTERM ends the program with
the file complete; a declined keyring is asked once in the run. Each case runs on a bus of its own."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk_support import settings_path, stored_settings  # noqa: E402
from checks import check, failures  # noqa: E402
from completion_server import ANSWER, CompletionServer  # noqa: E402
from popup_window import BINARY, press_hotkey_until_revealed, start_client, wait_until  # noqa: E402
from waiting import WAIT  # noqa: E402
from webdriver import CALL, Driver, program_environment, start_keyring  # noqa: E402

SELECTED = "Their going to the libary tomorow."
KEY = "sk-typed-in-settings"
CASES = ("locked", "on-demand", "declined")

def prompter_windows():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "gcr-prompter"],
                           capture_output=True, text=True, timeout=10)
    return found.stdout.split()


def start_locked_keyring(env, home):
    """gnome-keyring with its login collection made, then locked: the next use asks for the password."""
    keyring = start_keyring(env, home)
    subprocess.run(["secret-tool", "store", "--label=other", "application", "other"], input="x", text=True,
                   env=env, check=True, timeout=WAIT)
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.secrets",
                    "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
                    "array:objpath:/org/freedesktop/secrets/collection/login"],
                   stdout=subprocess.DEVNULL, check=True, timeout=WAIT)
    return keyring


def decline_prompts(stop):
    """Presses Escape in every keyring prompt that shows, as a user declining it would."""
    while not stop.wait(0.2):
        for window in prompter_windows():
            subprocess.run(["xdotool", "windowactivate", "--sync", window, "key", "--clearmodifiers", "Escape"],
                           capture_output=True, timeout=10)


def program_pid(driver):
    with open(f"/proc/{driver.process.pid}/task/{driver.process.pid}/children") as children:
        pids = [int(pid) for pid in children.read().split()]
    check("the driver started one program", len(pids), 1)
    return pids[0]


def ended(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


def invoke(driver, command, args):
    reply = driver.execute_async_script(CALL, command, args, timeout=WAIT)
    return reply.get("ok", reply)


# A keyring prompt grabs the keyboard while it shows, so the hotkey is pressed while the keyring is asked
# but before it prompts (a keyring started on demand asks only when a key is stored), or after the prompt
# was declined.
def hotkey_shows_selection(driver, client_xid, case):
    press_hotkey_until_revealed(driver, client_xid)
    body = driver.wait_for("return document.body.innerText.includes(arguments[0]) && "
                           "document.body.innerText", SELECTED)
    check(f"{case}: the popup shows the selected text", SELECTED in body, True)


def run_case(case):
    server = CompletionServer()
    env, home = program_environment()
    env.update(HOME=home, NO_AT_BRIDGE="1", WORDLARK_OPENAI_API_BASE=f"http://127.0.0.1:{server.server_address[1]}")
    env.pop("WORDLARK_DEFAULT_OPENAI_KEY", None)
    settings_file = settings_path(env)
    keyring = start_locked_keyring(env, home) if case != "on-demand" else None
    monitor = subprocess.Popen(["dbus-monitor", "--session",
                                "type='method_call',interface='org.freedesktop.Secret.Prompt',member='Prompt'"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    stop = threading.Event()
    decliner = threading.Thread(target=decline_prompts, args=(stop,), daemon=True)
    if case == "declined":
        decliner.start()
    client = None
    try:
        client, client_xid = start_client(env, SELECTED)
        with Driver(BINARY, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            pid = program_pid(driver)

            check(f"{case}: a theme is saved", invoke(driver, "save_settings", {"settings": {"theme": "dark"}}),
                  {"success": True})
            check(f"{case}: the file holds it", (stored_settings(settings_file) or {}).get("theme"), "dark")
            if case == "on-demand":
                hotkey_shows_selection(driver, client_xid, case)
            check(f"{case}: a key is saved, said to be kept for this session only",
                  invoke(driver, "save_settings", {"settings": {"openaiKey": KEY}}),
                  {"keptForSession": ["openaiKey"], "success": True})
            if case != "declined":
                wait_until(prompter_windows, "the keyring asks for a password")
            request = {"prompt": "Fix: {{text}}", "text": "abc", "provider": "openai"}
            check(f"{case}: the AI action answers", invoke(driver, "run_ai_action", {"request": request}),
                  {"result": ANSWER, "error": None})
            sent = server.wait_for_requests(1)
            check(f"{case}: the request carries the key given in the save",
                  sent and {k.lower(): v for k, v in sent[0]["headers"].items()}.get("authorization"),
                  "Bearer " + KEY)
            for n in range(3):
                item = {"inputText": f"in {n}", "outputText": f"out {n}", "actionLabel": "Fix"}
                check(f"{case}: add_history_item {n + 1} answers", invoke(driver, "add_history_item", {"item": item}),
                      None)
            if case != "declined":
                check(f"{case}: all of that while the keyring prompt waits", bool(prompter_windows()), True)

            if case == "declined":
                hotkey_shows_selection(driver, client_xid, case)
            os.kill(pid, signal.SIGTERM)
            check(f"{case}: SIGTERM ends the program", wait_until(lambda: ended(pid), "the program ends", 10), True)
            saved = stored_settings(settings_file) or {}
            check(f"{case}: the file is complete", (saved.get("theme"), len(saved.get("history", []))), ("dark", 3))
            with open(settings_file, encoding="utf-8") as f:
                check(f"{case}: the key never reaches the file", KEY in f.read(), False)
    finally:
        stop.set()
        if client is not None:
            client.kill()
            client.wait()
        monitor.terminate()
        prompts = monitor.communicate(timeout=WAIT)[0].count("member=Prompt")
        if keyring is not None:
            keyring.terminate()
            keyring.wait(timeout=WAIT)
        server.shutdown()
        shutil.rmtree(home, ignore_errors=True)
    if case == "declined":
        check(f"{case}: the keyring was asked once in the run", prompts, 1)
    return 1 if failures else 0


def main():
    if len(sys.argv) == 2:
        return run_case(sys.argv[1])
    status = 0
    for case in CASES:
        print(f"--- {case}", flush=True)
        # A keyring the bus starts keeps its files below the bus's own home.
        home = tempfile.mkdtemp(prefix="wordlark-keyring-")
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"))
        try:
            ran = subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), case],
                                 env=env, timeout=300)
        finally:
            shutil.rmtree(home, ignore_errors=True)
        status = status or ran.returncode
    print("PASS" if status == 0 else "FAILED")
    return status


if __name__ == "__main__":
    sys.exit(main())
