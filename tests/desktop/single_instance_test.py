#!/usr/bin/python3
"""The single-instance claim on the session bus: a second launch tells the running one and ends; the
running one's callback gets the launch's arguments and folder; after the first ends, a launch runs anew."""
import tempfile

from desk_support import check, probe

NAME = "app.wordlark.DeskProbe"


def main():
    first = probe("single", NAME)
    first.expect("primary", "the first launch")

    with tempfile.TemporaryDirectory() as folder:
        for extra in ([], ["--flag", "a file"]):
            second = probe("single", NAME, *extra, cwd=folder)
            second.expect("secondary", "a second launch")
            check(second.process.wait(timeout=20) == 0, "the second launch ends with status 0")
            args = " ".join(["single", NAME, *extra])
            line = first.line()
            check(line is not None and line.startswith("second-instance ") and line.endswith(
                args + " | " + folder), "the first launch hears of it: %r" % line)

    # Another name is another program.
    other = probe("single", NAME + "Other")
    other.expect("primary", "a program of another name")
    other.close()

    check(first.close() == 0, "the first launch ends cleanly")
    again = probe("single", NAME)
    again.expect("primary", "a launch after the first ended")
    again.close()
    print("PASS")


main()
