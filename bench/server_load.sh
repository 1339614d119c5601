#!/usr/bin/env bash
# Load benchmark of hourloom-server with wrk: latency percentiles and throughput of
#   GET  /api/activities/  (a catalogue of 200 activities)
#   POST /api/areas/       (one committed write, one fsync, per request)
# at concurrency 1 and 32. Usage: bench/server_load.sh [seconds per run, default 10]
set -euo pipefail
cd "$(dirname "$0")/.."
duration="${1:-10}"
server=build/server/hourloom-server
[ -x "$server" ] || scripts/build >/dev/null

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
"$server" --listen 127.0.0.1:0 --data-dir "$work/data" >"$work/out" 2>"$work/log" &
pid=$!
for _ in $(seq 50); do grep -q listening "$work/out" 2>/dev/null && break; sleep 0.1; done
base=$(sed -n 's/^listening on //p' "$work/out")

post() { curl -sf -X POST "$base$1" -H 'Content-Type: application/json' ${3:+-H "Authorization: Bearer $3"} -d "$2"; }
access=$(post /api/auth/signup/ '{"email":"bench@example.com","password":"bench-password","password_confirm":"bench-password","turnstile_token":"bench"}' |
  sed -n 's/.*"access":"\([^"]*\)".*/\1/p')
area=$(post /api/areas/ '{"name":"Work","color":"#3b82f6"}' "$access" | sed -n 's/^{"id":\([0-9]*\).*/\1/p')
for i in $(seq 1 200); do
  post /api/activities/ "{\"name\":\"Activity $i\",\"icon\":\"icon:briefcase\",\"icon_color\":\"#3b82f6\",\"assignments\":[{\"area_id\":$area,\"percentage\":100}],\"goal\":{\"goalType\":\"minimum\",\"periodType\":\"daily\",\"targetMinutes\":30}}" "$access" >/dev/null
done

cat >"$work/post.lua" <<LUA
wrk.method = "POST"
wrk.body = '{"name":"Bench area","color":"#22c55e"}'
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Authorization"] = "Bearer $access"
LUA

run() {  # name concurrency wrk-args...
  local name=$1 connections=$2
  shift 2
  local threads=$((connections < 2 ? 1 : 2))
  wrk -t"$threads" -c"$connections" -d"${duration}s" --latency "$@" >"$work/wrk"
  local p50 p99 rps
  p50=$(awk '$1 == "50%" {print $2}' "$work/wrk")
  p99=$(awk '$1 == "99%" {print $2}' "$work/wrk")
  rps=$(awk '/^Requests\/sec/ {print $2}' "$work/wrk")
  if grep -q "Non-2xx" "$work/wrk"; then echo "warning: non-2xx answers in $name" >&2; fi
  printf '%-22s %11s %9s %9s %10s\n' "$name" "$connections" "$p50" "$p99" "$rps"
}

echo "hourloom-server load, ${duration}s per run, $(nproc) cores ($(uname -m))"
printf '%-22s %11s %9s %9s %10s\n' "request" "concurrency" "p50" "p99" "req/s"
for c in 1 32; do run "GET activities/ (200)" "$c" -H "Authorization: Bearer $access" "$base/api/activities/"; done
for c in 1 32; do run "POST areas/" "$c" -s "$work/post.lua" "$base/api/areas/"; done
