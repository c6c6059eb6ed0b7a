#!/usr/bin/env python3
"""Start-up cost of the stand-ins on the hotkey and paste roads (osascript's front-most application and
selected text, open -a), side by side with /bin/true in the same run: alternating runs, medians, ratios.

usage: standin_startup.py BUILD_DIR [OTHER_LIBEXEC_DIR]   (inside a virtual desktop)
A second folder of stand-ins (for example from an older build) is measured in the same rounds."""
import json
import os
import statistics
import subprocess
import sys
import time

from standin_scripts import FRONTMOST, selected_text

ROUNDS = 200
SELECTED = selected_text("Benchpad")


def run_once(argv):
    started = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
    os.waitpid(pid, 0)
    return (time.perf_counter_ns() - started) / 1e6


def main():
    build = sys.argv[1]
    folders = {"now": os.path.join(build, "libexec")}
    if len(sys.argv) > 2:
        folders["other"] = sys.argv[2]
    client = subprocess.Popen([os.path.join(build, "tests", "desktop", "select_client"), "--class", "Benchpad",
                               "--primary", "selected words"], stdout=subprocess.PIPE, text=True)
    json.loads(client.stdout.readline())  # {"ready": ...}: mapped, focused, owns PRIMARY
    commands = {"/bin/true": ["/bin/true"]}
    for label, folder in folders.items():
        osascript = os.path.join(folder, "osascript")
        out = subprocess.run([osascript, "-e", SELECTED], capture_output=True, text=True).stdout
        assert out == "selected words\n", out
        commands[f"{label}: front-most"] = [osascript, "-e", FRONTMOST]
        commands[f"{label}: selected text"] = [osascript, "-e", SELECTED]
        commands[f"{label}: open -a"] = [os.path.join(folder, "open"), "-a", "Benchpad"]
    times = {name: [] for name in commands}
    try:
        for _ in range(ROUNDS):
            for name, argv in commands.items():
                times[name].append(run_once(argv))
    finally:
        client.kill()
    base = statistics.median(times["/bin/true"])
    print(f"stand-in start-up, median of {ROUNDS} alternating runs")
    for name, samples in times.items():
        median = statistics.median(samples)
        print(f"  {name:28s} {median:7.2f} ms   {median / base:5.2f} x /bin/true")
    if "other" in folders:
        for query in ("front-most", "selected text", "open -a"):
            ratio = statistics.median(times[f"now: {query}"]) / statistics.median(times[f"other: {query}"])
            print(f"  now / other, {query}: {ratio:.2f}")


if __name__ == "__main__":
    main()
