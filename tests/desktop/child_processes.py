"""The processes of the program under test: found by their executable, and the ones it started."""
import os
import subprocess


def children(pid):
    found = subprocess.run(["ps", "-o", "pid=", "--ppid", str(pid)], capture_output=True, text=True, timeout=10)
    return [int(p) for p in found.stdout.split()]


def executable_name(pid):
    try:
        return os.path.basename(os.readlink(f"/proc/{pid}/exe"))
    except OSError:
        return None  # gone already


def process_of(executable):
    """The pid of the running program started from `executable`."""
    executable = os.path.realpath(executable)
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink(f"/proc/{entry}/exe") == executable:
                    return int(entry)
            except OSError:
                pass
    return None


def web_processes(pid):
    """The WebKit web processes the program `pid` runs."""
    return {child for child in children(pid) if (executable_name(child) or "").startswith("WebKitWebProcess")}
