#!/usr/bin/env bash
# Runs a command inside a throw-away desktop session: a private X server (Xvfb, 1920x1080, with a
# black root window, so that whatever a program draws stands out) with a small window manager
# (openbox), a private D-Bus session with an unlocked gnome-keyring, and a temporary HOME. Used
# by scripts/test-shell and the start-up benchmark.
#   desktop-session.sh COMMAND [ARGS...]
set -euo pipefail

if [ -z "${HOURLOOM_DESKTOP_SESSION:-}" ]; then
  for tool in xvfb-run dbus-run-session gnome-keyring-daemon gdbus openbox; do
    command -v "$tool" >/dev/null || { echo "desktop-session: $tool is missing; run scripts/setup" >&2; exit 1; }
  done
  export HOURLOOM_DESKTOP_SESSION=1
  exec xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24 -br -nolisten tcp" \
    dbus-run-session -- "$0" "$@"
fi

home=$(mktemp -d /tmp/hourloom-desktop.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
  XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Openbox shows its theme's client colour (white by default) behind a window between the two
# steps of a resize; black keeps what the window itself shows apart from the manager's frame.
mkdir -p "$home/.themes/hourloom-session/openbox-3"
printf '%s\n' 'window.active.client.color: #000000' 'window.inactive.client.color: #000000' \
  >"$home/.themes/hourloom-session/openbox-3/themerc"
printf '%s\n' '<openbox_config xmlns="http://openbox.org/3.4/rc">' \
  '<theme><name>hourloom-session</name></theme></openbox_config>' >"$home/openbox.xml"
openbox --sm-disable --config-file "$home/openbox.xml" >/dev/null 2>&1 &
pids+=($!)
# The daemon reads the password, creates and unlocks the login keyring, then goes to the
# background; it ends with the session bus. Nothing may ask the bus for the Secret Service
# before it is there, or the bus would start a second daemon that prompts for a password.
printf 'test' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
owned=""
for _ in $(seq 50); do
  if gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets 2>/dev/null | grep -q true; then
    owned=yes
    break
  fi
  sleep 0.1
done
[ -n "$owned" ] || { echo "desktop-session: the keyring did not start" >&2; exit 1; }
# The first reading loads the login keyring; done here, the programs under test find it ready.
secret-tool lookup name hourloom-session-warm-up >/dev/null 2>&1 || true

status=0
"$@" || status=$?
exit "$status"
