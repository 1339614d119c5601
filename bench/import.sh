#!/usr/bin/env bash
# Bulk import and export on both engines: a fresh SQLite file, then a throw-away PostgreSQL
# cluster (durable, as bench/instances.sh makes it), removed afterwards.
#   bench/import.sh [entries, default 50000]
set -euo pipefail
cd "$(dirname "$0")/.."
entries="${1:-50000}"
bench=build/bench/hourloom_import_bench
[ -x "$bench" ] || cmake --build build --target hourloom_import_bench >/dev/null
. bench/lib/pg-cluster
psql -q "$(url postgres)" -c "CREATE DATABASE bench_import" >/dev/null
echo "uptime before: $(uptime)"
# The servers' request log (stderr) is left out; their errors are kept.
"$bench" "$entries" "$(url bench_import)" 2> >(grep -v ' info ' >&2)
echo "uptime after: $(uptime)"
