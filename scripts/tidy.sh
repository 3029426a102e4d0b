#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy; any warning fails, as compiler warnings do.
# Usage: scripts/tidy.sh [--all] [--mark] [build-dir]
#   On a branch it checks the C++ files that differ from main (committed or not, new files
#   included; a changed header is checked through the source file beside it).
#   On main itself it checks every file changed since the commit named in .clang-tidy-clean, the
#   last one at which a full pass was clean; so a landing of several commits at once is checked
#   whole. When that commit is not in the history, or .clang-tidy itself changed, every source is.
#   --all checks every source of the build. --mark (with --all): when the pass is clean, writes the
#   checked commit into .clang-tidy-clean; commit that file to move the mark.
#   The build directory (default: build) must be configured: its compile_commands.json is used
#   (a unity source of it stands for each file it includes).
#   The fuzz targets' sources are in it too (every build but the fuzz ones compiles them).
set -euo pipefail
cd "$(dirname "$0")/.."
all=false
mark=false
while [ $# -gt 0 ]; do
  case "$1" in
    --all) all=true ;;
    --mark) mark=true ;;
    *) break ;;
  esac
  shift
done
build=${1:-build}
db="$build/compile_commands.json"
marker=.clang-tidy-clean
[ -f "$db" ] || { echo "nightjam: $db is missing; configure the build first" >&2; exit 1; }
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
[ -n "$tidy" ] || { echo "nightjam: clang-tidy is not installed (scripts/deps.sh test installs it)" >&2; exit 1; }
if $mark && ! $all; then
  echo "nightjam: --mark needs --all: only a full pass may move the mark" >&2
  exit 1
fi
if $mark && [ -n "$(git status --porcelain -- '*.cpp' '*.h' .clang-tidy)" ]; then
  echo "nightjam: --mark: commit the C++ changes first; the mark names a commit, not a worktree" >&2
  exit 1
fi

# Every source the build compiles, relative to the repository. A unity source (the tests compile
# a folder as one) stands for the files it includes: each gets the unity source's command in a
# database of our own, so every file is still checked on its own.
dbdir=$(mktemp -d)
trap 'rm -rf "$dbdir"' EXIT
mapfile -t known < <(python3 - "$db" "$PWD" "$dbdir/compile_commands.json" <<'PY'
import json, os, re, sys
root = sys.argv[2]
seen = set()
out = []
for e in json.load(open(sys.argv[1])):
    f = os.path.normpath(os.path.join(e["directory"], e["file"]))
    sources = [f]
    if os.sep + "Unity" + os.sep in f and os.path.basename(f).startswith("unity_"):
        with open(f) as unity:
            sources = [os.path.normpath(os.path.join(os.path.dirname(f), m))
                       for m in re.findall(r'^#include "([^"]+)"', unity.read(), re.M)]
    for src in sources:
        entry = dict(e)
        entry["file"] = src
        if src != f:
            if "command" in entry:
                entry["command"] = entry["command"].replace(e["file"], src)
            else:
                entry["arguments"] = [src if a == e["file"] else a for a in entry["arguments"]]
        out.append(entry)
        if src.startswith(root + os.sep) and src not in seen:
            seen.add(src)
            print(os.path.relpath(src, root))
json.dump(out, open(sys.argv[3], "w"), indent=1)
PY
)

if ! $all; then
  head=$(git rev-parse HEAD)
  base=$(git merge-base HEAD main 2>/dev/null || git merge-base HEAD origin/main 2>/dev/null || true)
  if [ -z "$base" ] || [ "$base" = "$head" ]; then
    # On main (or without a main to compare with): everything since the last clean full pass.
    base=$(grep -Eo '^[0-9a-f]{40}' "$marker" 2>/dev/null | head -1 || true)
    if [ -z "$base" ] || ! git merge-base --is-ancestor "$base" HEAD 2>/dev/null; then
      echo "nightjam: clang-tidy: no clean full pass in this history ($marker); checking every source"
      all=true
    fi
  fi
  if ! $all && [ -n "$(git diff --name-only "$base" -- .clang-tidy)" ]; then
    echo "nightjam: clang-tidy: .clang-tidy changed; checking every source"
    all=true
  fi
fi

if $all; then
  files=("${known[@]}")
else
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
log="$dbdir/tidy.log"
status=0
printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 1 "$tidy" -p "$dbdir" --quiet --warnings-as-errors='*' >"$log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  grep -E "(warning|error):" "$log" | sort -u >&2 || cat "$log" >&2
  echo "nightjam: clang-tidy found problems (fix them, or disable the check in .clang-tidy with a reason)" >&2
  exit 1
fi
echo "nightjam: clang-tidy clean"
if $mark; then
  {
    echo "# The last commit at which scripts/tidy.sh --all was clean; the test script on main checks what changed since."
    git rev-parse HEAD
  } >"$marker"
  echo "nightjam: $marker now names $(git rev-parse --short HEAD); commit it to move the mark"
fi
