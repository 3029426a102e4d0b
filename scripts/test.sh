#!/usr/bin/env bash
# Builds everything and runs every test: a normal build, then the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage's wall time, printed as a table at the end (also when a stage fails), so a slow
# stage shows where the time goes.
stage_names=()
stage_secs=()
script_start=$SECONDS
stage() {  # name, command...
  local name=$1 start=$SECONDS status=0
  shift
  echo "nightjam: == $name"
  "$@" || status=$?
  stage_names+=("$name")
  stage_secs+=($((SECONDS - start)))
  echo "nightjam: == $name: $((SECONDS - start)) s"
  return $status
}
stage_report() {
  local i
  [ ${#stage_names[@]} -gt 0 ] || return 0
  echo "nightjam: stage times (s)"
  for i in "${!stage_names[@]}"; do printf '  %-22s %5d\n' "${stage_names[$i]}" "${stage_secs[$i]}"; done
  printf '  %-22s %5d\n' total $((SECONDS - script_start))
}
cleanup=()
on_exit() {
  stage_report
  local c
  for c in "${cleanup[@]}"; do eval "$c"; done
}
trap on_exit EXIT

stage deps bash scripts/deps.sh test
stage format bash scripts/format.sh --check
jobs=$(nproc 2>/dev/null || echo 2)

# The window tests need a display; without one, a virtual one is started for this run.
if [ -z "${DISPLAY:-}" ]; then
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  cleanup+=('kill $xvfb_pid 2>/dev/null; rm -f "$fdfile"')
  for _ in $(seq 50); do [ -s "$fdfile" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -d '\n' <"$fdfile")"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

quiet() { "$@" >/dev/null; }
run() {  # build folder, build type, stage name, extra cmake options...
  local dir=$1 type=$2 name=$3
  shift 3
  stage "$name configure" quiet cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
  stage "$name build" cmake --build "$dir" -j "$jobs"
  # ctest starts the longest tests first when it knows their times; a fresh folder borrows them
  # from the normal build (the same tests), so the slowest one does not start last.
  if [ ! -f "$dir/Testing/Temporary/CTestCostData.txt" ] && [ -f build/Testing/Temporary/CTestCostData.txt ]; then
    mkdir -p "$dir/Testing/Temporary"
    cp build/Testing/Temporary/CTestCostData.txt "$dir/Testing/Temporary/"
  fi
  stage "$name tests" ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run build RelWithDebInfo normal
# The shipped content must pass the writers' checker without an error.
stage content_check build/tools/content_check/content_check content
# clang-tidy on what differs from main; on main, on what changed since the last clean full pass
# (.clang-tidy-clean). NIGHTJAM_TIDY=all: every source (a full pass takes long on 2 cores).
if [ "${NIGHTJAM_TIDY:-changed}" = all ]; then stage tidy bash scripts/tidy.sh --all build; else stage tidy bash scripts/tidy.sh build; fi
# The sanitizer build with clang: it links the fuzz targets too, so they need no build of their own.
clang=$(command -v clang++ || command -v clang++-14)
if [ -f build-sanitize/CMakeCache.txt ] && ! grep -qx "CMAKE_CXX_COMPILER:.*=$clang" build-sanitize/CMakeCache.txt; then
  rm -f build-sanitize/CMakeCache.txt  # configured with another compiler: start afresh
fi
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run build-sanitize Sanitize sanitize -DCMAKE_CXX_COMPILER="$clang"
# Every parser of outside input under libFuzzer for a short while (scripts/fuzz.sh 600 for a long run).
stage fuzz env NIGHTJAM_FUZZ_BUILD=build-sanitize bash scripts/fuzz.sh "${NIGHTJAM_FUZZ_SECONDS:-15}"
echo "nightjam: all tests passed"
