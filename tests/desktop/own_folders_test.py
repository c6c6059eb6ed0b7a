#!/usr/bin/python3
"""The desktop harness gives every test folders and a session bus of its own. Run from a user's desktop
session (a HOME holding a locked login keyring that holds the program's key, the user's XDG folders, a
runtime folder and a session bus of the user's), a test inside the harness sees none of them: the keyring
the bus starts for it finds no key and asks for no password, and nothing of the user's changes."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, verdict  # noqa: E402
from desk_support import BUILD, IDENTIFIER  # noqa: E402
from webdriver import on_bus, start_keyring  # noqa: E402

HARNESS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "with_desktop.sh")
STORE_PROBE = os.path.join(BUILD, "tests", "desktop", "store_probe")
FOLDERS = ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR")


def make_locked_login_keyring():
    """On a bus of its own: a login keyring made with a password, holding the program's key; once the
    daemon ends, the keyring file stays behind locked, as a desktop's does after the user logs out."""
    env = dict(os.environ)
    keyring = start_keyring(env, env["HOME"])
    try:
        subprocess.run(["secret-tool", "store", "--label=Wordlark", "xdg:schema", IDENTIFIER, "key", "openaiKey"],
                       input='"sk-the-users-own"', text=True, env=env, check=True, timeout=30)
    finally:
        keyring.terminate()
        keyring.wait(timeout=30)
    return 0


def inside():
    """Runs inside the harness started from the user's session."""
    user_home = os.environ["USER_HOME"]
    for name in FOLDERS:
        path = os.environ.get(name, "")
        check(f"{name} is set to a folder", os.path.isdir(path), True)
        check(f"{name} lies outside the user's folders",
              os.path.commonpath([os.path.realpath(path), user_home]) == user_home, False)
    check("the session bus is not the user's",
          os.environ.get("DBUS_SESSION_BUS_ADDRESS") != os.environ["USER_BUS"], True)
    check("no keyring on the test's bus yet", on_bus("org.freedesktop.secrets"), False)
    with tempfile.TemporaryDirectory() as work:
        try:
            # The lookup starts gnome-keyring on the test's bus; with the user's locked keyring it would
            # find the key and wait for the password.
            ran = subprocess.run([STORE_PROBE, os.path.join(work, "settings.json"), "get", "openaiKey"],
                                 capture_output=True, text=True, timeout=25)
            answer = (ran.returncode, ran.stdout.splitlines()[:1])
        except subprocess.TimeoutExpired:
            answer = "no answer: the keyring waits for a password"
    check("the keyring the test's bus starts holds no key of the user's", answer, (0, ["absent"]))
    return verdict()


def snapshot(folder):
    """Every path below `folder` with its size and modification time."""
    found = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            info = os.lstat(path)
            found[os.path.relpath(path, folder)] = (info.st_size, info.st_mtime_ns)
    return found


def main():
    if sys.argv[1:] == ["make-keyring"]:
        return make_locked_login_keyring()
    if sys.argv[1:] == ["inside"]:
        return inside()

    user = tempfile.mkdtemp(prefix="wordlark-user-")
    try:
        home = os.path.join(user, "home")
        runtime = os.path.join(user, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_STATE_HOME=os.path.join(home, ".local", "state"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=runtime)
        for name in FOLDERS:
            os.makedirs(env[name], exist_ok=True)
        subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), "make-keyring"],
                       env=env, check=True, timeout=120)
        keyring_file = os.path.join(env["XDG_DATA_HOME"], "keyrings", "login.keyring")
        check("the user's login keyring is on disk", os.path.isfile(keyring_file), True)

        before = snapshot(user)
        env.update(USER_HOME=os.path.realpath(user), USER_BUS=os.environ["DBUS_SESSION_BUS_ADDRESS"])
        ran = subprocess.run([HARNESS, sys.executable, os.path.abspath(__file__), "inside"], env=env,
                             timeout=200)
        check("the test inside the harness passes", ran.returncode, 0)
        check("nothing of the user's folders changed", snapshot(user), before)
    finally:
        shutil.rmtree(user, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
