#!/usr/bin/env bash
# Renders the icon (io.nightjam.Nightjam.svg) as PNG at the sizes desktops
# look for, and the picture the game gives its own window. The output is
# committed; run again after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh package
svg=packaging/io.nightjam.Nightjam.svg
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "packaging/icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "packaging/icons/${size}x${size}/io.nightjam.Nightjam.png"
done
# Large enough for a dock's icon, small enough to hand to the window system each start.
rsvg-convert -w 128 -h 128 "$svg" -o content/Images/UI/AppIcon.png
