#!/usr/bin/env bash
# Timeline commands at concurrency 32: one SQLite instance, one PostgreSQL instance and two
# PostgreSQL instances on one database, side by side. Starts a throw-away PostgreSQL cluster
# (as the server suite does) and removes it afterwards.
#   bench/instances.sh [seconds per setup, default 10]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
bench=build/bench/hourloom_instances_bench
[ -x "$bench" ] || cmake --build build --target hourloom_instances_bench >/dev/null
. bench/lib/pg-cluster
for name in one two; do
  psql -q "$(url postgres)" -c "CREATE DATABASE bench_$name" >/dev/null
done
"$bench" "$seconds" "$(url bench_one)" "$(url bench_two)"
