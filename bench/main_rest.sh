#!/usr/bin/env bash
# The main scene at rest in its window while a win streak's countdown runs
# (a player on level 40, nothing else moving): frames presented a second,
# counted through the X server, and CPU as a share of one core (from /proc),
# over 10 seconds. Twice: a streak begun a minute ago (its button counts days
# and hours) and one with 20 minutes left (minutes and seconds: a new text
# every second). Then the same on the album page, the garden growing: the
# countdowns tick each second but what shows (the season's days and hours)
# stays the same, so no frame needs showing.
# Needs a display (e.g. Xvfb :9 -screen 0 800x1400x24 & export DISPLAY=:9)
# and xdotool, which presses Play on the start screen.
#   bench/main_rest.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build-ci}
game="$build/app/tripeaks"
watch="$build/bench/frame_watch"
for f in "$game" "$watch"; do
  [ -x "$f" ] || { echo "main_rest: no $f (build first)" >&2; exit 1; }
done
[ -n "${DISPLAY:-}" ] || { echo "main_rest: no DISPLAY (run under Xvfb)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "main_rest: needs xdotool" >&2; exit 1; }
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }


# The game's clock: whole seconds of local time since 1 January of year 1,
# `ago` seconds back.
clock() {
  python3 -c 'import sys, time; t = time.time(); print(int(t) + time.localtime(t).tm_gmtoff + 62135596800 - int(sys.argv[1]))' "$1"
}

measure() {  # label, seconds since the streak began[, "album": the garden growing, on the album page]
  local dir pid win a b frames garden=""
  dir=$(mktemp -d)
  echo '{"curlevel":40,"coin":5000,"life":3}' >"$dir/game_data.fun"
  [ "${3:-}" = album ] && garden=",\"harvestTime\":$(clock 60)"
  echo "{\"winCount\":2,\"winStreakTime\":$(clock "$2")$garden}" >"$dir/time_info_data.fun"
  "$game" --data-dir "$dir" >/dev/null 2>&1 &
  pid=$!
  win=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
  sleep 3  # the start screen's bar fills
  # Play sits at (0, -380) of the 720 x 1280 design, drawn one to one.
  xdotool mousemove --window "$win" 360 1020 click 1
  sleep 4  # the cover fades, the map settles
  if [ "${3:-}" = album ]; then
    # The album's button in the bottom bar, at (90, -574) of the design.
    xdotool mousemove --window "$win" 450 1214 click 1
    sleep 2
  fi
  a=$(ticks "$pid")
  frames=$("$watch" "$win" 10)
  b=$(ticks "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$dir"
  awk -v l="$1" -v a="$a" -v b="$b" -v hz="$hz" -v f="$frames" 'BEGIN {
    printf "main scene at rest, streak countdown %s: %.1f frames/s, %.2f %% of a core\n", l, f / 10, (b - a) * 100 / hz / 10 }'
}

measure "in days and hours" 60
measure "in minutes and seconds" $((72 * 3600 - 20 * 60))
measure "on the album page, garden growing" 60 album
