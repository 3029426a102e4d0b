#!/usr/bin/env bash
# Installs what the music and ambience scripts need (Debian packages, through
# scripts/deps.sh) and writes the title theme, the tracks and the office ambience.
# Usage: bash tools/content/make_music.sh [content folder] [piece ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/../../scripts/deps.sh" content
content="${1:-$here/../../content}"
/usr/bin/python3 "$here/make_music.py" "$content" "${@:2}"
if [ $# -le 1 ] || printf '%s\n' "${@:2}" | grep -qx office; then
  /usr/bin/python3 "$here/make_ambience.py" "$content"
fi
