#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy; any warning fails, as compiler warnings do.
# Usage: scripts/tidy.sh [--all] [build-dir]
#   By default it checks the C++ files that differ from main (committed or not, new files included;
#   a changed header is checked through the source file beside it); on main itself, those of the
#   last commit. --all checks every source of the build. The build directory (default: build) must be
#   configured: its compile_commands.json is used.
set -euo pipefail
cd "$(dirname "$0")/.."
all=false
if [ "${1:-}" = --all ]; then all=true; shift; fi
build=${1:-build}
db="$build/compile_commands.json"
[ -f "$db" ] || { echo "nightjam: $db is missing; configure the build first" >&2; exit 1; }
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
[ -n "$tidy" ] || { echo "nightjam: clang-tidy is not installed (scripts/deps.sh test installs it)" >&2; exit 1; }

# Every source the build compiles, relative to the repository.
mapfile -t known < <(python3 - "$db" "$PWD" <<'PY'
import json, os, sys
root = sys.argv[2]
for e in json.load(open(sys.argv[1])):
    f = os.path.normpath(os.path.join(e["directory"], e["file"]))
    if f.startswith(root + os.sep): print(os.path.relpath(f, root))
PY
)

if $all; then
  files=("${known[@]}")
else
  base=$(git merge-base HEAD main 2>/dev/null || git merge-base HEAD origin/main 2>/dev/null || true)
  # On main itself (or without a main to compare with) the last commit's files are checked.
  if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
    base=$(git rev-parse -q --verify HEAD~1 || true)
  fi
  if [ -z "$base" ]; then
    echo "nightjam: clang-tidy: nothing to compare with (a single commit); run scripts/tidy.sh --all"
    exit 0
  fi
  declare -A wanted=()
  while IFS= read -r f; do
    case "$f" in
      *.cpp) wanted["$f"]=1 ;;
      *.h) wanted["${f%.h}.cpp"]=1 ;;
    esac
  done < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'; git ls-files --others --exclude-standard -- '*.cpp' '*.h')
  files=()
  for f in "${known[@]}"; do [ -n "${wanted[$f]:-}" ] && files+=("$f"); done
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "nightjam: clang-tidy: no changed source to check"
  exit 0
fi

jobs=$(nproc 2>/dev/null || echo 2)
echo "nightjam: clang-tidy on ${#files[@]} files"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 1 "$tidy" -p "$build" --quiet --warnings-as-errors='*' >"$log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  grep -E "(warning|error):" "$log" | sort -u >&2 || cat "$log" >&2
  echo "nightjam: clang-tidy found problems (fix them, or disable the check in .clang-tidy with a reason)" >&2
  exit 1
fi
echo "nightjam: clang-tidy clean"
