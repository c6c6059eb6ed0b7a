#!/usr/bin/python3
"""The real program and a real gnome-keyring that fails under it: a key save acknowledged as kept survives
a kill of the program right after it; a save while the keyring is stopped is acknowledged as kept for this
session only, the key is used, and it reaches the keyring once the keyring runs again; a keyring replaced by
a new daemon takes the next key. After each kill the next start uses the key last acknowledged as kept."""
import os
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from completion_server import ANSWER, CompletionServer  # noqa: E402
from desk_support import IDENTIFIER  # noqa: E402
from keyring_prompt_test import ended, invoke, program_pid  # noqa: E402
from popup_window import BINARY, wait_until  # noqa: E402
from webdriver import Driver, program_environment, start_keyring  # noqa: E402

REQUEST = {"prompt": "Fix: {{text}}", "text": "abc", "provider": "openai"}


def in_keyring(env):
    found = subprocess.run(["secret-tool", "lookup", "xdg:schema", IDENTIFIER, "key", "openaiKey"], env=env,
                           capture_output=True, text=True, timeout=20)
    return found.stdout


class Run:
    """One start of the program, with the key its AI action sends."""

    def __init__(self, env, server):
        self.server = server
        self.driver = Driver(BINARY, env=env)
        self.driver.wait_for("return document.readyState === 'complete'")
        self.pid = program_pid(self.driver)

    def save_key(self, key):
        return invoke(self.driver, "save_settings", {"settings": {"openaiKey": key}})

    def key_sent(self):
        before = len(self.server.wait_for_requests(0))
        check("the AI action answers", invoke(self.driver, "run_ai_action", {"request": REQUEST}),
              {"result": ANSWER, "error": None})
        sent = self.server.wait_for_requests(before + 1)
        return {k.lower(): v for k, v in sent[-1]["headers"].items()}.get("authorization")

    def kill(self):
        os.kill(self.pid, signal.SIGKILL)
        wait_until(lambda: ended(self.pid), "the program ends")
        self.driver.close()


def main():
    server = CompletionServer()
    env, home = program_environment()
    env.update(NO_AT_BRIDGE="1", WORDLARK_OPENAI_API_BASE=f"http://127.0.0.1:{server.server_address[1]}")
    env.pop("WORDLARK_DEFAULT_OPENAI_KEY", None)
    keyring = start_keyring(env, home)
    stopped = False
    try:
        run = Run(env, server)
        check("killed right after: the save is acknowledged as kept", run.save_key("sk-one"), {"success": True})
        run.kill()
        run = Run(env, server)
        check("killed right after: the next start uses the key", run.key_sent(), "Bearer sk-one")

        keyring.send_signal(signal.SIGSTOP)
        stopped = True
        check("stopped keyring: the save says the key is kept for this session only", run.save_key("sk-two"),
              {"keptForSession": ["openaiKey"], "success": True})
        check("stopped keyring: the key is used in this session", run.key_sent(), "Bearer sk-two")
        keyring.send_signal(signal.SIGCONT)
        stopped = False
        check("stopped keyring: the key reaches it once it runs again",
              wait_until(lambda: in_keyring(env) == '"sk-two"' and in_keyring(env), "the key in the keyring"),
              '"sk-two"')

        keyring.terminate()
        keyring.wait(timeout=20)
        keyring = start_keyring(env, home)
        check("replaced keyring: the next save is acknowledged as kept", run.save_key("sk-three"),
              {"success": True})
        check("replaced keyring: the new daemon holds the key", in_keyring(env), '"sk-three"')
        run.kill()
        run = Run(env, server)
        check("replaced keyring: the next start uses the key", run.key_sent(), "Bearer sk-three")
        run.driver.close()
    finally:
        if stopped:
            keyring.send_signal(signal.SIGCONT)
        keyring.terminate()
        keyring.wait(timeout=20)
        server.shutdown()
        shutil.rmtree(home, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
