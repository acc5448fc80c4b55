#!/usr/bin/env bash
# Installs what is missing, builds the game, writes the demo content beside it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh > build-deps.log 2>&1 || { cat build-deps.log; exit 1; }
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=OFF > /dev/null
cmake --build build -j "$(nproc)"

if [ ! -x build/quorvane-content ]; then
  echo "play: the content builder is not built yet, so there is no demo content to play; the game is built at build/quorvane" >&2
  exit 1
fi
build/quorvane-content
exec build/quorvane
