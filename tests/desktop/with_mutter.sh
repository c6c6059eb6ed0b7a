#!/usr/bin/env bash
# Runs one desktop test inside a headless mutter (GNOME's compositor, one virtual monitor) with the
# desktop portal and its GNOME backend on a session bus of its own, as an unprivileged user; the test and
# every program it starts are native Wayland clients of that mutter.
# usage: with_mutter.sh TEST [ARGS...]
#
# A headless seat has no keyboard, and no window gets the keyboard focus without one: the rig holds a
# remote-desktop session of mutter's own (org.gnome.Mutter.RemoteDesktop) that tests type through
# (mutter_keys.py), and types one key at once, as the seat gets its keyboard only with the first key.
# mutter's log, where it tells how it placed each window, is in MUTTER_LOG.
# The portal is pinned to its GNOME backend: xdg-desktop-portal 1.16 would borrow a missing interface
# (GlobalShortcuts) from any other backend installed.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: with_mutter.sh TEST [ARGS...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wayland_rig.sh"
wayland_rig "$0" "$@"
cp /usr/share/xdg-desktop-portal/portals/gnome.portal "$work/portals/"
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome GSETTINGS_BACKEND=dconf MUTTER_LOG="$work/mutter.log"

set +e
dbus-run-session -- bash -c '
    work=$1
    here=$2
    shift 2
    MUTTER_DEBUG=placement mutter --headless --wayland --no-x11 --wayland-display wayland-mutter \
        --virtual-monitor 1280x800 >"$MUTTER_LOG" 2>&1 &
    mutter=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/wayland-mutter" ] && break
        sleep 0.1
    done
    [ -S "$XDG_RUNTIME_DIR/wayland-mutter" ] || { echo "mutter did not start" >&2; exit 1; }
    export WAYLAND_DISPLAY=wayland-mutter
    python3 "$here/mutter_keys.py" hold >"$work/keyboard" &
    keyboard=$!
    for _ in $(seq 100); do
        grep -q keyboard "$work/keyboard" && break
        sleep 0.1
    done
    grep -q keyboard "$work/keyboard" || { echo "mutter gave the seat no keyboard" >&2; exit 1; }
    # Portals started by the bus see this session.
    dbus-update-activation-environment WAYLAND_DISPLAY XDG_RUNTIME_DIR XDG_DESKTOP_PORTAL_DIR \
        XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE GDK_BACKEND HOME XDG_CONFIG_HOME \
        XDG_DATA_HOME GSETTINGS_BACKEND
    "$@"
    status=$?
    kill $keyboard $mutter 2>/dev/null
    exit $status' with_mutter "$work" "$here" "$@"
status=$?
[ $status -eq 0 ] || { echo "--- mutter's log:" >&2; tail -n 20 "$work/mutter.log" >&2; }
exit $status
