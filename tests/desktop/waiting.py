"""Bounded polling for the desktop tests: every wait stops by itself."""
import time

WAIT = 20.0  # seconds: a bound against hanging, never a measurement


def poll(condition, timeout=WAIT, interval=0.02):
    """The first true value of `condition()`, or its last value once `timeout` has passed."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


def wait_until(condition, what, timeout=WAIT):
    """The first true value of `condition()`; TimeoutError naming `what` once `timeout` has passed."""
    value = poll(condition, timeout)
    if not value:
        raise TimeoutError("waited in vain: " + what)
    return value
