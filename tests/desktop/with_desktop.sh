#!/usr/bin/env bash
# Runs one desktop test inside its own virtual display (Xvfb), window manager (openbox) and session bus,
# with a home, XDG folders and a runtime folder of its own.
# usage: with_desktop.sh TEST [ARGS...]
#
# Xvfb picks a free display itself (-displayfd), so tests that run side by side never race for one.
# Started from a desktop session, nothing of the user's session is reached: a keyring the test's bus starts
# would otherwise open the user's login keyring and ask for its password, and the window manager, the
# default applications and the runtime sockets would be the user's.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: with_desktop.sh TEST [ARGS...]" >&2; exit 2; }

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_STATE_HOME=$HOME/.local/state
export XDG_CACHE_HOME=$HOME/.cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER SSH_AUTH_SOCK GNOME_KEYRING_CONTROL AT_SPI_BUS_ADDRESS

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 30 number <"$work/display" || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"

set +e
dbus-run-session -- bash -c '
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
    "$@"
    status=$?
    kill $wm 2>/dev/null
    exit $status' with_desktop "$@"
status=$?
exit $status
