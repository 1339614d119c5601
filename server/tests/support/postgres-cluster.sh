#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the test suite, reached only through a socket folder:
#   postgres-cluster.sh start DIR   creates DIR, initdb, starts the server; prints nothing
#   postgres-cluster.sh stop DIR    stops the server and removes DIR
# Tests then connect to postgresql:///postgres?host=DIR&user=hourloom. As root, the server
# runs under the unprivileged user that scripts/setup creates (PostgreSQL refuses to run as
# root).
set -euo pipefail

action="${1:?start or stop}"
dir="${2:?cluster folder}"
run_as_user="hourloom-pg"

bindir=""
if command -v pg_config >/dev/null && [ -x "$(pg_config --bindir)/initdb" ]; then
  bindir="$(pg_config --bindir)"
fi
if [ -z "$bindir" ]; then
  for candidate in /usr/lib/postgresql/*/bin; do
    [ -x "$candidate/initdb" ] && bindir="$candidate"
  done
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$run_as_user" -- "$@"
  else
    "$@"
  fi
}

case "$action" in
  start)
    if [ -z "$bindir" ]; then
      echo "PostgreSQL is not installed (no initdb found); run scripts/setup" >&2
      exit 1
    fi
    if [ "$(id -u)" -eq 0 ] && ! id "$run_as_user" >/dev/null 2>&1; then
      echo "the user $run_as_user is missing; run scripts/setup" >&2
      exit 1
    fi
    # A cluster left by an interrupted run goes first.
    if [ -f "$dir/data/postmaster.pid" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    chmod 700 "$dir"
    [ "$(id -u)" -eq 0 ] && chown "$run_as_user" "$dir"
    as_owner "$bindir/initdb" -D "$dir/data" -U hourloom --auth=trust -E UTF8 --locale=C.UTF-8 \
      >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    # No TCP port: only the socket in the cluster's own folder. Durability is not needed for a
    # cluster that lives as long as one run of the suite (HOURLOOM_PG_DURABLE=1 keeps it, for
    # figures comparable with SQLite's).
    durability="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    [ "${HOURLOOM_PG_DURABLE:-}" = 1 ] && durability=""
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' $durability \
          -c max_connections=300 -c shared_buffers=64MB" start >/dev/null ||
      { cat "$dir/server.log" >&2; exit 1; }
    # Every test database copies template1: the extension the schema needs is there already.
    as_owner "$bindir/psql" -q -h "$dir" -U hourloom -d template1 \
      -c "CREATE EXTENSION IF NOT EXISTS btree_gist" >/dev/null
    ;;
  stop)
    if [ -n "$bindir" ] && [ -f "$dir/data/postmaster.pid" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
