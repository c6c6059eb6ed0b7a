#!/usr/bin/python3
"""Started from a terminal, the real program says in one line that it runs, which hotkey it listens to
and how to reach the settings; started with its standard error elsewhere, it says nothing."""
import os
import pty
import select
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk_support import WORDLARK, check, wait_until  # noqa: E402
from webdriver import program_environment  # noqa: E402

WAIT = 20.0  # seconds: a bound against hanging, never a measurement
LINE = ("Wordlark is running. Select some text and press Alt+Shift+K. The tray icon opens the settings, "
        "and so does starting Wordlark again.")


def end(program):
    program.terminate()
    program.wait(timeout=WAIT)


def read_line(fd):
    """The first line the terminal shows, read with a bound."""
    text = b""
    deadline = time.monotonic() + WAIT
    while b"\n" not in text and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.5)
        if ready:
            try:
                text += os.read(fd, 4096)
            except OSError:
                break
    return text.decode(errors="replace").split("\n")[0].rstrip("\r")


def main():
    env, home = program_environment()
    env["NO_AT_BRIDGE"] = "1"
    folder = os.path.join(env["XDG_CONFIG_HOME"], "app.wordlark.Wordlark")
    os.makedirs(folder)
    with open(os.path.join(folder, "wordlark-settings.json"), "w") as out:
        out.write('{"hotkey": "Alt+Shift+k"}')
    try:
        terminal, other_end = pty.openpty()
        program = subprocess.Popen([WORDLARK], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=other_end)
        os.close(other_end)
        line = read_line(terminal)
        end(program)
        os.close(terminal)
        check(line == LINE, f"the start line on a terminal: {line!r}")

        errors = os.path.join(home, "stderr.txt")
        with open(errors, "w") as out:
            program = subprocess.Popen([WORDLARK], env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=out)
        # The second start of the same run waits for the program to be up: the tray's item is on the bus.
        wait_until(lambda: "org.kde.StatusNotifierItem-" in subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.ListNames"], capture_output=True, text=True).stdout, "the program is up")
        end(program)
        with open(errors) as f:
            said = f.read()
        check("Wordlark is running" not in said, f"nothing said without a terminal: {said!r}")
    finally:
        shutil.rmtree(home, ignore_errors=True)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
