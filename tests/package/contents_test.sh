#!/usr/bin/env bash
# The Debian package as Debian's tools see it: its control fields, its files (all below /usr, the same tree
# that cmake --install gives), lintian, the validators of the menu entry and the AppStream metadata, and a
# real install and removal by dpkg into a root of its own.
# usage: contents_test.sh PACKAGE BUILD_DIR VERSION SUMMARY
set -uo pipefail
[ $# -eq 4 ] || { echo "usage: contents_test.sh PACKAGE BUILD_DIR VERSION SUMMARY" >&2; exit 2; }
package=$1 build=$2 version=$3 summary=$4
id=app.wordlark.Wordlark

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
expect() { # what got expected
    if [ "$2" = "$3" ]; then echo "ok   $1"; else fail "$1: expected '$3', got '$2'"; fi
}

[ -f "$package" ] || { echo "FAIL no package at $package"; exit 1; }
expect "the file name" "$(basename "$package")" "wordlark_${version}_$(dpkg --print-architecture).deb"

field() { dpkg-deb --field "$package" "$1"; }
expect "Package" "$(field Package)" wordlark
expect "Version" "$(field Version)" "$version"
expect "the short description" "$(field Description | head -n 1)" "$summary"
[ "$(field Description | wc -l)" -gt 2 ] || fail "the description has no long form"
[ -n "$(field Maintainer)" ] && [ -n "$(field Homepage)" ] || fail "no Maintainer or Homepage"
depends=$(field Depends)
for library in libwebkit2gtk-4.1-0 libgtk-3-0 libsecret-1-0 libcurl4; do
    grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# Every file, and nothing else, below /usr.
expected="./usr/bin/wordlark
./usr/libexec/wordlark/open
./usr/libexec/wordlark/osascript
./usr/share/applications/$id.desktop
./usr/share/doc/wordlark/changelog.gz
./usr/share/doc/wordlark/copyright
./usr/share/icons/hicolor/128x128/apps/$id.png
./usr/share/icons/hicolor/256x256/apps/$id.png
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/metainfo/$id.metainfo.xml"
listing=$(dpkg-deb --contents "$package")
expect "the files" "$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)" "$expected"
outside=$(awk '{print $6}' <<<"$listing" | grep -v -e '^\./$' -e '^\./usr/' || true)
expect "nothing outside /usr" "$outside" ""

root=$work/root
dpkg-deb --extract "$package" "$root"
for size in 32 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    expect "the ${size} px icon's size" "$(python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read(24)
print("%dx%d" % struct.unpack(">II", data[16:24]))' "$icon")" "${size}x${size}"
done
for program in usr/bin/wordlark usr/libexec/wordlark/open usr/libexec/wordlark/osascript; do
    paths=$(readelf --dynamic "$root/$program" | grep -E 'RPATH|RUNPATH' || true)
    expect "$program has no run path" "$paths" ""
done

expect "desktop-file-validate's findings" "$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1)" ""
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

# Warnings lintian may give, each for its reason (README, "Install"); any error or other warning fails.
allowed_warnings="no-manual-page"
lintian --tag-display-limit 0 "$package" >"$work/lintian.txt" 2>&1
cat "$work/lintian.txt"
unexpected=$(grep -E '^[EW]: ' "$work/lintian.txt" | awk '{print $1, $3}' |
    grep -v -x -F -f <(tr ' ' '\n' <<<"$allowed_warnings" | sed 's/^/W: /') || true)
expect "lintian's errors and unexplained warnings" "$unexpected" ""

# cmake --install gives the tree the package holds.
DESTDIR=$work/installed cmake --install "$build" --prefix /usr --strip >/dev/null
diff -r "$work/installed" "$root" && echo "ok   cmake --install gives the package's tree" ||
    fail "cmake --install and the package differ"

# dpkg installs it into a root of its own, and its removal leaves nothing of it below /usr.
target=$work/dpkg
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates"
touch "$target/var/lib/dpkg/status" "$target/var/lib/dpkg/available"
export PATH=$PATH:/usr/sbin:/sbin
dpkg() { fakeroot dpkg --root="$target" --log=/dev/null "$@"; }
dpkg --force-depends --install "$package" >/dev/null || fail "dpkg --install"
expect "installed" "$(dpkg-query --admindir="$target/var/lib/dpkg" -W -f '${Status}' wordlark)" \
    "install ok installed"
[ -x "$target/usr/bin/wordlark" ] || fail "no /usr/bin/wordlark after the install"
dpkg --purge wordlark >/dev/null || fail "dpkg --purge"
expect "nothing left below /usr" "$(cd "$target" && find usr 2>/dev/null)" ""

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo PASS
