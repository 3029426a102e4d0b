#!/usr/bin/env bash
# Builds the fuzz targets (clang with libFuzzer and the address and undefined-behaviour
# sanitizers) and runs each of them, two at a time per core pair.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
# NIGHTJAM_FUZZ_BUILD=dir uses a build already configured with the fuzz targets (a clang Sanitize
# build, as the test script's) instead of configuring build-fuzz.
# Seeds come from content/ and from the game's own save files (made by the save targets as they
# start). Every input that crashed a target is kept in fuzz/regressions/<target>/ and replayed
# first on every run. Any crash, sanitizer report, leak or timeout fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${NIGHTJAM_FUZZ_BUILD:-build-fuzz}
jobs=$(nproc 2>/dev/null || echo 2)
clang=$(command -v clang++ || command -v clang++-14 || true)
[ -n "$clang" ] || { echo "nightjam: clang++ is missing (scripts/deps.sh test installs it)" >&2; exit 1; }
if [ -n "${NIGHTJAM_FUZZ_BUILD:-}" ] && [ -f "$build/CMakeCache.txt" ]; then
  if ! grep -Eqx 'CMAKE_BUILD_TYPE:STRING=(Fuzz|Sanitize)' "$build/CMakeCache.txt" ||
     ! grep -Eq '^CMAKE_CXX_COMPILER:[A-Z]+=.*clang' "$build/CMakeCache.txt"; then
    echo "nightjam: $build is not a clang Fuzz or Sanitize build; it has no fuzz targets" >&2
    exit 1
  fi
else
  # A build folder configured with another compiler starts afresh.
  if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_CXX_COMPILER:.*=$clang" "$build/CMakeCache.txt"; then
    rm -f "$build/CMakeCache.txt"
  fi
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_COMPILER="$clang" \
    -DNIGHTJAM_BUILD_TESTS=OFF -DNIGHTJAM_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs" --target fuzzers

work="$build/fuzz-run"
rm -rf "$work/seeds" "$work/logs"
mkdir -p "$work/seeds" "$work/logs"

# Seeds: content files as they are, or behind the byte that picks the file.
seed() {  # target, file
  mkdir -p "$work/seeds/$1"
  cp "$2" "$work/seeds/$1/$(basename "$2")"
}
seed_picked() {  # target, pick byte, file
  mkdir -p "$work/seeds/$1"
  { printf "\\$(printf '%03o' "$2")"; cat "$3"; } >"$work/seeds/$1/$2-$(basename "$3")"
}
for f in content/Data/Chat/*.csv content/Data/*.csv; do seed fuzz_csv "$f"; done
for f in content/Data/Chat/*.csv; do seed fuzz_chat_tables "$f"; done
for f in content/Data/*.csv; do seed fuzz_log_tables "$f"; done
for f in content/Data/Story/*.json; do seed fuzz_story_events "$f"; done
mkdir -p "$work/seeds/fuzz_preferences"
echo '{"musicVolume": 0.5, "sfxVolume": 1, "muted": true, "fullscreen": false, "resolutionWidth": 1280,
 "resolutionHeight": 720, "refreshRate": 60, "vSync": true, "textSpeed": 2}' >"$work/seeds/fuzz_preferences/preferences.json"
i=0
for name in Emails Ads EventCollections Shop Popups; do
  [ -f "content/Data/Desktop/$name.json" ] && seed_picked fuzz_desktop_content $i "content/Data/Desktop/$name.json"
  i=$((i + 1))
done
i=0
for name in DirectionConfig EconomyConfig EventCatalog LotteryConfig LotteryEffectConfig LotteryLevelConfig \
            TargetRequirements TeammateConfig JamTexts; do
  [ -f "content/Jam/Configs/$name.json" ] && seed_picked fuzz_jam_configs $i "content/Jam/Configs/$name.json"
  i=$((i + 1))
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export SDL_AUDIODRIVER=dummy

# One target: its kept regressions first, then `seconds` of fuzzing from the seeds.
run_target() {
  local name=$1 bin="$build/fuzz/$1" log="$work/logs/$1.log"
  local corpus="$work/corpus/$name" seeds="$work/seeds/$name" kept="fuzz/regressions/$name"
  mkdir -p "$corpus" "$seeds" "$work/artifacts/$name"
  if [ -d "$kept" ] && [ -n "$(ls -A "$kept")" ]; then
    if ! "$bin" "$kept"/* >"$log" 2>&1; then
      echo "FAIL $name: a kept regression fails again (see $log)"
      return 1
    fi
  fi
  if NIGHTJAM_FUZZ_SEEDS="$seeds" "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
       -print_final_stats=1 -artifact_prefix="$work/artifacts/$name/" "$corpus" "$seeds" >>"$log" 2>&1; then
    local runs
    runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -1)
    echo "ok   $name: ${runs:-?} inputs in ${seconds}s, corpus $(ls "$corpus" | wc -l)"
  else
    mkdir -p "$kept"
    for a in "$work/artifacts/$name"/*; do [ -f "$a" ] && cp "$a" "$kept/"; done
    echo "FAIL $name: see $log; the input is kept in $kept/"
    return 1
  fi
}

targets=(fuzz_csv fuzz_chat_tables fuzz_log_tables fuzz_story_events fuzz_desktop_content fuzz_jam_configs
         fuzz_act1_save fuzz_jam_save fuzz_preferences)
pids=()
failed=0
for t in "${targets[@]}"; do
  run_target "$t" &
  pids+=($!)
  # At most one target per core at a time.
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ $failed -eq 0 ] || { echo "nightjam: fuzzing found a fault" >&2; exit 1; }
echo "nightjam: fuzzing found nothing"
