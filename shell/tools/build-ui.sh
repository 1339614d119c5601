#!/usr/bin/env bash
# Builds the UI into a folder of the build tree: build-ui.sh <ui source folder> <output folder>
set -euo pipefail
ui="$1"
out="$2"
if [ ! -d "$ui/node_modules" ]; then
  echo "build-ui: $ui/node_modules is missing; run scripts/setup (or: cd ui && npm ci)" >&2
  exit 1
fi
cd "$ui"
npm run --silent build -- --outDir "$out" --emptyOutDir --logLevel warn
