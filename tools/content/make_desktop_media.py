#!/usr/bin/env python3
"""Writes the act-1 desktop's own media: the music player's tracks and the
frames of the queue window's advertisement.

Everything is synthesised or drawn here from seeded random choices, so the
output is ours and the same on every run. Standard library only.

    python3 tools/content/make_desktop_media.py [content folder]
"""
import math
import os
import random
import struct
import sys
import wave
import zlib

RATE = 22050  # mono, 16-bit: small files that still sound fine for chiptune-like music


# ---------------------------------------------------------------- music

def midi_freq(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def table(fn, size=2048):
    return [fn(2 * math.pi * i / size) for i in range(size)]


WAVES = {
    "sine": table(math.sin),
    "triangle": table(lambda p: 2 / math.pi * math.asin(math.sin(p))),
    # A few odd harmonics: square-ish without the harsh aliasing of a real square.
    "square": table(lambda p: sum(math.sin(k * p) / k for k in (1, 3, 5, 7, 9)) * 0.9),
    "organ": table(lambda p: math.sin(p) * 0.6 + math.sin(2 * p) * 0.3 + math.sin(4 * p) * 0.1),
}


class Track:
    def __init__(self, seconds):
        self.buf = [0.0] * int(seconds * RATE)

    def tone(self, t0, dur, freq, amp, wave_name, attack=0.01, release=0.08, vibrato=0.0):
        tab = WAVES[wave_name]
        size = len(tab)
        start = int(t0 * RATE)
        n = int((dur + release) * RATE)
        buf = self.buf
        end = min(len(buf), start + n)
        step = freq * size / RATE
        phase = 0.0
        hold = int(dur * RATE)
        att = max(1, int(attack * RATE))
        rel = max(1, int(release * RATE))
        for i in range(start, end):
            k = i - start
            if k < att:
                env = k / att
            elif k < hold:
                env = 1.0 - 0.25 * (k - att) / max(1, hold - att)
            else:
                env = 0.75 * max(0.0, 1.0 - (k - hold) / rel)
            if vibrato:
                phase += step * (1.0 + vibrato * math.sin(k * 0.0015))
            else:
                phase += step
            buf[i] += tab[int(phase) % size] * env * amp

    def pluck(self, t0, dur, freq, amp, rng):
        # Karplus-Strong string: a burst of noise through a decaying delay line.
        period = max(2, int(RATE / freq))
        line = [rng.uniform(-1, 1) for _ in range(period)]
        start = int(t0 * RATE)
        end = min(len(self.buf), start + int((dur + 0.3) * RATE))
        idx = 0
        for i in range(start, end):
            a = line[idx]
            b = line[(idx + 1) % period]
            line[idx] = (a + b) * 0.4985
            self.buf[i] += a * amp
            idx = (idx + 1) % period

    def kick(self, t0, amp):
        start = int(t0 * RATE)
        n = int(0.18 * RATE)
        phase = 0.0
        for k in range(n):
            i = start + k
            if i >= len(self.buf):
                break
            f = 40 + 90 * math.exp(-k / (0.03 * RATE))
            phase += 2 * math.pi * f / RATE
            self.buf[i] += math.sin(phase) * amp * math.exp(-k / (0.06 * RATE))

    def noise(self, t0, length, amp, rng, decay):
        start = int(t0 * RATE)
        prev = 0.0
        for k in range(int(length * RATE)):
            i = start + k
            if i >= len(self.buf):
                break
            s = rng.uniform(-1, 1)
            hp = s - prev  # a crude high-pass keeps the hats thin
            prev = s
            self.buf[i] += hp * amp * math.exp(-k / (decay * RATE))

    def finish(self, path, fade=1.5):
        buf = self.buf
        peak = max(1e-9, max(abs(x) for x in buf))
        gain = 0.85 / peak
        fade_n = int(fade * RATE)
        total = len(buf)
        frames = bytearray()
        for i, x in enumerate(buf):
            g = gain
            if i < 400:
                g *= i / 400
            if i > total - fade_n:
                g *= (total - i) / fade_n
            v = int(max(-1.0, min(1.0, x * g)) * 32767)
            frames += struct.pack("<h", v)
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(bytes(frames))


def melody(rng, scale, root, chords, beats_per_bar, rhythms):
    """One phrase: per bar a rhythm of four beats; chord tones on the first note of the bar,
    a small random walk on the scale between them. Returns (beat, length, midi)."""
    notes = []
    degree = 7
    beat = 0.0
    for chord in chords:
        pattern = rng.choice(rhythms)
        for j, length in enumerate(pattern):
            if j == 0:
                # Nearest chord tone to where the line is.
                tones = [chord + k for k in (0, 2, 4, 7, 9, 11)]
                degree = min(tones, key=lambda d: abs(d - degree))
            else:
                degree += rng.choice((-2, -1, -1, 1, 1, 2, 0))
                degree = max(2, min(13, degree))
            octave, step = divmod(degree, len(scale))
            notes.append((beat, length, root + 12 * octave + scale[step]))
            beat += length
    return notes


def chord_notes(scale, root, degree):
    out = []
    for k in (0, 2, 4):
        octave, step = divmod(degree + k, len(scale))
        out.append(root + 12 * octave + scale[step])
    return out


MINOR = [0, 2, 3, 5, 7, 8, 10]
MAJOR = [0, 2, 4, 5, 7, 9, 11]
DORIAN = [0, 2, 3, 5, 7, 9, 10]


def song(path, seed, seconds, bpm, scale, root, progression, lead_wave, style):
    rng = random.Random(seed)
    beat_s = 60.0 / bpm
    bar_beats = 4
    bar_s = beat_s * bar_beats
    bars = int(seconds / bar_s)
    tr = Track(bars * bar_s + 1.0)
    rhythms = [
        [1, 1, 1, 1],
        [1.5, 0.5, 1, 1],
        [2, 1, 1],
        [0.5, 0.5, 1, 2],
        [1, 0.5, 0.5, 2],
    ]
    # Phrases A, A', B, A over the progression, repeated to fill the length.
    phrase_a = melody(rng, scale, root, progression, bar_beats, rhythms)
    phrase_b = melody(rng, scale, root, [d + 3 for d in progression], bar_beats, rhythms)
    varied = [(b, l, m + (2 if i % 5 == 3 else 0)) for i, (b, l, m) in enumerate(phrase_a)]
    plan = [phrase_a, varied, phrase_b, phrase_a]
    phrase_bars = len(progression)
    for bar0 in range(0, bars, phrase_bars):
        phrase = plan[(bar0 // phrase_bars) % len(plan)]
        t_base = bar0 * bar_s
        for beat, length, m in phrase:
            t = t_base + beat * beat_s
            if t >= bars * bar_s:
                continue
            if style == "pluck":
                tr.pluck(t, length * beat_s, midi_freq(m), 0.5, rng)
            else:
                tr.tone(t, length * beat_s * 0.9, midi_freq(m), 0.35, lead_wave, vibrato=0.004)
        for k, degree in enumerate(progression):
            bar = bar0 + k
            if bar >= bars:
                break
            t = bar * bar_s
            tones = chord_notes(scale, root - 12, degree)
            if style == "nocturne":
                # Slow broken chords under a soft lead.
                for j in range(8):
                    m = tones[j % 3] + (12 if j >= 4 else 0)
                    tr.tone(t + j * beat_s / 2, beat_s * 0.45, midi_freq(m), 0.12, "sine", release=0.4)
                tr.tone(t, bar_s * 0.95, midi_freq(tones[0] - 12), 0.22, "triangle", attack=0.2, release=0.5)
            elif style == "bounce":
                for j in range(4):
                    m = tones[0] - 12 if j % 2 == 0 else tones[2] - 12
                    tr.tone(t + j * beat_s, beat_s * 0.5, midi_freq(m), 0.3, "triangle")
                    tr.tone(t + j * beat_s + beat_s / 2, beat_s * 0.3, midi_freq(tones[1]), 0.08, "organ")
                    if j % 2 == 0:
                        tr.kick(t + j * beat_s, 0.6)
                    else:
                        tr.noise(t + j * beat_s, 0.12, 0.25, rng, 0.03)
                    tr.noise(t + j * beat_s + beat_s / 2, 0.05, 0.12, rng, 0.01)
            else:
                for j in range(4):
                    tr.tone(t + j * beat_s, beat_s * 0.8, midi_freq(tones[j % 3]), 0.09, "organ", attack=0.05)
                tr.tone(t, bar_s * 0.9, midi_freq(tones[0] - 12), 0.25, "sine", attack=0.05, release=0.3)
                tr.kick(t, 0.4)
                tr.kick(t + 2.5 * beat_s, 0.3)
    tr.finish(path)


# ---------------------------------------------------------------- pictures

class Picture:
    def __init__(self, w, h, color):
        self.w, self.h = w, h
        self.px = bytearray(bytes(color) * (w * h))

    def span(self, y, x0, x1, color):
        if y < 0 or y >= self.h:
            return
        x0, x1 = max(0, int(x0)), min(self.w, int(x1))
        if x1 <= x0:
            return
        o = (y * self.w + x0) * 3
        self.px[o:o + (x1 - x0) * 3] = bytes(color) * (x1 - x0)

    def gradient(self, top, bottom):
        for y in range(self.h):
            t = y / (self.h - 1)
            c = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
            self.span(y, 0, self.w, c)

    def rect(self, x, y, w, h, color):
        for yy in range(int(y), int(y + h)):
            self.span(yy, x, x + w, color)

    def circle(self, cx, cy, r, color):
        for yy in range(int(cy - r), int(cy + r) + 1):
            d = r * r - (yy - cy) ** 2
            if d >= 0:
                s = math.sqrt(d)
                self.span(yy, cx - s, cx + s + 1, color)

    def ellipse(self, cx, cy, rx, ry, color):
        for yy in range(int(cy - ry), int(cy + ry) + 1):
            d = 1 - ((yy - cy) / ry) ** 2
            if d >= 0:
                s = rx * math.sqrt(d)
                self.span(yy, cx - s, cx + s + 1, color)

    def polygon(self, pts, color):
        ys = [p[1] for p in pts]
        for yy in range(int(min(ys)), int(max(ys)) + 1):
            y = yy + 0.5
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                self.span(yy, a, b + 1, color)

    def star(self, cx, cy, r_out, r_in, points, color, turn=0.0):
        pts = []
        for k in range(points * 2):
            r = r_out if k % 2 == 0 else r_in
            a = turn + math.pi * k / points - math.pi / 2
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.polygon(pts, color)

    def save(self, path):
        raw = bytearray()
        stride = self.w * 3
        for y in range(self.h):
            raw.append(0)
            raw += self.px[y * stride:(y + 1) * stride]

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


W, H = 480, 270
SKY_TOP, SKY_BOTTOM = (40, 60, 140), (250, 150, 90)
GROUND = (60, 150, 70)
GOLD = (255, 205, 40)
SLIME = (90, 220, 110)


def scene(p):
    p.gradient(SKY_TOP, SKY_BOTTOM)
    p.rect(0, 215, W, 55, GROUND)
    p.rect(0, 215, W, 6, (40, 110, 50))


def knight(p, x, y, sword_up=False, crown=False):
    p.rect(x - 12, y - 40, 24, 34, (70, 90, 200))          # body
    p.circle(x, y - 52, 13, (255, 220, 180))                 # head
    p.rect(x - 13, y - 66, 26, 9, (150, 150, 170))           # helmet
    p.rect(x - 11, y - 6, 8, 10, (40, 40, 60))               # legs
    p.rect(x + 3, y - 6, 8, 10, (40, 40, 60))
    if sword_up:
        p.polygon([(x + 14, y - 36), (x + 20, y - 40), (x + 44, y - 100), (x + 38, y - 96)], (230, 235, 245))
        p.rect(x + 8, y - 40, 16, 5, GOLD)
    else:
        p.polygon([(x + 14, y - 26), (x + 18, y - 30), (x + 60, y - 30), (x + 60, y - 24)], (230, 235, 245))
        p.rect(x + 12, y - 32, 5, 12, GOLD)
    if crown:
        p.polygon([(x - 13, y - 66), (x - 13, y - 80), (x - 6, y - 72), (x, y - 84),
                   (x + 6, y - 72), (x + 13, y - 80), (x + 13, y - 66)], GOLD)


def slime(p, cx, base, size):
    p.ellipse(cx, base - size * 0.55, size, size * 0.6, SLIME)
    p.rect(cx - size, base - size * 0.55, size * 2, size * 0.55, SLIME)
    p.ellipse(cx - size * 0.35, base - size * 0.7, size * 0.14, size * 0.18, (255, 255, 255))
    p.ellipse(cx + size * 0.35, base - size * 0.7, size * 0.14, size * 0.18, (255, 255, 255))
    p.circle(cx - size * 0.32, base - size * 0.66, size * 0.07, (20, 20, 20))
    p.circle(cx + size * 0.32, base - size * 0.66, size * 0.07, (20, 20, 20))


def coins(p, rng, count, spread):
    for _ in range(count):
        x, y = rng.uniform(20, W - 20), rng.uniform(20, spread)
        p.ellipse(x, y, 11, 11, (200, 150, 20))
        p.ellipse(x, y, 8, 8, GOLD)


def advertisement(folder):
    rng = random.Random(999)
    frames = []

    p = Picture(W, H, (20, 24, 60))                              # title card
    p.gradient((20, 24, 60), (90, 30, 110))
    for k in range(14):
        p.star(rng.uniform(0, W), rng.uniform(0, H), 6, 2.5, 4, (255, 255, 200))
    p.polygon([(120, 220), (135, 232), (370, 60), (355, 48)], (235, 240, 250))
    p.polygon([(141, 179), (147, 175), (174, 217), (168, 221)], GOLD)  # cross-guard
    p.star(360, 54, 30, 10, 8, GOLD)
    frames.append(p)

    for size, shake in ((60, 0), (95, 4)):                       # the slime arrives and grows
        p = Picture(W, H, SKY_TOP)
        scene(p)
        knight(p, 110 + shake, 215)
        slime(p, 340, 215, size)
        frames.append(p)

    p = Picture(W, H, SKY_TOP)                                   # jump
    scene(p)
    p.ellipse(110, 212, 22, 5, (40, 110, 50))
    knight(p, 150, 140, sword_up=True)
    slime(p, 340, 215, 95)
    frames.append(p)

    p = Picture(W, H, SKY_TOP)                                   # slash
    scene(p)
    slime(p, 340, 215, 95)
    p.polygon([(220, 40), (250, 30), (440, 200), (420, 215)], (255, 255, 255))
    knight(p, 250, 150, sword_up=True)
    frames.append(p)

    p = Picture(W, H, SKY_TOP)                                   # boom
    scene(p)
    p.star(340, 150, 120, 50, 12, (255, 140, 30))
    p.star(340, 150, 80, 35, 12, GOLD, turn=0.2)
    p.circle(340, 150, 30, (255, 255, 230))
    for k in range(6):
        a = k * math.pi / 3
        p.circle(340 + 150 * math.cos(a), 150 + 90 * math.sin(a), 12, SLIME)
    knight(p, 110, 215)
    frames.append(p)

    for count, crown in ((18, False), (40, True)):               # the coins
        p = Picture(W, H, SKY_TOP)
        scene(p)
        coins(p, rng, count, 200)
        knight(p, 240, 215, crown=crown)
        frames.append(p)

    p = Picture(W, H, (30, 90, 60))                              # level up
    p.gradient((20, 60, 40), (60, 180, 90))
    for k, x in enumerate((90, 190, 290, 390)):
        top = 170 - k * 30
        p.polygon([(x - 35, top + 40), (x, top), (x + 35, top + 40)], (200, 255, 120))
        p.rect(x - 15, top + 40, 30, 230 - top, (200, 255, 120))
    frames.append(p)

    p = Picture(W, H, (50, 30, 20))                              # the chest
    p.gradient((30, 20, 40), (80, 50, 30))
    p.star(240, 130, 170, 60, 16, (255, 230, 120))
    p.rect(160, 140, 160, 90, (140, 80, 30))
    p.polygon([(160, 140), (180, 90), (300, 90), (320, 140)], (170, 100, 40))
    p.rect(160, 170, 160, 10, GOLD)
    p.rect(228, 160, 24, 30, GOLD)
    frames.append(p)

    p = Picture(W, H, (25, 25, 45))                              # "power" bars
    for k, hgt in enumerate((40, 80, 130, 200)):
        x = 80 + k * 90
        p.rect(x, 240 - hgt, 60, hgt, (255, 90 + k * 40, 60))
    p.star(400, 40, 26, 10, 5, GOLD)
    frames.append(p)

    p = Picture(W, H, (200, 30, 40))                             # end card: the play button
    p.gradient((230, 60, 50), (150, 10, 30))
    p.rect(140, 85, 200, 100, (255, 255, 255))
    p.circle(140, 135, 50, (255, 255, 255))
    p.circle(340, 135, 50, (255, 255, 255))
    p.polygon([(215, 100), (215, 170), (280, 135)], (220, 40, 40))
    for k in range(5):
        p.star(60 + k * 90, 235, 14, 6, 5, GOLD)
    frames.append(p)

    os.makedirs(folder, exist_ok=True)
    for i, f in enumerate(frames):
        f.save(os.path.join(folder, "frame_%03d.png" % i))
    return len(frames)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    music = os.path.join(root, "Audio", "Music")
    os.makedirs(music, exist_ok=True)
    # Name, seed, seconds, tempo, scale, root note, chord degrees per bar, lead, style.
    song(os.path.join(music, "overtime_nocturne.wav"), 2201, 32, 76, MINOR, 57, [0, 5, 2, 6], "triangle", "nocturne")
    song(os.path.join(music, "slacking_ditty.wav"), 2202, 24, 124, MAJOR, 60, [0, 3, 4, 0, 5, 3, 4, 4], "square", "bounce")
    song(os.path.join(music, "keyboard_rain.wav"), 2203, 28, 100, DORIAN, 62, [0, 3, 0, 4], "organ", "pluck")
    n = advertisement(os.path.join(root, "Images", "Ads", "SlimeSlayer"))
    print("wrote 3 tracks and %d advertisement frames under %s" % (n, os.path.abspath(root)))


if __name__ == "__main__":
    main()
