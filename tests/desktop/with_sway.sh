#!/usr/bin/env bash
# Runs one desktop test inside a headless sway (wlroots' headless backend, pixman renderer) and a session
# bus of its own, as an unprivileged user; the test and every program it starts are native Wayland
# clients of that sway. The test finds sway's IPC socket in SWAYSOCK.
# usage: with_sway.sh TEST [ARGS...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: with_sway.sh TEST [ARGS...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wayland_rig.sh"
# The portal folder stays empty: xdg-desktop-portal 1.16 would lend sway the interfaces of any installed
# backend.
wayland_rig "$0" "$@"
export WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 WLR_LIBINPUT_NO_DEVICES=1
export XDG_CURRENT_DESKTOP=sway
cat >"$work/config" <<'CONFIG'
output HEADLESS-1 resolution 1280x800 position 0 0
focus_on_window_activation focus
xwayland disable
CONFIG

set +e
dbus-run-session -- bash -c '
    sway -c "$1" >"$2/sway.log" 2>&1 &
    sway=$!
    shift 2
    for _ in $(seq 100); do
        socket=$(ls "$XDG_RUNTIME_DIR" | grep -E "^wayland-[0-9]+$" | head -n1)
        ipc=$(ls "$XDG_RUNTIME_DIR" | grep -E "^sway-ipc" | head -n1)
        [ -n "$socket" ] && [ -n "$ipc" ] && break
        sleep 0.1
    done
    [ -n "$socket" ] || { echo "sway did not start" >&2; exit 1; }
    export WAYLAND_DISPLAY=$socket SWAYSOCK=$XDG_RUNTIME_DIR/$ipc
    "$@"
    status=$?
    kill $sway 2>/dev/null
    exit $status' with_sway "$work/config" "$work" "$@"
status=$?
[ $status -eq 0 ] || { echo "--- sway's log:" >&2; tail -n 20 "$work/sway.log" >&2; }
exit $status
