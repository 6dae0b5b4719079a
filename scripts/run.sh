#!/usr/bin/env bash
# Builds the two programs alone (no tests, no benchmarks) and starts the window. Without a
# display it says how to run it under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --build
cmake --preset program
cmake --build --preset program --target kanvik kanvik-cli
program=build/program/app/kanvik
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Start the window under a virtual X server with:"
  echo "  xvfb-run -a $program"
  exit 1
fi
exec "$program" "$@"
