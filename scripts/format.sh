#!/usr/bin/env bash
# Formats every C++ file of the project with .clang-format.
# Usage: scripts/format.sh [--check | --changed]
#   --check changes nothing and fails on any file that differs;
#   --changed formats only the C++ files that differ from main (committed or not, new ones included),
#   so work on a branch never sweeps in somebody else's files.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
  echo "nightjam: clang-format is missing: sudo apt-get install clang-format" >&2
  exit 1
fi
if [ "${1:-}" = --changed ]; then
  base=$(git merge-base HEAD main 2>/dev/null || echo HEAD)
  mapfile -t files < <({ git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'; git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
  [ ${#files[@]} -eq 0 ] && exit 0
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
if [ "${1:-}" = --check ]; then
  bad=$("$formatter" --dry-run "${files[@]}" 2>&1 | grep -oE '^[^:]+:[0-9]+:[0-9]+: warning' | cut -d: -f1 | sort -u || true)
  if [ -n "$bad" ]; then
    echo "nightjam: these files are not formatted (run bash scripts/format.sh):" >&2
    echo "$bad" >&2
    exit 1
  fi
else
  "$formatter" -i "${files[@]}"
fi
