#!/usr/bin/env bash
# A 1 MB and a 10 MB selection through the real program: from the AI reply to the result on screen, the
# page's longest stall meanwhile, and the memory in use at the end above idle.
# usage: big_text_bench.sh [BUILD_DIR]   (runs itself inside a virtual desktop)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
export WORDLARK_BUILD=$build PYTHONPATH=$here/../tests/desktop
exec "$here/../tests/desktop/with_desktop.sh" python3 "$here/big_text.py"
