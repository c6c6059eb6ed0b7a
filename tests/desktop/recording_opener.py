"""A stand-in for the user's default applications: one script, made the handler of the given MIME kinds,
notes every address it is asked to open and the environment it was started with."""
import os


def install_recording_opener(env, home, kinds):
    """Makes the recording script the default for `kinds` in the test's data and config folders; gives
    the file it appends each address to (the environment of its last run lands in that file + .environ)."""
    opened = os.path.join(home, "opened.txt")
    script = os.path.join(home, "recording-opener.sh")
    with open(script, "w") as out:
        out.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{opened}"\ncp /proc/$$/environ "{opened}.environ"\n')
    os.chmod(script, 0o755)
    apps = os.path.join(env["XDG_DATA_HOME"], "applications")
    os.makedirs(apps, exist_ok=True)
    with open(os.path.join(apps, "wordlark-recorder.desktop"), "w") as out:
        out.write("[Desktop Entry]\nType=Application\nName=Recorder\nNoDisplay=true\n"
                  f"Exec={script} %u\nMimeType={';'.join(kinds)};\n")
    with open(os.path.join(env["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as out:
        out.write("[Default Applications]\n" + "".join(f"{kind}=wordlark-recorder.desktop\n" for kind in kinds))
    return opened


def opened_urls(path):
    """The addresses the recorder was given so far, in order."""
    try:
        with open(path) as f:
            return f.read().split()
    except FileNotFoundError:
        return []
