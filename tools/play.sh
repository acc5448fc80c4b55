#!/usr/bin/env bash
# Installs what is missing, builds the game and writes the demo content beside it, then starts the game.
# With --build-only it stops before starting the game.
set -euo pipefail
cd "$(dirname "$0")/.."

start=1
case "${1:-}" in
  "") ;;
  --build-only) start=0 ;;
  *) echo "usage: bash tools/play.sh [--build-only]" >&2; exit 2 ;;
esac

bash tools/install-deps.sh > build-deps.log 2>&1 || { cat build-deps.log; exit 1; }
# Only the game and its content are built; the folder's other settings (tests, benchmarks) are left as they
# are, so the test command after this one still finds its tests.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$(nproc)" --target quorvane content

if [ "$start" = 1 ]; then
  exec build/quorvane
fi
echo "play: the game is built at build/quorvane, its demo content at build/Content/"
