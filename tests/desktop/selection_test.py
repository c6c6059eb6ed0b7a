#!/usr/bin/env python3
"""Selection capture and paste-back on a real X desktop (run by with_desktop.sh: Xvfb, openbox, a bus).

The commands run in select_driver with the real GTK clipboard and the real osascript and open stand-ins;
the applications are select_client windows (and xterm), the other clipboard users xclip.
"""
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback

BUILD = os.environ["WORDLARK_BUILD"]
CLIENT = os.path.join(BUILD, "tests", "desktop", "select_client")
DRIVER = os.path.join(BUILD, "tests", "desktop", "select_driver")
LIBEXEC = os.path.join(BUILD, "libexec")
ENV = dict(os.environ, NO_AT_BRIDGE="1", GDK_BACKEND="x11")

# A 1x1 PNG.
PNG = bytes.fromhex(
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d49444154789c63f8cfc0f01f0005000001ff89993d1d0000000049454e44ae426082"
)


class LineReader:
    """Collects a child's output lines as they come, so that waits can be bounded."""

    def __init__(self, stream):
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._pump, args=(stream,), daemon=True).start()

    def _pump(self, stream):
        for line in stream:
            self.lines.put(line)
        self.lines.put(None)

    def next(self, timeout):
        line = self.lines.get(timeout=timeout)
        if line is None:
            raise AssertionError("the program ended")
        self.seen.append(line)
        return line

    def drain(self):
        """Takes in every line that has arrived so far."""
        while True:
            try:
                line = self.lines.get_nowait()
            except queue.Empty:
                return
            if line is None:
                self.lines.put(None)
                return
            self.seen.append(line)

    def wait_for(self, predicate, timeout=10):
        end = time.monotonic() + timeout
        for line in self.seen:
            if predicate(json.loads(line)):
                return json.loads(line)
        while True:
            left = end - time.monotonic()
            if left <= 0:
                raise AssertionError("not seen in time; seen: " + "".join(self.seen))
            try:
                event = json.loads(self.next(left))
            except queue.Empty:
                continue
            if predicate(event):
                return event


class Client:
    def __init__(self, wm_class, *args):
        self.process = subprocess.Popen(
            [CLIENT, "--class", wm_class, *args], stdout=subprocess.PIPE, text=True, env=ENV
        )
        self.output = LineReader(self.process.stdout)
        self.xid = self.output.wait_for(lambda e: "ready" in e)["ready"]
        wait_until(lambda: active_window() == self.xid, f"{wm_class} active")

    def events(self):
        time.sleep(0.1)  # lets the last reports arrive
        self.output.drain()
        return [json.loads(line) for line in self.output.seen]

    def keys(self):
        """The letter keys pressed, with whether Control and Shift were down."""
        return [(e["key"], e["ctrl"], e["shift"]) for e in self.events() if len(e.get("key", "")) == 1]

    def wait_for_text(self, text):
        self.output.wait_for(lambda e: e.get("text") == text)

    def close(self):
        self.process.kill()
        self.process.wait()


class Driver:
    def __init__(self, home):
        env = dict(ENV, XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_STATE_HOME=os.path.join(home, "state"))
        self.process = subprocess.Popen(
            [DRIVER, LIBEXEC], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env
        )
        self.output = LineReader(self.process.stdout)

    def request(self, request, timeout=30):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        return json.loads(self.output.next(timeout))

    def command(self, name, **args):
        answer = self.request({"cmd": name, "args": args})
        assert "reply" in answer, answer
        return answer["reply"]

    def capture(self, frontmost):
        self.request({"set_frontmost": frontmost})
        return self.command("get_selected_text")

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)


def wait_until(predicate, what, timeout=10):
    end = time.monotonic() + timeout
    while not predicate():
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.02)


def active_window():
    out = subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], capture_output=True, text=True).stdout
    try:
        return int(out.strip().split()[-1], 16)
    except ValueError:
        return 0


def activate(client):
    subprocess.run(["xdotool", "windowactivate", "--sync", str(client.xid)], check=True, timeout=10)
    wait_until(lambda: active_window() == client.xid, "activation")


def clipboard_owner(data, target=None, selection="clipboard"):
    """Another application holding the clipboard: xclip in the foreground until it loses it."""
    command = ["xclip", "-quiet", "-selection", selection, "-i"]
    if target:
        command += ["-t", target]
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    process.stdin.write(data)
    process.stdin.close()
    wait_until(lambda: read_clipboard(target, selection) == data, "xclip to own the " + selection)
    return process


def read_clipboard(target=None, selection="clipboard"):
    command = ["xclip", "-o", "-selection", selection]
    if target:
        command += ["-t", target]
    try:
        return subprocess.run(command, capture_output=True, timeout=5).stdout
    except subprocess.TimeoutExpired:
        return None


def clipboard_targets():
    return set((read_clipboard("TARGETS") or b"").decode().split())


def assert_equal(actual, expected, what=""):
    assert actual == expected, f"{what}: {actual!r} != {expected!r}"


# The tests. Each gets a fresh driver; the clients they start are closed afterwards.


def test_standins_answer_and_fail_as_osascript_and_open_do(driver, clients):
    pad = clients(Client("Wordpad"))
    answer = driver.request({"frontmost_query": True})
    assert_equal((answer["status"], answer["stdout"]), (0, "Wordpad\n"), "front-most")
    assert_equal(driver.command("check_accessibility_permission"), {"granted": True}, "XTest")

    for args, message in [
        (["-e", "display dialog \"hi\""], "execution error: System Events here understands only"),
        (["-x"], "usage: osascript"),
    ]:
        run = subprocess.run([os.path.join(LIBEXEC, "osascript"), *args], capture_output=True, text=True)
        assert run.returncode == 1 and run.stderr.startswith(message), run
    for args, message in [
        (["-a", "Nobody"], "Unable to find application named 'Nobody'\n"),
        (["x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"],
         "No application knows how to open URL "
         "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility.\n"),
        (["file:///etc/passwd"], "No application knows how to open URL file:///etc/passwd.\n"),
    ]:
        run = subprocess.run([os.path.join(LIBEXEC, "open"), *args], capture_output=True, text=True)
        assert_equal((run.returncode, run.stderr), (1, message), " ".join(args))
    assert_equal(driver.command("open_accessibility_settings"), None, "settings")


def test_open_activates_the_highest_window_of_the_application(driver, clients):
    lower = clients(Client("Twin"))
    upper = clients(Client("Twin"))
    other = clients(Client("Other"))
    for name, expected in [("Twin", upper), ("twin", upper)]:
        activate(other)
        run = subprocess.run([os.path.join(LIBEXEC, "open"), "-a", name], capture_output=True, text=True)
        assert_equal(run.returncode, 0, run.stderr)
        assert_equal(active_window(), expected.xid, "active after open -a " + name)
    activate(lower)
    activate(other)
    subprocess.run([os.path.join(LIBEXEC, "open"), "-a", "Twin"], check=True)
    assert_equal(active_window(), lower.xid, "the one used last")


def test_accessibility_road_reads_primary_and_leaves_the_clipboard_alone(driver, clients):
    holder = clipboard_owner(b"user clip")
    pad = clients(Client("Wordpad", "--primary", "selected words"))
    assert_equal(driver.capture("Wordpad"), "selected words", "captured")
    assert holder.poll() is None, "the clipboard changed hands"
    assert_equal(read_clipboard(), b"user clip", "clipboard")
    assert_equal(pad.keys(), [], "keys sent to the application")
    holder.kill()

    # Another application gets nothing from the selection, not even while it is front-most.
    other = clients(Client("Other"))
    answer = driver.request({"ax_query": "Wordpad"})
    assert_equal((answer["status"], answer["stdout"]), (0, "selected words\n"), "the selection's holder")
    activate(other)
    answer = driver.request({"ax_query": "Other"})
    assert_equal((answer["status"], answer["stdout"]), (0, "\n"), "front-most, another window's selection")
    pad.close()
    answer = driver.request({"ax_query": "Other"})
    assert_equal((answer["status"], answer["stdout"]), (0, "\n"), "no selection")


def test_names_and_long_texts_pass_through_unchanged(driver, clients):
    clients(Client("Wordpad"))
    for name in ['My "Quoted" App', "back\\slash\\", "line\nfeed", "tab\there", "x" * 10240 + '"\\']:
        message = f'execution error: System Events got an error: Can\u2019t get process "{name}". (-1728)'
        answer = driver.request({"ax_query": name})
        assert_equal((answer["status"], answer["stderr"]), (1, message + "\n"), "AX query " + name[:20])
        answer = driver.request({"keystroke": name, "key": "v"})
        assert_equal(answer.get("error"), message, "keystroke " + name[:20])

    text = ('a "quoted" \\ back\nslashed line\t' * 400)[:10240] + "end"
    clients(Client("Longpad", "--primary", text))
    assert_equal(driver.capture("Longpad"), text, "10 KB from PRIMARY")


def test_copy_road_restores_the_users_text(driver, clients):
    holder = clipboard_owner(b"user clip")
    copier = clients(Client("Copier", "--copy", "copied words"))
    clients(Client("Other"))
    assert_equal(driver.capture("Copier"), "copied words", "captured")
    assert_equal(active_window(), copier.xid, "re-activated")
    assert_equal(copier.keys(), [("c", True, False)], "keys")
    assert_equal(read_clipboard(), b"user clip", "restored")
    holder.wait(timeout=5)  # it lost the clipboard to the sentinel


def test_copy_road_restores_a_picture_in_every_form(driver, clients):
    holder = clipboard_owner(PNG, target="image/png")
    clients(Client("Copier", "--copy", "copied words"))
    assert_equal(driver.capture("Copier"), "copied words", "captured")
    assert "image/png" in clipboard_targets(), clipboard_targets()
    assert_equal(read_clipboard("image/png"), PNG, "picture")
    holder.wait(timeout=5)


class Terminal:
    """A real terminal emulator as it ships, running `cat > out` in the foreground: the program that a
    stray Control+C would interrupt, and the line a paste lands in."""

    # (WM_CLASS class, the command line up to the program it runs)
    KINDS = [
        ("XTerm", ["xterm", "-geometry", "60x10+0+0", "-e"]),
        ("Xfce4-terminal", ["xfce4-terminal", "--disable-server", "--hide-menubar", "--hide-toolbar",
                            "--hide-scrollbar", "--geometry", "60x10+0+0", "-x"]),
    ]

    def __init__(self, wm_class, command, folder):
        self.wm_class = wm_class
        self.out = os.path.join(folder, "out")
        pid_file = os.path.join(folder, "pid")
        self.process = subprocess.Popen(
            [*command, "sh", "-c", f"echo $$ > {pid_file}; printf 'hello world\\n'; exec cat > {self.out}"],
            env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: self._window() is not None, wm_class + " window")
        self.xid = self._window()
        wait_until(lambda: os.path.exists(pid_file) and open(pid_file).read().strip(), "the program to start")
        self.pid = int(open(pid_file).read())

    def _window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "^" + self.wm_class + "$"],
                               capture_output=True, text=True).stdout.split()
        return int(found[0]) if found else None

    def program_runs(self):
        try:
            with open(f"/proc/{self.pid}/cmdline", "rb") as cmdline:
                return cmdline.read().startswith(b"cat")
        except FileNotFoundError:
            return False

    def select_first_word(self):
        activate(self)
        # The word stays unselectable until the shell has printed it; repeat the double click until then.
        for _ in range(20):
            subprocess.run(["xdotool", "mousemove", "--window", str(self.xid), "12", "8", "click", "--repeat",
                            "2", "--delay", "80", "1"], check=True)
            if read_clipboard(selection="primary") == b"hello":
                return
            time.sleep(0.25)
        raise AssertionError(self.wm_class + " did not select a word")

    def pasted(self):
        return open(self.out).read() if os.path.exists(self.out) else ""

    def close(self):
        self.process.kill()
        self.process.wait()


def test_terminals_get_no_copy_key_and_paste_with_shift_insert(driver, clients):
    for wm_class, command in Terminal.KINDS:
        print("  " + wm_class, flush=True)
        with tempfile.TemporaryDirectory() as folder:
            holder = clipboard_owner(b"user clip")
            empty = clipboard_owner(b"", selection="primary")
            terminal = clients(Terminal(wm_class, command, folder))
            activate(terminal)

            # Nothing selected: no key reaches the terminal, its program runs on, the clipboard is the user's.
            assert_equal(driver.capture(wm_class), "", "captured with nothing selected")
            assert terminal.program_runs(), "the terminal's program was interrupted by the capture"
            assert holder.poll() is None, "the clipboard changed hands"
            # Nor does a copy keystroke sent to whatever is front-most, which is the terminal.
            answer = driver.request({"keystroke": "", "key": "c"})
            assert answer.get("error", "").startswith(
                f'execution error: System Events here types no Cmd+c into "{wm_class}"'), answer
            assert terminal.program_runs(), "the terminal's program was interrupted by the keystroke"
            empty.kill()

            terminal.select_first_word()
            assert_equal(driver.capture(wm_class), "hello", "captured the terminal's selection")

            # The paste lands in the program's input line; PRIMARY is the terminal's word again afterwards.
            clients(Client("Other"))
            assert_equal(driver.command("paste_text", text="pasted line\n"), {"success": True}, "paste")
            wait_until(lambda: "pasted line" in terminal.pasted(), wm_class + " to paste")
            assert_equal(terminal.pasted(), "pasted line\n", "what the program read")
            assert terminal.program_runs(), "the terminal's program was interrupted by the paste"
            assert_equal(read_clipboard(selection="primary"), b"hello", "PRIMARY given back")
            assert_equal(read_clipboard(), b"pasted line\n", "the clipboard keeps the result")
            holder.kill()
            terminal.close()


def test_paste_text_lands_in_the_field(driver, clients):
    editor = clients(Client("Editor"))
    clients(Client("Other"))
    driver.request({"set_frontmost": "Editor"})
    assert_equal(driver.command("paste_text", text="hello paste"), {"success": True}, "reply")
    editor.wait_for_text("hello paste")
    assert_equal(active_window(), editor.xid, "the pasted-into window is active")
    assert_equal(editor.keys()[-1], ("v", True, False), "paste keys")
    assert_equal(read_clipboard(), b"hello paste", "clipboard")


def test_paste_html_offers_html_and_text(driver, clients):
    editor = clients(Client("Editor"))
    driver.request({"set_frontmost": "Editor"})
    assert_equal(driver.command("paste_html", html="<b>bold</b>", text="bold"), {"success": True}, "reply")
    editor.wait_for_text("bold")
    targets = clipboard_targets()
    for target in ["text/html", "UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8"]:
        assert target in targets, targets
    assert_equal(read_clipboard("text/html"), b"<b>bold</b>", "html")
    assert_equal(read_clipboard(), b"bold", "text")

    assert_equal(driver.command("paste_formatted_text", text="see [a](https://a.example)", formattingMode="auto"),
                 {"success": True}, "formatted")
    editor.wait_for_text("boldsee a: https://a.example")
    assert_equal(driver.command("copy_to_clipboard", text="copied via command"), None, "copy")
    assert_equal(read_clipboard(), b"copied via command", "copied")


def test_an_owner_that_never_answers_cannot_hang_the_capture(driver, clients):
    hung = clients(Client("Hang", "--hang-clipboard"))
    clients(Client("Copier", "--copy", "after the hang"))
    started = time.monotonic()
    assert_equal(driver.capture("Copier"), "after the hang", "captured")
    assert time.monotonic() - started < 20
    hung.close()
    text = read_clipboard()
    assert text is not None and not text.startswith(b"__wdlk_"), text


def test_a_clipboard_that_turns_into_a_picture_times_out_and_is_restored(driver, clients):
    holder = clipboard_owner(b"user clip")
    imager = clients(Client("Imager", "--copy-image"))
    assert_equal(driver.capture("Imager"), "", "captured")
    assert_equal(imager.keys(), [("c", True, False)], "keys")
    assert_equal(read_clipboard(), b"user clip", "restored")
    holder.wait(timeout=5)


def run_tests(tests, run=lambda test, driver, folder, keep: test(driver, folder, keep)):
    """Runs each test with a fresh driver in a folder of its own and a way to keep the programs it
    starts, which are closed afterwards; the exit status of the run."""
    failures = 0
    for name, test in tests:
        print(name, flush=True)
        started = []
        with tempfile.TemporaryDirectory() as folder:
            driver = Driver(folder)

            def keep(program):
                started.append(program)
                return program

            try:
                run(test, driver, folder, keep)
            except Exception:
                failures += 1
                traceback.print_exc()
                print("  FAILED", flush=True)
            finally:
                for program in started:
                    program.close()
                driver.close()
    print(f"{len(tests) - failures} of {len(tests)} passed")
    return 1 if failures else 0


def main():
    tests = [(name, fn) for name, fn in globals().items() if name.startswith("test_")]
    return run_tests(tests, lambda test, driver, folder, keep: test(driver, keep))


if __name__ == "__main__":
    sys.exit(main())
