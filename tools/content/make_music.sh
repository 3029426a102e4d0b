#!/usr/bin/env bash
# Installs what the music script needs (Debian packages) and writes the tracks.
# Usage: bash tools/content/make_music.sh [content folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
need=(fluidsynth fluid-soundfont-gm vorbis-tools sox python3)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "run: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
/usr/bin/python3 "$here/make_music.py" "${1:-$here/../../content}"
