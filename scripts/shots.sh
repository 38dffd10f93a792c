#!/usr/bin/env bash
# Runs every script under scripts/headless/ with a fixed seed and clock and collects the
# screenshots in OUT (default shots-all/), so two builds can be compared with cmp. Fails when
# a script exits non-zero (one of its expectations failed) or prints an error line.
# Usage: scripts/shots.sh [BUILD_DIR] [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build-test}")
out=$(realpath -m "${2:-shots-all}")
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
rm -rf "$out"; mkdir -p "$out"
run() {  # name, data dir, seed, clock
  local work; work=$(mktemp -d)
  (cd "$work" && mkdir -p shots && ln -s "$OLDPWD/tests" tests &&
     "$build/src/samloc" --headless --data-dir "$2" --seed "$3" --clock "$4" \
       --script "$OLDPWD/scripts/headless/$1.jsonl" >"$out/$1.out" 2>"$out/$1.err" < /dev/null) || echo "$1: exit $?" >>"$out/failures"
  for f in "$work"/shots/*.png; do [ -e "$f" ] && mv "$f" "$out/$1--$(basename "$f")"; done
  rm -rf "$work"
}
for s in scripts/headless/*.jsonl; do
  name=$(basename "$s" .jsonl)
  case "$name" in *_setup) continue ;; esac
  data=$(mktemp -d)
  seed=1; clock=2026-12-22T10:00:00
  [ "$name" = table_results ] && seed=24
  [ "$name" = event ] && seed=2
  if [ -f "scripts/headless/${name}_setup.jsonl" ]; then
    run "${name}_setup" "$data" "$seed" "$clock"
    clock=2026-12-22T10:01:00
  fi
  run "$name" "$data" "$seed" "$clock"
  rm -rf "$data"
done
echo "$(ls "$out"/*.png 2>/dev/null | wc -l) screenshots in $out"
for f in "$out"/*.out; do
  grep -q '"error"' "$f" && { echo "$(basename "$f" .out):"; grep '"error"' "$f"; } >>"$out/failures"
done
[ ! -f "$out/failures" ] || { cat "$out/failures"; exit 1; }
