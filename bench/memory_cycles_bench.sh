#!/usr/bin/env bash
# Growth of the program's own memory over many popup and settings-window cycles, beside the growth over the
# first 10 cycles of the same run.
# usage: memory_cycles_bench.sh [BUILD_DIR]   (runs itself inside a virtual desktop)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
export WORDLARK_BUILD=$build PYTHONPATH=$here/../tests/desktop
exec "$here/../tests/desktop/with_desktop.sh" /usr/bin/python3 "$here/memory_cycles.py"
