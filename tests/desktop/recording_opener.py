"""A stand-in for the user's default applications: one script, made the handler of the given MIME kinds,
notes every address it is asked to open and the environment it was started with."""
import os


def install_recording_opener(env, home, kinds, failing_kinds=()):
    """Makes the recording script the default for `kinds` in the test's data and config folders; gives
    the file it appends each address to (the environment of its last run lands in that file + .environ).
    The handler of `failing_kinds` ("Failing Recorder") notes the address too, then ends with status 4,
    as a browser that cannot start does."""
    opened = os.path.join(home, "opened.txt")
    apps = os.path.join(env["XDG_DATA_HOME"], "applications")
    os.makedirs(apps, exist_ok=True)
    defaults = []
    for entry, name, status, handled in (("wordlark-recorder", "Recorder", 0, kinds),
                                         ("wordlark-failing-recorder", "Failing Recorder", 4, failing_kinds)):
        if not handled:
            continue
        script = os.path.join(home, entry + ".sh")
        with open(script, "w") as out:
            out.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{opened}"\ncp /proc/$$/environ "{opened}.environ"\n'
                      f"exit {status}\n")
        os.chmod(script, 0o755)
        with open(os.path.join(apps, entry + ".desktop"), "w") as out:
            out.write(f"[Desktop Entry]\nType=Application\nName={name}\nNoDisplay=true\n"
                      f"Exec={script} %u\nMimeType={';'.join(handled)};\n")
        defaults += [f"{kind}={entry}.desktop\n" for kind in handled]
    with open(os.path.join(env["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as out:
        out.write("[Default Applications]\n" + "".join(defaults))
    return opened


def opened_urls(path):
    """The addresses the recorder was given so far, in order."""
    try:
        with open(path) as f:
            return f.read().split()
    except FileNotFoundError:
        return []
