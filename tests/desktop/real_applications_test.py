#!/usr/bin/env python3
"""Capture and paste-back in editors as Debian ships them, each started as a new user would (no init
file, no vimrc), with a word or a line selected; what was pasted is read back from the file the editor
saved. The commands run in select_driver with the real stand-ins, as in selection_test.

FeatherPad (Qt 5) claims PRIMARY only for a mouse selection, so its keyboard selection is copied, while an
xterm holds PRIMARY; Emacs and gVim hold their selection on PRIMARY and paste with keys of their own.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from selection_test import ENV, Terminal, activate, read_clipboard, run_tests, wait_until  # noqa: E402

LINE = "alpha bravo charlie\n"


class Editor:
    """A real editor on `path`, its window found by WM_CLASS."""

    def __init__(self, wm_class, command, path, env=ENV):
        self.wm_class = wm_class
        self.path = path
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: self._window() is not None, wm_class + " window", timeout=30)
        self.xid = self._window()
        # The title names the file once the editor has read it; keys typed before could go astray.
        name = os.path.basename(path)
        wait_until(lambda: name in self.title(), wm_class + " showing " + name, timeout=30)
        activate(self)

    def _window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "^" + self.wm_class + "$"],
                               capture_output=True, text=True).stdout.split()
        return int(found[-1]) if found else None

    def title(self):
        return subprocess.run(["xdotool", "getwindowname", str(self.xid)], capture_output=True,
                              text=True).stdout

    def keys(self, *keys):
        activate(self)
        subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True, timeout=10)

    def type(self, text):
        activate(self)
        subprocess.run(["xdotool", "type", "--delay", "40", text], check=True, timeout=10)

    def saved(self, before):
        """The file's text once it differs from `before`."""
        wait_until(lambda: open(self.path).read() != before, self.wm_class + " to save")
        return open(self.path).read()

    def close(self):
        self.process.kill()
        self.process.wait()


def assert_equal(actual, expected, what):
    assert actual == expected, f"{what}: {actual!r} != {expected!r}"
    print(f"  ok {what}", flush=True)


def frontmost(driver):
    return driver.request({"frontmost_query": True})["stdout"].strip()


def featherpad(folder):
    path = os.path.join(folder, "fox.txt")
    with open(path, "w") as f:
        f.write("teh quick brown fox")
    return Editor("featherpad", ["featherpad", "--standalone", path], path)


def test_featherpad_keyboard_selection_while_an_xterm_holds_primary(driver, folder, started):
    terminal = started(Terminal("XTerm", Terminal.KINDS[0][1], folder))
    terminal.select_first_word()
    pad = started(featherpad(folder))
    name = frontmost(driver)
    assert_equal(name.lower(), "featherpad", "FeatherPad is in front")
    assert_equal(driver.capture(name), "", "nothing selected in FeatherPad: the xterm's word is not shown")
    pad.keys("ctrl+a")  # a selection Qt does not put on PRIMARY
    assert_equal(driver.capture(name), "teh quick brown fox", "the keyboard selection is captured")
    assert_equal(read_clipboard(selection="primary"), b"hello", "the xterm keeps PRIMARY")
    assert_equal(driver.command("paste_text", text="the quick brown fox"), {"success": True}, "paste")
    pad.keys("ctrl+s")
    # FeatherPad ends the file with a line feed as it saves.
    assert_equal(pad.saved("teh quick brown fox"), "the quick brown fox\n", "the paste replaced the selection")


def words_file(folder):
    """A file holding LINE, and an environment whose home holds no init file of the editor's."""
    path = os.path.join(folder, "words.txt")
    with open(path, "w") as f:
        f.write(LINE)
    home = os.path.join(folder, "home")
    os.makedirs(home)
    return path, dict(ENV, HOME=home)


def test_emacs_pastes_over_its_region(driver, folder, started):
    path, env = words_file(folder)
    emacs = started(Editor("Emacs", ["emacs", "-Q", path], path, env=env))
    emacs.keys("ctrl+Home", "ctrl+space", "alt+f")
    name = frontmost(driver)
    assert_equal(name, "Emacs", "Emacs is in front")
    assert_equal(driver.capture(name), "alpha", "the region is captured")
    assert_equal(driver.command("paste_text", text="ALPHA"), {"success": True}, "paste")
    emacs.keys("ctrl+x", "ctrl+s")
    assert_equal(emacs.saved(LINE), "ALPHA bravo charlie\n", "the paste replaced the region")


def test_gvim_pastes_over_its_visual_selection(driver, folder, started):
    path, env = words_file(folder)
    vim = started(Editor("Gvim", ["gvim", "-f", path], path, env=env))
    vim.keys("v", "e")
    name = frontmost(driver)
    assert_equal(name, "Gvim", "gVim is in front")
    assert_equal(driver.capture(name), "alpha", "the Visual selection is captured")
    assert_equal(driver.command("paste_text", text="ALPHA"), {"success": True}, "paste")
    vim.keys("Escape")
    vim.type(":w\n")
    assert_equal(vim.saved(LINE), "ALPHA bravo charlie\n", "the paste replaced the selection")


def main():
    return run_tests([(name, fn) for name, fn in globals().items() if name.startswith("test_")])


if __name__ == "__main__":
    sys.exit(main())
