#!/usr/bin/python3
"""Where the popup opens on GNOME, which lets no client place itself: prepared by the Wayland window rules,
mutter centres it on the active monitor (its log tells each placement); prepared by GTK's rules alone,
as a native GTK window is, mutter places it by its own first fit."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, verdict  # noqa: E402
from waiting import poll  # noqa: E402
from wayland_desk import Held  # noqa: E402

RULES = [("wayland", True), ("gtk", False)]  # window rules, centred


def placements():
    with open(os.environ["MUTTER_LOG"]) as log:
        return [line for line in log if "PLACEMENT: " in line]


def main():
    for rules, centred in RULES:
        before = len(placements())
        popup = Held("popup", rules)
        try:
            check(f"the popup under {rules} rules is shown", popup.first, {"shown": True})
            placed = poll(lambda: [line for line in placements()[before:] if "Placing window" in line])
            check(f"mutter places it ({rules})", bool(placed), True)
            check(f"centred on the monitor: {centred}",
                  any("Centered window" in line for line in placements()[before:]), centred)
        finally:
            popup.close()
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
