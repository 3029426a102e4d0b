#!/usr/bin/env bash
# The sounds of the evening's staged moments, made with sox: the screen tearing
# (Glitch), the blue screen's text raining down (TextRain), the upload finishing
# at midnight (UploadDone) and the title card into act 2 (TitleSting).
# Usage: bash tools/content/make_stage_sounds.sh [content folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v sox >/dev/null; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "run: sudo apt-get install -y sox" >&2
    exit 1
  fi
  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends sox
fi
out="${1:-$here/../../content}/Audio/SFX"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fmt=(-r 44100 -b 16 -c 1)
# A fixed scatter and sox's repeatable noise (-R), so the same script writes the same files.
RANDOM=1214
sox() { command sox -R "$@"; }

# Glitch: a signal breaking up. Short bursts of buzz, crushed noise and dropouts in an
# uneven rhythm, each a little lower, then the picture's power sagging away.
parts=()
for i in $(seq 1 14); do
  len=$(printf '0.0%d' $((RANDOM % 6 + 3)))
  f="$work/g$i.wav"
  case $((RANDOM % 4)) in
    0) sox -n "${fmt[@]}" "$f" synth "$len" square $((900 - i * 40 + RANDOM % 300)) gain -14 ;;
    1) sox -n "${fmt[@]}" "$f" synth "$len" noise bandpass $((1500 + RANDOM % 3000)) 600 gain -6 ;;
    2) sox -n "${fmt[@]}" "$f" synth "$len" sawtooth $((120 + RANDOM % 200)) overdrive 30 gain -16 ;;
    3) sox -n "${fmt[@]}" "$f" trim 0 "$len" ;;
  esac
  parts+=("$f")
done
sox -n "${fmt[@]}" "$work/sag.wav" synth 0.55 sawtooth 220:38 overdrive 20 gain -14 lowpass 1800 fade q 0 0.55 0.45
sox "${parts[@]}" "$work/sag.wav" "$work/glitch-dry.wav"
len=$(soxi -D "$work/glitch-dry.wav")
sox "$work/glitch-dry.wav" "${fmt[@]}" "$out/Glitch.wav" highpass 60 echo 0.8 0.6 23 0.25 trim 0 "$len" fade 0.005 "$len" 0.05 norm -3

# TextRain: characters dropping like rain on a desk. Many tiny plucked ticks at
# scattered pitches and times, thickening, then thinning out.
mixes=()
for group in 0 1 2 3; do
  ticks=()
  for j in $(seq 1 12); do
    f="$work/t${group}_$j.wav"
    at=$(awk -v r=$RANDOM -v g=$group 'BEGIN { printf "%.3f", (r % 1000) / 1000 * 2.2 + g * 0.12 }')
    sox -n "${fmt[@]}" "$f" synth 0.05 pluck $((1600 + RANDOM % 2400)) fade q 0 0.05 0.04 gain -$((8 + RANDOM % 10)) pad "$at" 0
    ticks+=("$f")
  done
  sox -m "${ticks[@]}" "$work/rain$group.wav"
  mixes+=("$work/rain$group.wav")
done
sox -n "${fmt[@]}" "$work/hiss.wav" synth 3.0 pinknoise lowpass 3500 fade q 0.4 3.0 1.6 gain -34
sox -m "${mixes[@]}" "$work/hiss.wav" "$work/rain-dry.wav"
sox "$work/rain-dry.wav" "${fmt[@]}" "$out/TextRain.wav" reverb 35 50 60 trim 0 3.0 fade 0 3.0 0.8 norm -4

# UploadDone: a bright rising chime, the kind a progress bar earns at 100%.
sox -n "${fmt[@]}" "$work/c1.wav" synth 0.9 pluck E5 fade q 0 0.9 0.8 gain -3
sox -n "${fmt[@]}" "$work/c2.wav" synth 1.1 pluck B5 fade q 0 1.1 1.0 gain -3 pad 0.11 0
sox -n "${fmt[@]}" "$work/c3.wav" synth 1.4 pluck E6 fade q 0 1.4 1.3 gain -5 pad 0.22 0
sox -n "${fmt[@]}" "$work/c4.wav" synth 1.6 sine E4 fade q 0.01 1.6 1.5 gain -16
sox -m "$work/c1.wav" "$work/c2.wav" "$work/c3.wav" "$work/c4.wav" "$work/chime-dry.wav"
sox "$work/chime-dry.wav" "${fmt[@]}" "$out/UploadDone.wav" reverb 40 50 70 trim 0 1.8 fade 0 1.8 0.4 norm -3

# TitleSting: the curtain. A low hit under an open A-minor chord that swells and rings out.
sox -n "${fmt[@]}" "$work/boom.wav" synth 1.8 sine 58:36 fade q 0.005 1.8 1.6 gain -2
sox -n "${fmt[@]}" "$work/thud.wav" synth 0.12 noise lowpass 400 fade q 0 0.12 0.1 gain -4
chord=()
for note in A2 E3 B3 C4 E4; do
  f="$work/n$note.wav"
  sox -n "${fmt[@]}" "$f" synth 3.2 sawtooth "$note" gain -15 lowpass 1400 fade q 0.9 3.2 1.8
  chord+=("$f")
done
sox -n "${fmt[@]}" "$work/bell.wav" synth 2.6 pluck A5 fade q 0 2.6 2.4 gain -10 pad 0.35 0
sox -m "$work/boom.wav" "$work/thud.wav" "${chord[@]}" "$work/bell.wav" "$work/sting-dry.wav"
sox "$work/sting-dry.wav" "${fmt[@]}" "$out/TitleSting.wav" reverb 60 50 90 trim 0 3.4 fade 0 3.4 1.0 norm -3

echo "wrote Glitch, TextRain, UploadDone and TitleSting into $out"
