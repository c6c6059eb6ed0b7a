"""Shared pieces of the desk desktop tests: child programs read line by line with a bound on waiting."""
import os
import select
import subprocess
import sys
import time

BUILD = os.environ.get("WORDLARK_BUILD", os.path.join(os.path.dirname(__file__), "../../build"))
PROBE = os.path.join(BUILD, "tests", "desktop", "desk_probe")
WAIT = 20.0  # seconds: a bound against hanging, never a measurement


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


class Child:
    """A program whose standard output is read one line at a time."""

    def __init__(self, args, cwd=None, env=None):
        self.args = args
        self.process = subprocess.Popen(
            args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=cwd, env=env, text=True, bufsize=1
        )
        self.pending = ""

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def line(self, timeout=WAIT):
        """The next line, or None when none came within `timeout` or the program ended."""
        deadline = time.monotonic() + timeout
        fd = self.process.stdout.fileno()
        while "\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([fd], [], [], left)
            if not ready:
                return None
            chunk = os.read(fd, 4096).decode()
            if not chunk:
                return None
            self.pending += chunk
        line, self.pending = self.pending.split("\n", 1)
        return line

    def expect(self, wanted, what=None):
        line = self.line()
        check(line == wanted, "%s: wanted %r, got %r" % (what or " ".join(self.args), wanted, line))

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode


def probe(*args, cwd=None):
    env = dict(os.environ, NO_AT_BRIDGE="1")
    return Child([PROBE, *args], cwd=cwd, env=env)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)
