#!/usr/bin/env bash
# Formats every C++ file of the project with .clang-format.
# Usage: scripts/format.sh [--check]   (--check changes nothing and fails on any file that differs)
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
  echo "nightjam: clang-format is missing: sudo apt-get install clang-format" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
  bad=$("$formatter" --dry-run "${files[@]}" 2>&1 | grep -o '^[^:]*: warning' | cut -d: -f1 | sort -u || true)
  if [ -n "$bad" ]; then
    echo "nightjam: these files are not formatted (run bash scripts/format.sh):" >&2
    echo "$bad" >&2
    exit 1
  fi
else
  "$formatter" -i "${files[@]}"
fi
