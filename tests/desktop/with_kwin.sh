#!/usr/bin/env bash
# Runs one desktop test inside a headless KWin (kwin_wayland --virtual) with the desktop portal and its
# KDE backend on a session bus of its own, as an unprivileged user; the test and every program it starts
# are native Wayland clients of that KWin.
# usage: with_kwin.sh TEST [ARGS...]
#
# Two workarounds belong to this rig alone: kwin_wayland carries a file capability that an unprivileged
# user may not execute, so a plain copy of the same name runs; and KWIN_WAYLAND_NO_PERMISSION_CHECKS lets
# the test's own fake-input client type (a real session grants that through desktop entries). The portal
# is pinned to its KDE backend: xdg-desktop-portal 1.16 would borrow a missing interface from any other
# backend installed.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: with_kwin.sh TEST [ARGS...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wayland_rig.sh"
wayland_rig "$0" "$@"
mkdir "$work/bin"
cp /usr/bin/kwin_wayland "$work/bin/kwin_wayland"
cp /usr/share/xdg-desktop-portal/portals/kde.portal "$work/portals/"
export KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 XDG_CURRENT_DESKTOP=KDE QT_QPA_PLATFORM=wayland
export KDE_FULL_SESSION=true KDE_SESSION_VERSION=5

set +e
dbus-run-session -- bash -c '
    work=$1
    shift
    QT_QPA_PLATFORM=offscreen "$work/bin/kwin_wayland" --virtual --socket wayland-kwin --width 1280 \
        --height 800 --no-lockscreen >"$work/kwin.log" 2>&1 &
    kwin=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/wayland-kwin" ] && break
        sleep 0.1
    done
    [ -S "$XDG_RUNTIME_DIR/wayland-kwin" ] || { echo "KWin did not start" >&2; exit 1; }
    export WAYLAND_DISPLAY=wayland-kwin
    # Portals started by the bus see this session.
    dbus-update-activation-environment WAYLAND_DISPLAY XDG_RUNTIME_DIR XDG_DESKTOP_PORTAL_DIR \
        XDG_CURRENT_DESKTOP XDG_SESSION_TYPE QT_QPA_PLATFORM HOME XDG_CONFIG_HOME XDG_DATA_HOME \
        KDE_FULL_SESSION KDE_SESSION_VERSION
    "$@"
    status=$?
    kill $kwin 2>/dev/null
    exit $status' with_kwin "$work" "$@"
status=$?
[ $status -eq 0 ] || { echo "--- KWin's log:" >&2; tail -n 20 "$work/kwin.log" >&2; }
exit $status
