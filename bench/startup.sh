#!/usr/bin/env bash
# Times the whole headless game from start to the lobby and out (`samloc --headless`) against the
# floor program built from bench/floor (SDL video, SDL_ttf with one font, one durable SQLite
# write), each the median of RUNS runs, on a first start (empty data folder) and on a relaunch,
# and prints the ratios. Build a release tree first (scripts/bench.sh does).
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-21}
game="$build/src/samloc"
floor="$build/bench/samloc_floor"
for b in "$game" "$floor"; do
  [ -x "$b" ] || { echo "missing $b: build $build first" >&2; exit 1; }
done
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script="$work/start.jsonl"
printf '%s\n' '{"cmd":"advance","seconds":0.05}' \
  '{"cmd":"expect","path":"state","equals":"__HALL__"}' '{"cmd":"event","name":"quit"}' >"$script"

# median_ms MODE CMD...: MODE "fresh" gives every run an empty data folder, "relaunch" one kept
# folder; DATA in the command stands for the folder.
median_ms() {
  local mode=$1; shift
  local times=() data="$work/kept" t0 t1
  mkdir -p "$data"
  for _ in $(seq "$runs"); do
    [ "$mode" = fresh ] && { rm -rf "$work/fresh"; mkdir -p "$work/fresh"; data="$work/fresh"; }
    local cmd=("${@//DATA/$data}")
    t0=$(date +%s%N)
    "${cmd[@]}" >/dev/null 2>&1 || { echo "failed: ${cmd[*]}" >&2; exit 1; }
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

for mode in fresh relaunch; do
  f=$(median_ms "$mode" "$floor" DATA)
  g=$(median_ms "$mode" "$game" --headless --data-dir DATA --script "$script")
  echo "$mode: samloc --headless start -> lobby -> quit ${g} ms, floor ${f} ms, ratio $(awk -v g="$g" -v f="$f" 'BEGIN {printf "%.2f", g / f}')"
done
