"""Checks that are counted rather than raised, so that one run reports every case of a table."""

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(what)
        print(f"FAIL {what}: expected {expected!r}, got {got!r}", flush=True)
    else:
        print(f"ok   {what}", flush=True)


def verdict():
    """The exit status of the run: 1 with a count of the failures, else 0 with PASS."""
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("PASS")
    return 0
