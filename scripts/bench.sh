#!/usr/bin/env bash
# Builds a release tree and runs every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSAMLOC_WERROR=OFF >/dev/null
cmake --build build-bench
for b in build-bench/bench/bench_*; do
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done
