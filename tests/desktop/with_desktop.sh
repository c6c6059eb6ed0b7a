#!/usr/bin/env bash
# Runs one desktop test inside its own virtual display (Xvfb), window manager (openbox) and session bus.
# usage: with_desktop.sh TEST [ARGS...]
#
# Xvfb picks a free display itself (-displayfd), so tests that run side by side never race for one.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: with_desktop.sh TEST [ARGS...]" >&2; exit 2; }

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 30 number <"$work/display" || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"
unset WAYLAND_DISPLAY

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
