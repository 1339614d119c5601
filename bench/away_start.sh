#!/usr/bin/env bash
# Runs build/bench/hourloom_away_bench [rounds] in a throw-away desktop session (Xvfb with
# openbox, a session bus; shell/tests/e2e/desktop-session.sh) with a private system bus and
# python3-dbusmock standing in for GNOME Mutter's idle monitor and logind, so that the sources
# find the services of a GNOME session on X11. Prints the load before and after.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${HOURLOOM_AWAY_BENCH_SESSION:-}" ]; then
  export HOURLOOM_AWAY_BENCH_SESSION=1
  exec shell/tests/e2e/desktop-session.sh "$0" "$@"
fi

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

exec 3< <(exec dbus-daemon --session --nofork --print-address 2>/dev/null)
pids+=($!)
read -r system_bus <&3
export DBUS_SYSTEM_BUS_ADDRESS="$system_bus"

/usr/bin/python3 -m dbusmock --session -t shell/tests/fakes/mutter_idle_monitor.py >/dev/null &
pids+=($!)
/usr/bin/python3 -m dbusmock --system -t logind >/dev/null &
pids+=($!)
for bus in session system; do
  name=org.gnome.Mutter.IdleMonitor
  [ "$bus" = system ] && name=org.freedesktop.login1
  for _ in $(seq 100); do
    gdbus call --"$bus" --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner "$name" 2>/dev/null | grep -q true && break
    sleep 0.1
  done
done
gdbus call --system --dest org.freedesktop.login1 --object-path /org/freedesktop/login1 \
  --method org.freedesktop.DBus.Mock.AddSession c1 seat0 1000 person true >/dev/null
export XDG_SESSION_ID=c1

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
build/bench/hourloom_away_bench "$@"
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
