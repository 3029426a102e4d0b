#!/usr/bin/env python3
"""Writes the game's sound effects into content/Audio/SFX/ as 16-bit mono WAV.

Every effect is synthesised here (sine partials, filtered noise, pitch sweeps)
from fixed seeds, so the files are ours and the same on every run. Standard
library only.

    python3 tools/content/make_sounds.py [content folder]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 44100


def buffer(seconds):
    return [0.0] * int(seconds * RATE)


def env_exp(k, decay):
    return math.exp(-k / (decay * RATE))


def add_partials(buf, t0, freq, partials, decay, amp, attack=0.002):
    """A struck tone: (ratio, gain, decay factor) partials, each dying away exponentially."""
    start = int(t0 * RATE)
    att = max(1, int(attack * RATE))
    for i in range(start, len(buf)):
        k = i - start
        a = min(1.0, k / att)
        s = 0.0
        for ratio, gain, d in partials:
            s += gain * math.sin(2 * math.pi * freq * ratio * k / RATE) * env_exp(k, decay * d)
        buf[i] += s * a * amp


def add_sweep(buf, t0, length, f0, f1, amp, shape="sine", decay=None):
    start = int(t0 * RATE)
    n = int(length * RATE)
    phase = 0.0
    for k in range(n):
        i = start + k
        if i >= len(buf):
            break
        f = f0 * (f1 / f0) ** (k / n)
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            s = math.sin(phase)
        elif shape == "triangle":
            s = 2 / math.pi * math.asin(math.sin(phase))
        else:  # soft square: a few odd harmonics
            s = sum(math.sin(h * phase) / h for h in (1, 3, 5, 7)) * 0.8
        e = env_exp(k, decay) if decay else math.sin(math.pi * k / n)
        buf[i] += s * e * amp


def add_noise(buf, t0, length, amp, decay, rng, lowpass=0.5):
    start = int(t0 * RATE)
    y = 0.0
    for k in range(int(length * RATE)):
        i = start + k
        if i >= len(buf):
            break
        y += lowpass * (rng.uniform(-1, 1) - y)  # one-pole low-pass: lower values, duller noise
        buf[i] += y * amp * env_exp(k, decay)


def write(path, buf, peak=0.8):
    top = max(1e-9, max(abs(x) for x in buf))
    gain = peak / top
    tail = min(len(buf), int(0.01 * RATE))  # no click at the end
    frames = bytearray()
    for i, x in enumerate(buf):
        g = gain
        if i >= len(buf) - tail:
            g *= (len(buf) - i) / tail
        frames += struct.pack("<h", int(max(-1.0, min(1.0, x * g)) * 32767))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def note(m):
    return 440.0 * 2 ** ((m - 69) / 12)


BELL = [(1, 1.0, 1.0), (2.0, 0.5, 0.6), (3.01, 0.25, 0.4), (4.2, 0.12, 0.3)]
GLASS = [(1, 1.0, 1.0), (2.76, 0.3, 0.5), (5.4, 0.1, 0.3)]


def click(rng):
    b = buffer(0.05)
    add_noise(b, 0, 0.01, 0.6, 0.002, rng, lowpass=0.9)
    add_partials(b, 0, 1800, [(1, 1.0, 1.0)], 0.006, 0.5)
    return b


def message_in(rng):
    b = buffer(0.6)
    add_partials(b, 0.0, note(81), GLASS, 0.12, 0.6)
    add_partials(b, 0.11, note(88), GLASS, 0.18, 0.6)
    return b


def reply_sent(rng):
    b = buffer(0.2)
    add_sweep(b, 0, 0.14, 500, 1400, 0.6, "sine")
    add_noise(b, 0, 0.12, 0.08, 0.05, rng, lowpass=0.3)
    return b


def answer_right(rng):
    b = buffer(0.6)
    for j, m in enumerate((72, 76, 79, 84)):
        add_partials(b, j * 0.07, note(m), [(1, 1.0, 1.0), (2, 0.3, 0.5)], 0.12 + 0.05 * j, 0.45)
    return b


def answer_wrong(rng):
    b = buffer(0.45)
    add_sweep(b, 0.0, 0.16, 247, 233, 0.5, "square", decay=0.2)
    add_sweep(b, 0.18, 0.26, 196, 175, 0.5, "square", decay=0.25)
    return b


def achievement(rng):
    b = buffer(1.5)
    for j, m in enumerate((67, 72, 76, 79)):
        add_partials(b, j * 0.09, note(m), [(1, 1.0, 1.0), (2, 0.35, 0.6), (3, 0.15, 0.4)], 0.2, 0.4)
    add_partials(b, 0.36, note(84), BELL, 0.5, 0.5)
    add_partials(b, 0.36, note(88), GLASS, 0.45, 0.25)
    for k in range(10):  # sparkle on top
        add_partials(b, 0.45 + k * 0.06, note(rng.choice((91, 93, 96, 98, 100))), GLASS, 0.05, 0.08)
    return b


def typewriter(rng):
    b = buffer(0.06)
    add_noise(b, 0, 0.02, 0.7, 0.004, rng, lowpass=0.7)
    add_partials(b, 0.002, 150, [(1, 1.0, 1.0)], 0.012, 0.5)  # the key hitting bottom
    add_partials(b, 0, 3200, [(1, 1.0, 1.0)], 0.003, 0.2)
    return b


def window_open(rng):
    b = buffer(0.22)
    add_sweep(b, 0, 0.16, 320, 820, 0.55, "triangle")
    add_partials(b, 0.12, 1240, GLASS, 0.03, 0.15)
    return b


def round_end(rng):
    b = buffer(2.2)
    add_partials(b, 0, note(55), BELL, 0.7, 0.5)
    add_partials(b, 0, note(62), BELL, 0.6, 0.3)
    add_partials(b, 0.25, note(67), BELL, 0.55, 0.35)
    add_partials(b, 0.25, note(74), GLASS, 0.4, 0.2)
    return b


def lottery(rng):
    b = buffer(2.0)
    # Wooden fish knocks speeding up, then the temple bell.
    t = 0.0
    for gap in (0.2, 0.16, 0.12, 0.09):
        add_partials(b, t, 620, [(1, 1.0, 1.0), (2.3, 0.4, 0.5)], 0.03, 0.5)
        add_noise(b, t, 0.01, 0.2, 0.003, rng, lowpass=0.6)
        t += gap
    add_partials(b, t + 0.05, note(64), BELL, 0.6, 0.55)
    add_partials(b, t + 0.05, note(76), GLASS, 0.35, 0.2)
    return b


EFFECTS = {
    "Click": click,
    "MessageIn": message_in,
    "ReplySent": reply_sent,
    "AnswerRight": answer_right,
    "AnswerWrong": answer_wrong,
    "Achievement": achievement,
    "Typewriter": typewriter,
    "WindowOpen": window_open,
    "RoundEnd": round_end,
    "Lottery": lottery,
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    out = os.path.join(root, "Audio", "SFX")
    os.makedirs(out, exist_ok=True)
    for k, (name, make) in enumerate(EFFECTS.items()):
        write(os.path.join(out, name + ".wav"), make(random.Random(1000 + k)))
        print("wrote", name)


if __name__ == "__main__":
    main()
