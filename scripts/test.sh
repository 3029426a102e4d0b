#!/usr/bin/env bash
# Builds everything and runs every test: a normal build, then the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
bash scripts/format.sh --check
jobs=$(nproc 2>/dev/null || echo 2)

# The window tests need a display; without one, a virtual one is started for this run.
if [ -z "${DISPLAY:-}" ]; then
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null; rm -f "$fdfile"' EXIT
  for _ in $(seq 50); do [ -s "$fdfile" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -d '\n' <"$fdfile")"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

run() {
  local dir=$1 type=$2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run build RelWithDebInfo
# The shipped content must pass the writers' checker without an error.
build/tools/content_check/content_check content
# clang-tidy on what differs from main; on main, on what changed since the last clean full pass
# (.clang-tidy-clean). NIGHTJAM_TIDY=all: every source (a full pass takes long on 2 cores).
if [ "${NIGHTJAM_TIDY:-changed}" = all ]; then bash scripts/tidy.sh --all build; else bash scripts/tidy.sh build; fi
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run build-sanitize Sanitize
# Every parser of outside input under libFuzzer for a short while (scripts/fuzz.sh 600 for a long run).
bash scripts/fuzz.sh "${NIGHTJAM_FUZZ_SECONDS:-15}"
echo "nightjam: all tests passed"
