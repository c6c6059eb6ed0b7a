#!/usr/bin/python3
"""The data-control clipboard facility against headless sway and native GTK windows, as the selection
road uses it while another application has the focus: it reads what the window copied, keeps a
snapshot of a picture, lends the clipboard to a text that the window pastes (and counts that read), and
gives the picture back."""
import json
import os
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, verdict  # noqa: E402
from waiting import WAIT, poll, wait_until  # noqa: E402
from wayland_desk import BUILD, CLIENT, Held, end, probe, start_client  # noqa: E402

FACILITY = os.path.join(BUILD, "tests", "desktop", "clipboard_facility_probe")
SELECTED = "Words the window copies."
RESULT = "Words the popup hands back."


class Facility:
    def __init__(self):
        self.process = subprocess.Popen([FACILITY, "clipboard"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        self.replies = []
        threading.Thread(target=self.collect, daemon=True).start()
        wait_until(lambda: self.replies, "the facility is ready")

    def collect(self):
        for line in self.process.stdout:
            self.replies.append(json.loads(line))

    def ask(self, line):
        count = len(self.replies)
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        wait_until(lambda: len(self.replies) > count, "an answer to " + line, timeout=WAIT)
        return self.replies[count]


def main():
    env = dict(os.environ, NO_AT_BRIDGE="1")
    keyboard = Held("keyboard")
    facility = Facility()
    check("the facility starts on sway", facility.replies[0], {"ready": True})
    writer = picture = None
    try:
        writer = start_client(env, SELECTED)
        probe("keys", "Control", "c")
        check("it reads what the focused window copied",
              poll(lambda: facility.ask("read") == {"text": SELECTED}), True)
        check("a text clipboard's snapshot is plain text", facility.ask("snapshot").get("plain_text_only"), True)

        picture = subprocess.Popen([CLIENT, "--class", "Painter", "--copy-image"], stdout=subprocess.PIPE,
                                   text=True, env=env)
        json.loads(picture.stdout.readline())
        wait_until(lambda: probe("front").get("app_id") == "painter", "the picture window in front")
        probe("keys", "Control", "c")
        check("a picture's snapshot keeps its form",
              poll(lambda: "image/png" in facility.ask("snapshot").get("types", [])), True)
        end(picture)
        picture = None

        wait_until(lambda: probe("front").get("app_id") == "writer", "the text window in front again")
        reads = facility.ask("reads")["reads"]
        check("the result goes on the clipboard", facility.ask("write " + RESULT), {"ok": True})
        probe("keys", "Control", "v")
        check("the window pastes it", poll(lambda: writer.texts[-1:] == [RESULT]), True)
        check("the paste counts as a read of ours", facility.ask(f"wait-read {reads}"), {"read": True})

        check("the snapshot goes back", facility.ask("restore"), {"ok": True})
        check("the clipboard offers the picture again, and only it", probe("types", "clipboard"),
              {"types": ["image/png"]})
    finally:
        for process in (writer, picture):
            if process is not None:
                end(process)
        facility.process.stdin.close()
        facility.process.wait(timeout=WAIT)
        keyboard.close()
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
