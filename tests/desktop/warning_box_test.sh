#!/usr/bin/env bash
# show_warning shows a real modal warning box titled "Wordlark"; closing it answers {"success":true}.
# Needs the GTK dialogs of the shell (src/shell/gtk/dialogs.cpp): without them no box appears and the
# test fails.
set -euo pipefail
probe="$WORDLARK_BUILD/tests/desktop/warning_box_probe"
out=$(mktemp)
trap 'rm -f "$out"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true' EXIT

"$probe" "The text could not be pasted." >"$out" &
pid=$!

window=""
for _ in $(seq 100); do # up to 10 s
    window=$(xdotool search --onlyvisible --name '^Wordlark$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the command answered without showing a box: $(cat "$out")"
        exit 1
    fi
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window titled Wordlark appeared"; exit 1; }

if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the command answered while the box was still open"
    exit 1
fi
[ -z "$(cat "$out")" ] || { echo "FAIL: replied before the box was closed"; exit 1; }

# Real key presses (XTest) go to the focused window; GTK ignores events sent to a window directly.
for _ in $(seq 5); do
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key Return
    for _ in $(seq 20); do
        kill -0 "$pid" 2>/dev/null || break 2
        sleep 0.1
    done
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the box did not close on Return"
    exit 1
fi
wait "$pid"
pid=""
reply=$(cat "$out")
[ "$reply" = '{"success":true}' ] || { echo "FAIL: reply was $reply"; exit 1; }
echo "PASS"
