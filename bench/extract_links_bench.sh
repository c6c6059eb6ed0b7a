#!/usr/bin/env bash
# extract_links on ~1 MB of prose with 1,000 labelled links, beside the same two patterns run by Node's
# RegExp on the same text in the same run. Prints both throughputs (MB/s) and their ratio.
# usage: extract_links_bench.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
bench="$build/bench/extract_links_bench"
[ -x "$bench" ] || cmake --build "$build" --target extract_links_bench >/dev/null
text=$(mktemp)
trap 'rm -f "$text"' EXIT
"$bench" --write-text "$text"

node_out=$(node "$here/extract_links_node.mjs" "$text")
cpp_out=$(WORDLARK_BENCH_TEXT="$text" "$bench" --benchmark_filter='Prose' --benchmark_format=json \
    --benchmark_min_time=1 2>/dev/null)
cpp_entries=$("$bench" --count "$text")

python3 - "$node_out" "$cpp_out" "$cpp_entries" "$(wc -c <"$text")" <<'PY'
import json, sys
node = json.loads(sys.argv[1])
cpp = {b["name"]: b["bytes_per_second"] / 1e6 for b in json.loads(sys.argv[2])["benchmarks"]}
entries, size = int(sys.argv[3]), int(sys.argv[4])
full, patterns = cpp["BM_ExtractLinks_Prose"], cpp["BM_LinkPatterns_Prose"]
print(f"text: {size} bytes, entries: {entries} (C++) / {node['entries']} (Node)")
if entries != node["entries"]:
    print("WARNING: the two engines found different entries")
print(f"extract_links (RE2, whole command):  {full:8.1f} MB/s")
print(f"link patterns only (RE2):            {patterns:8.1f} MB/s")
print(f"link patterns (Node RegExp):         {node['mbPerSecond']:8.1f} MB/s")
print(f"ratio extract_links / Node patterns: {full / node['mbPerSecond']:8.2f}")
print(f"ratio RE2 patterns / Node patterns:  {patterns / node['mbPerSecond']:8.2f}")
PY
