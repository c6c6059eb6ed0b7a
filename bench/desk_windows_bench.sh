#!/usr/bin/env bash
# Settings window latency of the real program under Xvfb and openbox: from a tray Activate call on the bus
# to the window mapped, and from a second launch to the window raised; medians of 20 tries each.
# usage: desk_windows_bench.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
export WORDLARK_BUILD=$build PYTHONPATH=$here/../tests/desktop
exec "$here/../tests/desktop/with_desktop.sh" "$here/desk_windows_bench.py"
