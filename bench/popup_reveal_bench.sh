#!/usr/bin/env bash
# The floating popup's reveal in the real program (show-floating event to floating-ready, key press to the
# reveal and to the page on screen, with and without the page's cached settings; medians of 20 hotkey
# presses) and the sizes of the page files, raw and Brotli.
# usage: popup_reveal_bench.sh [BUILD_DIR]   (runs itself inside a virtual desktop)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
export WORDLARK_BUILD=$build PYTHONPATH=$here/../tests/desktop
exec "$here/../tests/desktop/with_desktop.sh" "$here/popup_reveal.py"
