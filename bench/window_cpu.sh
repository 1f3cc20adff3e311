#!/usr/bin/env bash
# CPU the game uses in its window, as a share of one core (from /proc):
#   deal: a level from a fresh profile (--level 12), its first 4 seconds: the
#         deal and the opening;
#   rest: a new player's first lesson waiting for a tap, only its arrow
#         moving, seconds 6 to 16 after start;
#   main: a returning player (at level 12) on the main scene, its start
#         screen's play button clicked at 3 s, seconds 6 to 16.
# Every screen a player can open, each left waiting once settled:
#   build-ci/bench/screen_costs --rest 10
# Needs a display (e.g. Xvfb :9 -screen 0 800x1400x24 & export DISPLAY=:9).
#   bench/window_cpu.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build-ci}
game="$build/app/tripeaks"
[ -x "$game" ] || { echo "window_cpu: no $game (build first)" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "window_cpu: no DISPLAY (run under Xvfb)" >&2; exit 1; }
hz=$(getconf CLK_TCK)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# A profile that has reached level 12, made without a window.
returning() {
  printf '{"cmd":"quit"}\n' | "$game" --drive --offscreen --data-dir "$1" --level 12 >/dev/null 2>&1
}

# Clicks the start screen's play button (centred, four fifths of the way
# down the window) 3 seconds after the game starts.
play() {
  sleep 3
  local w
  w=$(xdotool search --sync --pid "$1" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove --window "$w" $((WIDTH / 2)) $((HEIGHT * 79 / 100)) click 1
}

# measure FROM TO PREPARE ACT ARGS...: % of a core between FROM and TO
# seconds after start, the profile folder first given to PREPARE, the game's
# pid to ACT (run beside it); "-" for neither.
measure() {
  local from=$1 to=$2 prepare=$3 act=$4
  shift 4
  local dir
  dir=$(mktemp -d)
  [ "$prepare" = - ] || "$prepare" "$dir"
  "$game" --data-dir "$dir" "$@" >/dev/null 2>&1 &
  local pid=$!
  [ "$act" = - ] || "$act" "$pid" >/dev/null 2>&1 &
  sleep "$from"
  local a
  a=$(ticks "$pid")
  sleep "$((to - from))"
  local b
  b=$(ticks "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$dir"
  awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$((to - from))" 'BEGIN { printf "%.1f", (b - a) * 100 / hz / s }'
}

command -v xdotool >/dev/null || { echo "window_cpu: needs xdotool (scripts/deps.sh)" >&2; exit 1; }
echo "deal (level 12, first 4 s):           $(measure 0 4 - - --level 12) % of a core"
echo "rest (first lesson, arrow, 6-16 s):   $(measure 6 16 - -) % of a core"
echo "main (returning player, 6-16 s):      $(measure 6 16 returning play) % of a core"
