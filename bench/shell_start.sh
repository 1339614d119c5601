#!/usr/bin/env bash
# Cold start and memory of the desktop program beside a bare WebKitGTK window showing the same
# embedded pages (see README.md). Needs a release build: scripts/build.
#   bench/shell_start.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
shell=build/shell/hourloom
floor=build/bench/hourloom_bare_webview
for binary in "$shell" "$floor"; do
  [ -x "$binary" ] || { echo "shell_start: $binary is missing; run scripts/build" >&2; exit 1; }
done
exec shell/tests/e2e/desktop-session.sh node bench/shell_start.mjs "$PWD/$shell" "$PWD/$floor" "${1:-10}"
