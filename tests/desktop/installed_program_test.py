#!/usr/bin/python3
"""The Debian package's program, unpacked with dpkg-deb into a root of its own, runs the whole road with
nothing of the build tree in reach (no run path, no working folder, no PATH entry into it): started from
its menu entry's Exec line, the hotkey brings up the popup with the selected text, an action's answer is
pasted back into the client through the installed stand-ins, and a second launch from the menu entry
opens the settings window."""
import os
import shutil
import subprocess
import sys
import tempfile

import gi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from completion_server import ANSWER, CompletionServer  # noqa: E402
from desk_support import IDENTIFIER, visible_windows, wait_until  # noqa: E402
from popup_window import BUILD, press_hotkey_until_revealed, start_client  # noqa: E402
from webdriver import RESULT_TEXT, Driver, program_environment  # noqa: E402

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

PACKAGE = os.environ["WORDLARK_PACKAGE"]
SELECTED = "Their going to the libary tomorow."


def menu_command(root):
    """The menu entry's Exec line as a command, its field codes left out, as a menu would start it."""
    entry = Gio.DesktopAppInfo.new_from_filename(
        os.path.join(root, "usr", "share", "applications", IDENTIFIER + ".desktop"))
    _, argv = GLib.shell_parse_argv(entry.get_commandline())
    return [word for word in argv if not word.startswith("%")]


def outside_build(path_list):
    """The PATH entries that lie outside the build tree."""
    build = os.path.realpath(BUILD)
    return [entry for entry in path_list.split(os.pathsep)
            if entry and os.path.commonpath([build, os.path.realpath(entry)]) != build]


def paste_answer(driver, client):
    """Runs Fix Grammar on the popup's text and pastes the answer back; the client's last text."""
    driver.click(driver.find_element('button[data-action-id="fix-grammar"]'))
    check("the result view shows the server's answer", driver.wait_for(RESULT_TEXT), ANSWER)
    paste = [b for b in driver.find_elements("button") if "Paste" in driver.element_text(b)]
    check("the result view offers Paste", len(paste), 1)
    if not paste:
        return None
    driver.click(paste[0])
    wait_until(lambda: ANSWER in "".join(client.texts), "the paste to reach the client")
    return client.texts[-1]


def main():
    root = tempfile.mkdtemp(prefix="wordlark-root-")
    server = CompletionServer()
    env, home = program_environment()
    client = None
    try:
        subprocess.run(["dpkg-deb", "-x", PACKAGE, root], check=True, timeout=60)
        # The installed program finds its stand-ins beside itself; nothing else may offer them.
        path = os.pathsep.join([os.path.join(root, "usr", "bin"), *outside_build(os.environ["PATH"])])
        os.environ["PATH"] = path  # GIO looks for the menu entry's program on it
        for name in ("WORDLARK_BUILD", "WORDLARK_SOURCE"):
            env.pop(name, None)
        env.update(PATH=path, NO_AT_BRIDGE="1", WORDLARK_DEFAULT_OPENAI_KEY="test-key",
                   WORDLARK_OPENAI_API_BASE="http://127.0.0.1:%d" % server.server_address[1])
        os.chdir(root)
        check("no stand-in is on PATH", shutil.which("osascript", path=path), None)

        command = menu_command(root)
        program = shutil.which(command[0], path=path)
        check("the Exec line starts the unpacked program", program, os.path.join(root, "usr", "bin", "wordlark"))
        client, client_xid = start_client(env, SELECTED)
        with Driver(program, args=[*command[1:], "--automation"], env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            press_hotkey_until_revealed(driver, client_xid)
            body = driver.wait_for("return document.body.innerText.includes(arguments[0]) && "
                                   "document.body.innerText", SELECTED)
            check("the popup shows the selected text", SELECTED in body, True)
            check("the paste replaced the selected text", paste_answer(driver, client), ANSWER)

            second = subprocess.run(command, env=env, timeout=60, capture_output=True, text=True)
            check("a second launch from the menu entry ends with status 0", second.returncode, 0)
            check("a second launch opens the settings window",
                  bool(wait_until(lambda: visible_windows("^Wordlark Settings$"), "the settings window")), True)
    finally:
        if client is not None:
            client.kill()
            client.wait()
        server.shutdown()
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(root, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
