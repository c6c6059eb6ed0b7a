#!/usr/bin/env bash
# Start-up time (process start to first page loaded) and memory (PSS of the program and its WebKit
# child processes, one window loaded) of the program beside a bare WebKitGTK window, in one run. Then the
# memory in use idle after one popup show, and with the popup and the settings window open, beside the
# bare window shown with a page as large as the program's own.
# usage: startup_bench.sh [BUILD_DIR] [RUNS]   (wraps itself in a virtual desktop)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${2:-7}
if [ -z "${WORDLARK_BENCH_DESKTOP:-}" ]; then
    cmake --build "$build" --target bare_webview >/dev/null
    WORDLARK_BENCH_DESKTOP=1 exec "$here/../tests/desktop/with_desktop.sh" "$0" "$build" "$runs"
fi
exec python3 - "$build" "$runs" "$build/page" "$here" <<'PY'
import os, select, shutil, signal, statistics, subprocess, sys, tempfile, time

build, runs, dist = sys.argv[1], int(sys.argv[2]), sys.argv[3]
sys.path.insert(0, sys.argv[4])
from process_memory import tree_kib
programs = {
    "wordlark": ([os.path.join(build, "wordlark")], "page loaded: wordlark://"),
    "bare WebKitGTK": ([os.path.join(build, "bench", "bare_webview")], "page loaded"),
}

def pss_kib(pid):
    return tree_kib(pid, ("Pss",))

class Output:
    """A child's output, read as it comes, waited on for a marker to appear a number of times."""

    def __init__(self, proc):
        self.proc, self.buffer = proc, b""

    def wait_for(self, marker, count=1, timeout=30):
        deadline = time.monotonic() + timeout
        while self.buffer.count(marker.encode()) < count:
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError(f"no {marker!r} x{count}: {self.buffer.decode(errors='replace')[-500:]}")
            ready, _, _ = select.select([self.proc.stdout], [], [], min(left, 0.5))
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 65536)
                if not chunk:
                    raise RuntimeError("the program ended: " + self.buffer.decode(errors="replace")[-500:])
                self.buffer += chunk


def bench_env(home):
    return dict(os.environ, XDG_CONFIG_HOME=f"{home}/config", XDG_STATE_HOME=f"{home}/state",
                XDG_DATA_HOME=f"{home}/data", XDG_CACHE_HOME=f"{home}/cache", G_MESSAGES_DEBUG="wordlark",
                NO_AT_BRIDGE="1")


def end(proc):
    os.killpg(proc.pid, signal.SIGTERM)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait(timeout=10)

def one_run(command, marker):
    home = tempfile.mkdtemp(prefix="wordlark-bench-")
    start = time.monotonic()
    proc = subprocess.Popen(command, env=bench_env(home), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            start_new_session=True)
    try:
        Output(proc).wait_for(marker)
        loaded = time.monotonic() - start
        time.sleep(1.0)  # let the web process finish its first layout before memory is read
        return loaded, pss_kib(proc.pid)
    finally:
        end(proc)
        shutil.rmtree(home, ignore_errors=True)

results = {name: [] for name in programs}
for _ in range(runs):  # alternate the two so that both see the same machine load
    for name, (command, marker) in programs.items():
        results[name].append(one_run(command, marker))

summary = {}
for name, samples in results.items():
    start_ms = statistics.median(s[0] for s in samples) * 1000
    pss_mib = statistics.median(s[1] for s in samples) / 1024
    summary[name] = (start_ms, pss_mib)
    print(f"{name:16s} start-up to first page loaded: {start_ms:7.1f} ms   PSS: {pss_mib:6.1f} MiB"
          f"   (median of {len(samples)})")
ours, bare = summary["wordlark"], summary["bare WebKitGTK"]
print(f"ratio wordlark / bare: start-up {ours[0] / bare[0]:.2f}x, memory {ours[1] / bare[1]:.2f}x")

SETTLE = 2.0  # s after the last step before memory is read, the same for every program
POPUP, SETTINGS = "^Wordlark$", "^Wordlark Settings$"


def visible(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True)
    return bool(found.stdout.split())


def until(condition, what, timeout=10):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError("waited in vain: " + what)
        time.sleep(0.05)


def show_popup():
    """The hotkey shows the popup; the first presses may come before the program has grabbed it."""
    for _ in range(10):
        subprocess.run(["xdotool", "key", "ctrl+shift+space"], check=True)
        try:
            return until(lambda: visible(POPUP), "the popup shows", timeout=3)
        except RuntimeError:
            continue
    raise RuntimeError("the hotkey never showed the popup")


def wordlark_in_use(with_settings):
    """PSS of the program idle after one popup show, or with the popup and the settings window open."""
    home = tempfile.mkdtemp(prefix="wordlark-bench-")
    env = bench_env(home)
    proc = subprocess.Popen([os.path.join(build, "wordlark")], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, start_new_session=True)
    try:
        out = Output(proc)
        out.wait_for("page loaded: wordlark://")
        show_popup()
        if with_settings:
            # A second launch opens the settings window; the popup is then shown above it.
            subprocess.run([os.path.join(build, "wordlark")], env=env, check=True, timeout=20,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            out.wait_for("page loaded: wordlark://", count=2)
            until(lambda: visible(SETTINGS), "the settings window shows")
            until(lambda: not visible(POPUP), "the settings window takes the focus")
            show_popup()
        else:
            subprocess.run(["xdotool", "key", "ctrl+shift+space"], check=True)
            until(lambda: not visible(POPUP), "a second press hides the popup")
        time.sleep(SETTLE)
        return pss_kib(proc.pid)
    finally:
        end(proc)
        shutil.rmtree(home, ignore_errors=True)


def bare_in_use(page_bytes):
    home = tempfile.mkdtemp(prefix="wordlark-bench-")
    proc = subprocess.Popen([os.path.join(build, "bench", "bare_webview"), "--show", "--page-bytes",
                             str(page_bytes)], env=bench_env(home), stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, start_new_session=True)
    try:
        Output(proc).wait_for("page loaded")
        time.sleep(SETTLE)
        return pss_kib(proc.pid)
    finally:
        end(proc)
        shutil.rmtree(home, ignore_errors=True)


page_bytes = sum(os.path.getsize(os.path.join(folder, name)) for folder, _, names in os.walk(dist)
                 for name in names)
pairs = {"idle after one popup show": [], "popup and settings open": []}
for _ in range(runs):  # each figure beside its own bare run, alternating
    for name, with_settings in (("idle after one popup show", False), ("popup and settings open", True)):
        ours = wordlark_in_use(with_settings)
        bare = bare_in_use(page_bytes)
        pairs[name].append((ours, bare))
print(f"memory in use beside a bare WebKitGTK window shown with a {page_bytes}-byte page"
      f" (medians of {runs}, ratios pair by pair)")
for name, samples in pairs.items():
    ours = statistics.median(s[0] for s in samples) / 1024
    bare = statistics.median(s[1] for s in samples) / 1024
    ratio = statistics.median(s[0] / s[1] for s in samples)
    print(f"{name:28s} wordlark {ours:6.1f} MiB   bare {bare:6.1f} MiB   ratio {ratio:.2f}x")
PY
