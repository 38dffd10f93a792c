#!/usr/bin/env bash
# Sets up, builds and starts the game. Options are passed to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSAMLOC_BUILD_TESTS=OFF \
  -DSAMLOC_BUILD_BENCH=OFF -DSAMLOC_WERROR=OFF >/dev/null
cmake --build build --target samloc
exec build/src/samloc "$@"
