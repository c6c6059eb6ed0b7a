#!/usr/bin/env bash
# From a real key press to the floating window on screen, on both capture roads, beside the fixed waits.
# usage: hotkey_bench.sh [BUILD_DIR]   (runs itself inside a virtual desktop)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../tests/desktop/with_desktop.sh" python3 "$here/hotkey_road.py" "$build"
