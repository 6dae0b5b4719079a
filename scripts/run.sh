#!/usr/bin/env bash
# Builds the program and starts it. Without a display it says how to run it under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
if [ -x build/default/app/kanvik ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found. Start the window under a virtual X server with:"
    echo "  xvfb-run -a build/default/app/kanvik"
    exit 1
  fi
  exec build/default/app/kanvik "$@"
fi
exec build/default/cli/kanvik-cli samples/flower.bmp --outline 20 \
  --scheme build/flower.scheme.bmp --table build/flower.table.bmp
