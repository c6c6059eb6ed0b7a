#!/usr/bin/env bash
# Start-up cost of the osascript stand-in's queries beside /bin/true.
# usage: standin_startup_bench.sh [BUILD_DIR] [OTHER_LIBEXEC_DIR]   (runs itself inside a virtual desktop)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../tests/desktop/with_desktop.sh" python3 "$here/standin_startup.py" "$build" "${@:2}"
