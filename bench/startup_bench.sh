#!/usr/bin/env bash
# Start-up time (process start to first page loaded) and memory (PSS of the program and its WebKit
# child processes, one window loaded) of the program beside a bare WebKitGTK window, in one run.
# usage: startup_bench.sh [BUILD_DIR] [RUNS]   (wraps itself in a virtual desktop)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${2:-7}
if [ -z "${WORDLARK_BENCH_DESKTOP:-}" ]; then
    cmake --build "$build" --target bare_webview >/dev/null
    WORDLARK_BENCH_DESKTOP=1 exec "$here/../tests/desktop/with_desktop.sh" "$0" "$build" "$runs"
fi
exec python3 - "$build" "$runs" <<'PY'
import os, select, shutil, signal, statistics, subprocess, sys, tempfile, time

build, runs = sys.argv[1], int(sys.argv[2])
programs = {
    "wordlark": ([os.path.join(build, "wordlark")], "page loaded: wordlark://"),
    "bare WebKitGTK": ([os.path.join(build, "bench", "bare_webview")], "page loaded"),
}

def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found

def pss_kib(pid):
    total = 0
    for p in descendants(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total

def one_run(command, marker):
    home = tempfile.mkdtemp(prefix="wordlark-bench-")
    env = dict(os.environ, XDG_CONFIG_HOME=f"{home}/config", XDG_STATE_HOME=f"{home}/state",
               XDG_DATA_HOME=f"{home}/data", XDG_CACHE_HOME=f"{home}/cache", G_MESSAGES_DEBUG="wordlark")
    start = time.monotonic()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            start_new_session=True)
    loaded, buffer = None, b""
    try:
        deadline = start + 30
        while loaded is None and time.monotonic() < deadline:
            ready, _, _ = select.select([proc.stdout], [], [], 0.5)
            if not ready:
                continue
            chunk = os.read(proc.stdout.fileno(), 65536)
            if not chunk:
                break
            buffer += chunk
            if marker.encode() in buffer:
                loaded = time.monotonic() - start
        if loaded is None:
            raise RuntimeError(f"{command[0]} did not load its page: {buffer.decode(errors='replace')[-500:]}")
        time.sleep(1.0)  # let the web process finish its first layout before memory is read
        return loaded, pss_kib(proc.pid)
    finally:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait(timeout=10)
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
PY
