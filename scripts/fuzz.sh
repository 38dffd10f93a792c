#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang-14, the game under ASan and UBSan) in build-fuzz
# and runs each from its seed corpus, the given seconds shared among them (default 60).
# Fails on the first crash or sanitizer report; the input that did it is kept in
# build-fuzz/findings/<target>/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
total=${1:-60}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DSAMLOC_FUZZ=ON -DSAMLOC_WERROR=OFF -DSAMLOC_BUILD_TESTS=OFF -DSAMLOC_BUILD_BENCH=OFF \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build build-fuzz -j "$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in build-fuzz/fuzz/fuzz_*; do [ -x "$exe" ] && targets+=("${exe##*/fuzz_}"); done
fi
per=$(( total / ${#targets[@]} ))
[ "$per" -lt 3 ] && per=3
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for t in "${targets[@]}"; do
  work=build-fuzz/findings/$t
  rm -rf "$work" && mkdir -p "$work/corpus"
  seeds=fuzz/corpus/$t
  [ -d "$seeds" ] || { echo "fuzz: $t has no seed corpus in $seeds"; exit 1; }
  if ! build-fuzz/fuzz/fuzz_"$t" -max_total_time="$per" -timeout=20 -rss_limit_mb=2560 \
      -artifact_prefix="$work/" "$work/corpus" "$seeds" > "$work/log" 2>&1; then
    echo "fuzz: $t failed; the input is in $work/"
    grep -E "ERROR|SUMMARY|runtime error" "$work/log" | head -5
    exit 1
  fi
  echo "fuzz: $t $(grep -E '^#[0-9]+.*DONE' "$work/log" | tail -1 | awk '{print $1, "runs,", "cov", $4}')"
done
