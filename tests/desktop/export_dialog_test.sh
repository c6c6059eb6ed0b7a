#!/usr/bin/env bash
# The export dialog is a real GTK file chooser: a path typed into it receives the exported settings.
set -euo pipefail
build=${WORDLARK_BUILD:?}
work=$(mktemp -d)
probe=
cleanup() {
    if [ -n "$probe" ]; then kill "$probe" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/chosen"
out="$work/chosen/exported.json"

"$build/tests/desktop/export_dialog_probe" >"$work/reply" 2>"$work/stderr" &
probe=$!

window=
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name '^Export Wordlark Settings$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    kill -0 "$probe" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "no export dialog appeared"
    cat "$work/reply" "$work/stderr"
    exit 1
fi

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.5 # let the name field take the focus
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$out"
xdotool key --clearmodifiers Return

for _ in $(seq 150); do
    kill -0 "$probe" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$probe" 2>/dev/null; then
    echo "the dialog did not close"
    exit 1
fi
wait "$probe"
probe=

expected_reply="{\"path\":\"$out\",\"success\":true}"
if [ "$(cat "$work/reply")" != "$expected_reply" ]; then
    echo "reply: $(cat "$work/reply"), expected: $expected_reply"
    exit 1
fi
expected_file='{
  "customPrompts": [],
  "customSearchEngines": [],
  "defaultProvider": "openai",
  "disabledBuiltIns": [],
  "formattingMode": "auto",
  "hotkey": "CmdOrCtrl+Shift+Space",
  "outputMode": "clipboard",
  "theme": "dark"
}'
if [ "$(cat "$out"; echo x)" != "${expected_file}x" ]; then
    echo "the exported file differs:"
    cat "$out"
    exit 1
fi
echo "exported through the dialog: $out"
