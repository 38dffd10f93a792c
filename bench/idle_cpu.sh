#!/usr/bin/env bash
# What the idle lobby costs in a real window: starts a virtual display (Xvfb, software OpenGL),
# opens the game in a window on it, waits for the lobby and its opening animations, then reads
# the process's CPU time from /proc over SECONDS and prints it as a share of one core, with the
# frames the window presented in that time (from the frame loop's own counter, logged at quit).
# Several builds may be given to compare them in one session; each is measured in turn.
# The lobby's letter event (a button that twinkles twice a second) shows only from 06:00 local
# time: TZ picks the hour (TZ=Asia/Ho_Chi_Minh after 23:00 UTC). Environment variables reach the
# game (SDL_RENDER_DRIVER=opengl: OpenGL even when the processor draws it).
# Usage: bench/idle_cpu.sh [SECONDS] BUILD_DIR_OR_BINARY...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
[ $# -gt 0 ] || set -- build-bench
command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
ticks=$(getconf CLK_TCK)

cpu_ticks() {  # utime + stime of a process, all its threads
  awk '{print $14 + $15}' "/proc/$1/stat"
}

# presented LOG: the frames presented, from the line the game logs at quit.
presented() {
  sed -n 's/.*Frames: [0-9]* stepped, \([0-9]*\) presented.*/\1/p' "$1" | tail -1
}

for target in "$@"; do
  bin=$target
  [ -d "$target" ] && bin="$target/src/samloc"
  [ -x "$bin" ] || { echo "missing $bin" >&2; exit 1; }
  # Two runs, one quitting 5 s after the lobby and one after 5 s + SECONDS: the second's extra
  # presented frames are the idle ones.
  declare -A frames=()
  for idle in 0 "$seconds"; do
    data="$work/data-$idle"
    rm -rf "$data"; mkdir -p "$data"
    log="$work/log-$idle"
    "$bin" --data-dir "$data" --width 1280 --height 720 >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 200); do
      grep -q "First lobby frame presented" "$log" "$data"/*.log 2>/dev/null && break
      sleep 0.1
    done
    sleep 5
    t0=$(cpu_ticks "$pid")
    sleep "$idle"
    t1=$(cpu_ticks "$pid")
    kill -TERM "$pid"
    wait "$pid" || true
    frames[$idle]=$(presented "$log")
    [ -n "${frames[$idle]}" ] || frames[$idle]=$(cat "$data"/*.log 2>/dev/null | presented /dev/stdin)
    if [ "$idle" != 0 ]; then
      awk -v b="$target" -v t="$((t1 - t0))" -v hz="$ticks" -v s="$seconds" \
        -v f0="${frames[0]:-0}" -v f1="${frames[$idle]:-0}" 'BEGIN {
          printf "%-40s idle lobby CPU %5.1f %% of one core over %d s, %.2f frames presented a second\n",
            b, 100 * t / hz / s, s, (f1 - f0) / s }'
    fi
  done
done
