#!/usr/bin/env python3
"""Makes the office's night ambience, content/Audio/Ambience/office.ogg: the air
conditioner's hum and rush, the faint buzz of the ceiling lights, and two
colleagues typing in bursts, one at the next desk and one across the room.

The noises and filters are sox's; the key strokes are placed here from a fixed
seed, so the same file comes out on every run. The file loops: what follows
its last sample is crossfaded into its first second.

    bash tools/content/make_music.sh [content folder] office   # installs the tools, then runs this
    python3 tools/content/make_ambience.py [content folder]
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
LOOP = 64  # seconds
FADE = 1.0  # seconds of crossfade at the seam


def sox(*args):
    subprocess.run(["sox", *map(str, args)], check=True)


def key_strokes(rng, seconds, burst_gap, speed):
    """(time, loudness, kind) of each key: bursts of typing, a space or an enter now and then."""
    keys = []
    t = rng.uniform(0.5, burst_gap)
    while t < seconds:
        words = rng.randint(3, 12)
        for _ in range(words):
            for _ in range(rng.randint(2, 7)):
                keys.append((t, rng.uniform(0.55, 1.0), "key"))
                t += rng.uniform(0.07, 0.19) / speed
            keys.append((t, rng.uniform(0.7, 1.0), "space"))
            t += rng.uniform(0.12, 0.35) / speed
        if rng.random() < 0.5:
            keys.append((t, 1.0, "enter"))
        t += rng.uniform(burst_gap * 0.5, burst_gap * 1.5)
    return [k for k in keys if k[0] < seconds]


def write_clicks(path, rng, keys, seconds):
    """One key stroke is a short noise burst through a resonance (the key cap) and a
    softer second one as the key bottoms out; spaces and enters are deeper."""
    n = int(seconds * RATE)
    buf = [0.0] * n
    for t, loud, kind in keys:
        body = {"key": 2600.0, "space": 1300.0, "enter": 1700.0}[kind] * rng.uniform(0.85, 1.15)
        for hit, gain in ((0.0, 1.0), (rng.uniform(0.018, 0.03), 0.55)):
            start = int((t + hit) * RATE)
            length = int(0.012 * RATE)
            phase = rng.random() * 6.28
            for k in range(length):
                i = start + k
                if i >= n:
                    break
                env = math.exp(-k / (0.0022 * RATE))
                tone = math.sin(phase + 2 * math.pi * body * k / RATE)
                buf[i] += loud * gain * env * (0.6 * tone + 0.4 * rng.uniform(-1, 1))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        peak = max(1e-9, max(abs(x) for x in buf))
        w.writeframes(b"".join(struct.pack("<h", int(32000 * x / peak)) for x in buf))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    out_dir = os.path.join(root, "Audio", "Ambience")
    os.makedirs(out_dir, exist_ok=True)
    rng = random.Random(2077)
    total = LOOP + FADE
    with tempfile.TemporaryDirectory() as tmp:
        part = lambda f: os.path.join(tmp, f)
        # The air conditioner: a low rush with a slow swell, and the fan's hum.
        sox("-n", "-r", RATE, "-c", 2, part("rush.wav"), "synth", total, "brownnoise", "synth", "brownnoise",
            "gain", -12, "lowpass", 420, "highpass", 35, "tremolo", 0.09, 12, "gain", "-n", -20)
        sox("-n", "-r", RATE, "-c", 2, part("hum.wav"), "synth", total, "sine", 98, "sine", 196, "sine", 294,
            "remix", "1,2v0.5", "1v0.5,3", "gain", "-n", -36)
        # The ceiling lights' buzz, barely there.
        sox("-n", "-r", RATE, "-c", 2, part("buzz.wav"), "synth", total, "square", 100, "gain", -12, "lowpass", 1200,
            "highpass", 300, "gain", "-n", -52)
        # The colleague at the next desk types fast and near; the one across the room slower and far.
        write_clicks(part("near.wav"), rng, key_strokes(rng, total, 7.0, 1.0), total)
        write_clicks(part("far.wav"), rng, key_strokes(rng, total, 11.0, 0.75), total)
        sox(part("near.wav"), part("near_room.wav"), "lowpass", 5200, "reverb", 25, 50, 40, "remix", "1v0.9",
            "1v0.5", "gain", "-n", -27)
        sox(part("far.wav"), part("far_room.wav"), "lowpass", 2600, "reverb", 60, 50, 80, "remix", "1v0.35",
            "1v0.8", "gain", "-n", -36)
        sox("-m", *[a for f in ("rush", "hum", "buzz", "near_room", "far_room") for a in ("-v", 1, part(f + ".wav"))],
            part("room.wav"))
        # The seam: the second after the loop fades out over its first second, which fades in.
        loop, fade = LOOP * RATE, int(FADE * RATE)
        sox(part("room.wav"), part("head.wav"), "trim", "0s", f"{fade}s", "fade", "q", f"{fade}s")
        sox(part("room.wav"), part("after.wav"), "trim", f"{loop}s", f"{fade}s", "fade", "q", 0, f"{fade}s",
            f"{fade}s")
        sox("-m", "-v", 1, part("head.wav"), "-v", 1, part("after.wav"), part("seam.wav"))
        sox(part("room.wav"), part("body.wav"), "trim", f"{fade}s", f"{loop - fade}s")
        sox(part("seam.wav"), part("body.wav"), "-b", 16, part("loop.wav"))
        ogg = os.path.join(out_dir, "office.ogg")
        subprocess.run(["oggenc", "-Q", "-q", "2", "-o", ogg, part("loop.wav")], check=True)
    print("wrote", ogg)


if __name__ == "__main__":
    main()
