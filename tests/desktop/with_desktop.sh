#!/usr/bin/env bash
# Runs one desktop test inside its own virtual display (Xvfb), window manager (openbox) and session bus.
# usage: with_desktop.sh TEST [ARGS...]
set -euo pipefail
test=$1
shift
exec xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" \
    dbus-run-session -- bash -c '
        openbox --sm-disable >/dev/null 2>&1 &
        wm=$!
        for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
        "$@"
        status=$?
        kill $wm 2>/dev/null
        exit $status' with_desktop "$test" "$@"
