#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian 12 machine; does nothing when all is there.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# The packages of a list that are not installed yet.
missing_of() {
    while read -r package; do
        [ -n "$package" ] || continue
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || echo "$package"
    done < "$1"
}
mapfile -t missing < <(missing_of tools/apt-packages.txt)
# Node.js and npm may come from elsewhere than Debian; only fall back to Debian's when there are none.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
# The compositors and portals the Wayland tests run: what they recommend is the rest of a whole desktop.
mapfile -t rig_missing < <(missing_of tools/apt-rig-packages.txt)

if [ ${#missing[@]} -gt 0 ] || [ ${#rig_missing[@]} -gt 0 ]; then
    $sudo apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
if [ ${#rig_missing[@]} -gt 0 ]; then
    echo "Installing without what they recommend: ${rig_missing[*]}"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${rig_missing[@]}"
fi

if [ ! -f ui/node_modules/.package-lock.json ] || [ ui/package-lock.json -nt ui/node_modules/.package-lock.json ]; then
    (cd ui && npm ci --no-audit --no-fund)
fi
