#!/usr/bin/env bash
# Runs every benchmark that has been built, then the scripted measurements.
set -uo pipefail
build=${1:-build}
here=$(dirname "$0")
for bench in "$build"/bench/*_bench; do
    [ -x "$bench" ] && "$bench"
done
for script in "$here"/*_bench.sh; do
    [ -x "$script" ] && "$script" "$build"
done
exit 0
