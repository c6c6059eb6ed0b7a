"""The memory of a program and every process below it, from /proc/PID/smaps_rollup."""
import os


def tree(pid):
    """The pid and those of all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    children.setdefault(int(f.read().rsplit(")", 1)[1].split()[1]), []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def tree_kib(pid, fields):
    """The sum of the named smaps_rollup fields ("Pss", "Pss_Anon", ...) over the tree, in KiB."""
    prefixes = tuple(f"{field}:" for field in fields)
    total = 0
    for p in tree(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                total += sum(int(line.split()[1]) for line in f if line.startswith(prefixes))
        except OSError:
            pass
    return total
