#!/usr/bin/env bash
# ThreadSanitizer run (long version, not part of the test script): a Thread build, then
# the real game's start-up in a window (scene built on a thread, pictures decoded and texts
# drawn ahead, the sound device opened after the first frame), a minute of the random player
# and every test. Fails on any report.
# Usage: scripts/tsan.sh [seconds of the game window, default 15]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
bash scripts/deps.sh test
build=${NIGHTJAM_TSAN_BUILD:-build-tsan}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Thread -DNIGHTJAM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

work=$(mktemp -d)
cleanup() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -d '\n' <"$work/display")"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Every report is written to a file of its own: one is enough to fail.
export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp log_path=$work/tsan"

echo "nightjam: the game's start-up under ThreadSanitizer (${seconds} s in its window)"
mkdir -p "$work/home"
HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
  XDG_STATE_HOME="$work/home/state" "$build/app/nightjam" >"$work/game.log" 2>&1 &
game=$!
sleep "$seconds"
# SDL turns the signal into a quit, which the game answers as a closed window.
kill -TERM "$game" 2>/dev/null || true
wait "$game" || true

echo "nightjam: a minute of the random player under ThreadSanitizer"
"$build/tools/monkey/nightjam_monkey" --seed 1 --events 4000 --runs 4 --out "$work/monkey.events"

echo "nightjam: every test under ThreadSanitizer"
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 900

if compgen -G "$work/tsan.*" >/dev/null; then
  cat "$work"/tsan.*
  echo "nightjam: ThreadSanitizer reported $(cat "$work"/tsan.* | grep -c '^WARNING: ThreadSanitizer') problem(s)" >&2
  exit 1
fi
echo "nightjam: no ThreadSanitizer report"
