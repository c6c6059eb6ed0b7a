#!/usr/bin/env bash
# The API keys go to a real Secret Service (gnome-keyring), never into the settings file; a key found in an
# older settings file moves into the keyring and leaves the file with the next save.
set -euo pipefail
build=${WORDLARK_BUILD:?}
source_dir=${WORDLARK_SOURCE:?}
work=$(mktemp -d)
keyring=
cleanup() {
    if [ -n "$keyring" ]; then kill "$keyring" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# A keyring of our own on this test's session bus, its login collection created and unlocked.
printf %s test-password >"$work/password"
gnome-keyring-daemon --foreground --unlock --components=secrets <"$work/password" >"$work/keyring.log" 2>&1 &
keyring=$!
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true && break
    sleep 0.1
done

identifier=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["identity"]["identifier"])' \
    "$source_dir/config/app.json")
file=$work/settings/wordlark-settings.json
probe=$build/tests/desktop/store_probe
fail() {
    echo "FAILED: $*"
    exit 1
}
lookup() { secret-tool lookup xdg:schema "$identifier" key "$1" 2>/dev/null || true; }

# Keys set in one run reach the keyring only.
out=$("$probe" "$file" set openaiKey '"sk-desk-openai"' set anthropicKey '"sk-desk-anthropic"' \
    set theme '"dark"' save)
[ "$(lookup openaiKey)" = '"sk-desk-openai"' ] || fail "openaiKey in the keyring: '$(lookup openaiKey)'"
[ "$(lookup anthropicKey)" = '"sk-desk-anthropic"' ] || fail "anthropicKey in the keyring"
[ "$(cat "$file")" = $'{\n  "theme": "dark"\n}' ] || fail "the file holds: $(cat "$file")"
if grep -q "sk-desk" <<<"$out"; then fail "a key appeared in the log lines: $out"; fi

# The next run reads them back from the keyring.
out=$("$probe" "$file" get openaiKey get anthropicKey get theme)
[ "$out" = $'"sk-desk-openai"\n"sk-desk-anthropic"\n"dark"' ] || fail "read back: $out"

# A key left in an older file moves into the keyring when the file is loaded, and out of the file with the
# first save after that.
printf '{"anthropicKey": "sk-from-file", "theme": "light"}' >"$file"
out=$("$probe" "$file" get anthropicKey)
[ "$(head -1 <<<"$out")" = '"sk-from-file"' ] || fail "the file's key: $out"
grep -q "^note: store: anthropicKey moved from the settings file into the credential store$" <<<"$out" ||
    fail "no note of the move: $out"
if grep -q "sk-from-file" <<<"$(tail -n +2 <<<"$out")"; then fail "the key appeared in the log lines: $out"; fi
[ "$(lookup anthropicKey)" = '"sk-from-file"' ] || fail "the moved key in the keyring: '$(lookup anthropicKey)'"
"$probe" "$file" settle save >/dev/null
[ "$(cat "$file")" = $'{\n  "theme": "light"\n}' ] || fail "after the save the file holds: $(cat "$file")"
if grep -rq "sk-" "$(dirname "$file")"; then fail "a key is left in the settings folder"; fi
[ "$("$probe" "$file" get anthropicKey)" = '"sk-from-file"' ] || fail "the moved key is not read back"

echo "the keys live in the keyring and never in $file"
