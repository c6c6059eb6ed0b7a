#!/usr/bin/env bash
# Runs every benchmark: the program built from each bench/*_bench.cpp, then each bench/*_bench.sh script.
# A benchmark that fails (or was not built) does not stop the others, but fails the run at the end.
# usage: run_all.sh [BUILD_DIR]
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
failed=()
for source in "$here"/*_bench.cpp; do
    name=$(basename "$source" .cpp)
    echo "== $name"
    "$build/bench/$name" || failed+=("$name")
done
for script in "$here"/*_bench.sh; do
    name=$(basename "$script")
    echo "== $name"
    bash "$script" "$build" || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]}" >&2
    exit 1
fi
