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
source "$here/desk_user.sh"
desk_user_reexec "$0" "$@"

work=$(mktemp -d)
cleanup() {
    # The document portal, started with the bus, mounts its file system in the runtime folder.
    fusermount3 -uz "$work/run/doc" 2>/dev/null || fusermount -uz "$work/run/doc" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run" "$work/home"
mkdir "$work/bin" "$work/portals"
cp /usr/bin/kwin_wayland "$work/bin/kwin_wayland"
cp /usr/share/xdg-desktop-portal/portals/kde.portal "$work/portals/"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DESKTOP_PORTAL_DIR="$work/portals"
export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
unset DISPLAY WAYLAND_DISPLAY
export KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland
export GDK_BACKEND=wayland QT_QPA_PLATFORM=wayland KDE_FULL_SESSION=true KDE_SESSION_VERSION=5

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
