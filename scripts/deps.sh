#!/usr/bin/env bash
# Installs the Debian packages the build needs, or says exactly what to run.
# Usage: scripts/deps.sh [build|test|content|package]
# (content: what the music and ambience scripts of tools/content/ need;
#  package: what building and checking the Debian package and its icons need, and the
#  X fonts that show the start-up error box under Xvfb)
set -euo pipefail
mode=${1:-build}

packages=(g++ cmake ninja-build pkg-config zlib1g-dev nlohmann-json3-dev libfmt-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfontconfig-dev fonts-wqy-microhei fonts-dejavu-core)
if [ "$mode" = content ]; then
  packages=(python3 fluidsynth fluid-soundfont-gm vorbis-tools sox)
fi
if [ "$mode" = package ]; then
  packages+=(lintian appstream librsvg2-bin man-db file xfonts-base)
fi
if [ "$mode" = test ]; then
  packages+=(libgtest-dev libgmock-dev googletest libbenchmark-dev lld python3 xvfb xauth xdotool imagemagick clang-format clang-tidy clang libclang-rt-14-dev graphviz espeak-ng)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "nightjam: installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo)
else
  echo "nightjam: these packages are missing and I cannot install them without root. Run:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
