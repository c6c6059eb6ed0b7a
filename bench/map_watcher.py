"""Top-level windows being mapped and unmapped, stamped on the monotonic clock as xev reports them."""
import re
import subprocess
import threading
import time


class MapWatcher:
    """Top-level windows being mapped and unmapped, as xev sees them on the root window."""

    def __init__(self):
        self.events = []
        self.changed = threading.Condition()
        self.process = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                        stdout=subprocess.PIPE, text=True)
        threading.Thread(target=self._pump, daemon=True).start()

    def _pump(self):
        for line in self.process.stdout:
            match = re.match(r"(MapNotify|UnmapNotify) event", line)
            if match:
                with self.changed:
                    self.events.append((time.monotonic(), match.group(1)))
                    self.changed.notify_all()

    def wait(self, kind, after, timeout=10):
        end = time.monotonic() + timeout
        with self.changed:
            while True:
                for stamp, seen in self.events:
                    if seen == kind and stamp >= after:
                        return stamp
                left = end - time.monotonic()
                if left <= 0:
                    raise RuntimeError(f"no {kind} within {timeout} s")
                self.changed.wait(left)

    def close(self):
        self.process.kill()
        self.process.wait()
