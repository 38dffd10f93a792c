#!/usr/bin/env bash
# Soak test of the save: runs the headless game on one data folder again and again, autoplaying
# classic matches, buying in the shop and claiming rewards, and kills it with SIGKILL at a random
# instant each time. After every kill a short run checks the save: the database passes SQLite's
# integrity check, nothing was moved aside, the wallet is never negative, and the save never
# fell back to its defaults (the launch count only grows, the gold stays stored).
#   scripts/soak.sh [KILLS] [BUILD_DIR]      (default 300 kills, build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-300}
build=${2:-build-test}
exe="$build/src/samloc"
[ -x "$exe" ] || { echo "soak: build $exe first"; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
# A copy, so that a rebuild during the soak does not swap the program under it.
cp "$exe" "$work/samloc"
exe="$work/samloc"

# One run's script: the day's bonus, then matches, a purchase and the time bonus in a random
# order, each followed by game time for the kill to land in.
make_script() {
  local seed=$1
  {
    echo '{"cmd":"advance","seconds":1.5}'
    echo '{"cmd":"click","node":"DailyBonusPanel/Base/BtnClaim"}'
    echo '{"cmd":"advance","seconds":1}'
    for part in $(echo match shop bonus match | tr ' ' '\n' | shuf --random-source=<(yes "$seed")); do
      case $part in
        match)
          echo '{"cmd":"goto","mode":"sam"}'
          echo '{"cmd":"advance","seconds":0.5}'
          echo '{"cmd":"autoplay","on":true}'
          for _ in 1 2 3; do
            echo '{"cmd":"click","node":"BtnStart"}'
            echo '{"cmd":"advance","seconds":45}'
            echo '{"cmd":"click","node":"BoardResult/Base/BtnClose"}'
            echo '{"cmd":"advance","seconds":1}'
          done
          echo '{"cmd":"event","name":"pause"}'
          echo '{"cmd":"click","node":"BtnBackToLobby"}'
          echo '{"cmd":"advance","seconds":1}' ;;
        shop)
          echo '{"cmd":"open","panel":"shop_diamond"}'
          echo '{"cmd":"advance","seconds":0.5}'
          echo '{"cmd":"click","node":"ShopPanel/Panel/PageDiamond/Items/Diamond2/BtnBuy"}'
          echo '{"cmd":"advance","seconds":0.5}'
          echo '{"cmd":"purchase","outcome":"success"}'
          echo '{"cmd":"advance","seconds":0.5}'
          echo '{"cmd":"open","panel":"shop_gold"}'
          echo '{"cmd":"click","node":"ShopPanel/Panel/PageGold/Items/Gold1/BtnBuy"}'
          echo '{"cmd":"advance","seconds":1}' ;;
        bonus)
          echo '{"cmd":"click","node":"Buttons/BtnTimeBonus"}'
          echo '{"cmd":"advance","seconds":0.5}'
          echo '{"cmd":"click","node":"TimeBonusPanel/Frame/BtnClaim"}'
          echo '{"cmd":"advance","seconds":1}'
          echo '{"cmd":"clock","shift":7200}'
          echo '{"cmd":"advance","seconds":1}'
          echo '{"cmd":"click","node":"TimeBonusPanel/Frame/BtnClaim"}'
          echo '{"cmd":"advance","seconds":1}' ;;
      esac
    done
    echo '{"cmd":"advance","seconds":600}'
  } > "$work/run.jsonl"
}

printf '%s\n' '{"cmd":"advance","seconds":0.2}' '{"cmd":"dump"}' > "$work/check.jsonl"
last_launch=0
had_gold=0
in_match=0  # kills that left a running match saved
min_gold=""
max_gold=0
start=$(date +%s)
for i in $(seq 1 "$kills"); do
  make_script "$i"
  "$exe" --headless --data-dir "$data" --seed "$i" --script "$work/run.jsonl" \
    > /dev/null 2> "$work/run.err" &
  pid=$!
  # A random instant from 50 ms to 1.5 s into the run.
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.05 + r / 32767 * 1.45 }')"
  kill -KILL "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true

  if ls "$data" | grep -q damaged; then echo "soak: kill $i: the save was moved aside"; exit 1; fi
  verdict=$(python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('PRAGMA integrity_check').fetchone()[0])" "$data/prefs.db")
  [ "$verdict" = ok ] || { echo "soak: kill $i: integrity check: $verdict"; exit 1; }
  out=$("$exe" --headless --data-dir "$data" --seed 1 --script "$work/check.jsonl" 2> "$work/check.err")
  if ls "$data" | grep -q damaged; then echo "soak: kill $i: the save was moved aside"; exit 1; fi
  read -r gold diamonds launch stored playing <<< "$(python3 -c '
import json, sys
d = [j for j in map(json.loads, sys.stdin) if "state" in j][-1]
p = d["prefs"]
print(d["wallet"]["gold"], d["wallet"]["diamonds"], p.get("count_launch", 0), int("Gold" in p),
      p.get("sam_imp", 0))
' <<< "$out")"
  if [ "$gold" -lt 0 ] || [ "$diamonds" -lt 0 ]; then
    echo "soak: kill $i: a negative wallet ($gold gold, $diamonds diamonds)"; exit 1
  fi
  if [ "$launch" -le "$last_launch" ]; then
    echo "soak: kill $i: the launch count went from $last_launch to $launch"; exit 1
  fi
  if [ "$had_gold" = 1 ] && [ "$stored" = 0 ]; then
    echo "soak: kill $i: the stored gold is gone"; exit 1
  fi
  last_launch=$launch
  in_match=$(( in_match + playing ))
  [ "$stored" = 1 ] && had_gold=1
  [ -z "$min_gold" ] || [ "$gold" -lt "$min_gold" ] && min_gold=$gold
  [ "$gold" -gt "$max_gold" ] && max_gold=$gold
done
echo "soak: $kills kills, every save whole: integrity ok, nothing moved aside, gold from" \
  "$min_gold to $max_gold (last $gold, $diamonds diamonds), $in_match in a saved match," \
  "$last_launch launches," \
  "$(( $(date +%s) - start )) s"
