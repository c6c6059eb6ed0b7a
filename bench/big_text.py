"""A long selection through the real program: the selection held on PRIMARY by the window in front, the hotkey, Rewrite, and an
OpenAI-compatible server on 127.0.0.1 answering with a text as long. Times from the server's last byte to
the result drawn on screen (two frames after the result box is in the page), the longest the page's main
thread went without running a 5 ms timer meanwhile (until a second after the result is drawn), and the
program's PSS (program and WebKit processes) at the end above its PSS idle before the selection, read 3 s after
the result is drawn and again after a rest of 15 s more, in which the page's garbage is usually collected.
Beside them the longest the program's GTK main loop took to answer, from the click until the result is drawn
and from then until the rest is over and the history entry (both texts) is saved, next to the same over 3 s
idle: main_loop_probe reads a property of the program's tray item over the session bus every 20 ms, and the
main loop answers it."""
import glob
import http.server
import json
import os
import shutil
import subprocess
import sys
import threading
import time

from process_memory import tree_kib
from popup_window import BINARY, CLIENT, press_hotkey_until_revealed
from webdriver import Driver, WebDriverError, program_environment

PROBE = os.path.join(os.environ["WORDLARK_BUILD"], "bench", "main_loop_probe")
SIZES = ((1_000_000, 0.5, 100), (10_000_000, 1.5, 200))  # bytes, goal s after the reply, goal stall ms
WAIT_S = 180
REST_S = 15

STAMPS = """
const stamps = (window.__big = { longest: 0, drawn: null });
let last = performance.now();
(function tick() {
  const now = performance.now();
  stamps.longest = Math.max(stamps.longest, now - last);
  last = now;
  setTimeout(tick, 5);
})();
const observer = new MutationObserver(() => {
  if (!document.querySelector('[data-view="result"] [placeholder="AI result will appear here..."]')) return;
  observer.disconnect();
  requestAnimationFrame(() => requestAnimationFrame(() => {
    stamps.drawn = performance.timeOrigin + performance.now();
  }));
});
observer.observe(document.body, { subtree: true, childList: true });
"""


def prose(size):
    words = "the quick report shows that our team delivered every change on time and with care".split()
    lines, length, i = [], 0, 0
    while length < size:
        line = " ".join(words[(i + k) % len(words)] for k in range(14)) + "."
        lines.append(line if i % 6 else "")
        length += len(lines[-1]) + 1
        i += 1
    return "\n".join(lines)[:size]


class Answer(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        reply = json.dumps({"choices": [{"message": {"content": self.server.answer}}]}).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)
        self.wfile.flush()
        self.server.replied = time.time() * 1000

    def log_message(self, *args):
        pass


def start_selection_client(env, path):
    client = subprocess.Popen([CLIENT, "--class", "Writer", "--primary-file", path], stdout=subprocess.PIPE,
                              text=True, env=env)
    return client, json.loads(client.stdout.readline())["ready"]


def program_pid():
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                if f.read().split(b"\0")[0] == BINARY.encode():
                    return int(entry)
        except (OSError, ValueError):
            pass
    raise RuntimeError("the program is not running")


def start_main_loop_probe(pid):
    return subprocess.Popen([PROBE, f"org.kde.StatusNotifierItem-{pid}-1"], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, text=True)


def main_loop_answers(probe):
    """The probe's answers since it started: when each was asked (time.monotonic()) and how long it took in ms."""
    out, _ = probe.communicate(timeout=WAIT_S)
    if probe.returncode:
        raise RuntimeError("the main loop probe failed")
    return [tuple(map(float, line.split())) for line in out.splitlines()]


def longest(answers, start=float("-inf"), end=float("inf")):
    return max((took for asked, took in answers if start <= asked < end), default=0.0)


def wait_for_history(env, length):
    """Until the settings file holds both texts of the history entry."""
    deadline = time.monotonic() + WAIT_S
    while time.monotonic() < deadline:
        files = glob.glob(os.path.join(env["XDG_CONFIG_HOME"], "*", "wordlark-settings.json"))
        if files and os.path.getsize(files[0]) >= 2 * length:
            return
        time.sleep(0.1)
    raise TimeoutError("the history entry was never saved")


def page_value(driver, script):
    """The script's first truthy answer; a frozen page may keep a single call waiting for long."""
    deadline = time.monotonic() + WAIT_S
    while time.monotonic() < deadline:
        try:
            value = driver.execute_script(script, timeout=WAIT_S)
        except WebDriverError as error:
            if "timeout" not in error.error:
                raise
            continue
        if value:
            return value
        time.sleep(0.05)
    raise TimeoutError(f"waited in vain: {script}")


def one_size(size):
    text = prose(size)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Answer)
    server.answer = text
    threading.Thread(target=server.serve_forever, daemon=True).start()
    env, home = program_environment()
    env.update(NO_AT_BRIDGE="1", WORDLARK_OPENAI_API_BASE=f"http://127.0.0.1:{server.server_address[1]}",
               WORDLARK_DEFAULT_OPENAI_KEY="bench-key")
    client = None
    try:
        with Driver(BINARY, env=env) as driver:
            driver.wait_for("return document.readyState === 'complete'")
            pid = program_pid()
            probe = start_main_loop_probe(pid)
            time.sleep(3)
            loop_idle = longest(main_loop_answers(probe))
            idle = tree_kib(pid, ("Pss",))
            # The selection: PRIMARY held by the client window in front, longer than its field can hold.
            selection = os.path.join(home, "selection.txt")
            with open(selection, "w") as f:
                f.write(text)
            client, client_xid = start_selection_client(env, selection)
            press_hotkey_until_revealed(driver, client_xid)
            driver.wait_for("return !!document.querySelector('button[data-action-id=\"rewrite\"]')",
                            timeout=WAIT_S)
            driver.execute_script(STAMPS)
            probe = start_main_loop_probe(pid)
            driver.click(driver.find_element('button[data-action-id="rewrite"]'))
            drawn = page_value(driver, "return window.__big.drawn")
            drawn_at = time.monotonic() - (time.time() - drawn / 1000)
            time.sleep(1)
            stall = page_value(driver, "return window.__big.longest")
            time.sleep(2)
            grown = tree_kib(pid, ("Pss",)) - idle
            time.sleep(REST_S)
            rested = tree_kib(pid, ("Pss",)) - idle
            wait_for_history(env, len(text))
            answers = main_loop_answers(probe)
            return ((drawn - server.replied) / 1000, stall, grown / 1024, rested / 1024, size / 1e6,
                    (longest(answers, end=drawn_at), longest(answers, start=drawn_at), loop_idle))
    finally:
        if client is not None:
            client.kill()
            client.wait()
        server.shutdown()
        shutil.rmtree(home, ignore_errors=True)


def main():
    print(f"{'selection':<10} {'reply -> drawn s':>17} {'goal':>6} {'longest stall ms':>17} {'goal':>6} "
          f"{'PSS above idle MB':>18} {'/ text size':>12} {f'after {REST_S} s':>12} {'/ text size':>12} {'goal':>6} "
          f"{'main loop longest ms: to drawn':>31} {'then':>6} {'idle':>6}")
    for size, goal_s, goal_stall in SIZES:
        seconds, stall, grown_mb, rested_mb, text_mb, loop = one_size(size)
        print(f"{size / 1e6:>7.0f} MB {seconds:>17.2f} {goal_s:>6.1f} {stall:>17.0f} {goal_stall:>6} "
              f"{grown_mb:>18.0f} {grown_mb / text_mb:>12.1f} {rested_mb:>12.0f} {rested_mb / text_mb:>12.1f}"
              f" {3:>6} {loop[0]:>31.0f} {loop[1]:>6.0f} {loop[2]:>6.0f}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
