#!/usr/bin/env python3
"""Composes the music player's three tracks as MIDI, renders them with
fluidsynth and Debian's General MIDI sound font, and encodes them to Ogg
Vorbis in content/Audio/Music/.

The tunes come from fixed seeds: chord progressions per section, a melody
built from a motif that is repeated, varied and answered, a bass line, inner
voices and drums. The same seed gives the same notes on every run.

    bash tools/content/make_music.sh        # installs the tools, then runs this
    python3 tools/content/make_music.py [content folder]
"""
import os
import random
import struct
import subprocess
import sys
import tempfile

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
PPQ = 480


# ---------------------------------------------------------------- MIDI file writing

def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Song:
    def __init__(self, bpm):
        self.bpm = bpm
        self.events = []  # (tick, order, bytes)

    def program(self, channel, program, volume=100, reverb=40, pan=64):
        self.events.append((0, 0, bytes([0xC0 | channel, program])))
        self.events.append((0, 0, bytes([0xB0 | channel, 7, volume])))
        self.events.append((0, 0, bytes([0xB0 | channel, 91, reverb])))
        self.events.append((0, 0, bytes([0xB0 | channel, 10, pan])))

    def note(self, channel, beat, length, pitch, velocity):
        on = int(beat * PPQ)
        off = on + max(1, int(length * PPQ) - 10)
        velocity = max(1, min(127, int(velocity)))
        self.events.append((on, 2, bytes([0x90 | channel, pitch, velocity])))
        self.events.append((off, 1, bytes([0x80 | channel, pitch, 0])))

    def write(self, path):
        tempo = 60_000_000 // self.bpm
        track = bytearray(vlq(0) + bytes([0xFF, 0x51, 0x03]) + tempo.to_bytes(3, "big"))
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            track += vlq(tick - last) + data
            last = tick
        track += vlq(PPQ * 4) + bytes([0xFF, 0x2F, 0x00])
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, PPQ))
            f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


# ---------------------------------------------------------------- harmony and melody

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]
DORIAN = [0, 2, 3, 5, 7, 9, 10]


def pitch(scale, root, degree):
    octave, step = divmod(degree, len(scale))
    return root + 12 * octave + scale[step]


def chord(scale, root, degree, size=3):
    return [pitch(scale, root, degree + 2 * k) for k in range(size)]


def make_motif(rng, rhythm_pool, bars):
    """Rhythm and melodic steps of a motif, to be placed over chords."""
    motif = []
    for _ in range(bars):
        rhythm = rng.choice(rhythm_pool)
        steps = [0] + [rng.choice((-2, -1, -1, 1, 1, 2, 3, -3)) for _ in rhythm[1:]]
        motif.append((rhythm, steps))
    return motif


def place_motif(scale, root, motif, chords, start_degree, transpose=0):
    """The motif over the chords: each bar starts on the chord tone nearest the line."""
    notes = []
    degree = start_degree
    beat = 0.0
    for (rhythm, steps), c in zip(motif, chords):
        tones = [c + 7 * o + k for o in (0, 1, -1) for k in (0, 2, 4)]
        degree = min(tones, key=lambda d: abs(d - degree))
        for length, step in zip(rhythm, steps):
            degree = max(5, min(16, degree + step))
            notes.append((beat, length, pitch(scale, root, degree) + transpose))
            beat += length
    return notes


def vary(rng, notes, scale_root_pitches):
    """A repeat with a few notes moved to a neighbour and the last note held."""
    out = []
    for i, (b, l, p) in enumerate(notes):
        if i % 4 == 2 and rng.random() < 0.6:
            nearby = [q for q in scale_root_pitches if 0 < abs(q - p) <= 4]
            if nearby:
                p = rng.choice(nearby)
        out.append((b, l, p))
    return out


def scale_pitches(scale, root):
    return [pitch(scale, root, d) for d in range(-7, 28)]


# ---------------------------------------------------------------- the three tracks

def overtime_nocturne(seed):
    """加班夜曲: a slow piano nocturne in A minor over strings, like the office at midnight."""
    rng = random.Random(seed)
    s = Song(76)
    s.program(0, 0, 110, 60)        # piano: melody
    s.program(1, 0, 80, 60, 50)     # piano: left hand
    s.program(2, 48, 58, 80, 80)    # strings
    s.program(3, 32, 80, 30)        # acoustic bass
    scale, root = MINOR, 57
    verse = [0, 5, 2, 6, 0, 3, 4, 4]   # i VI III VII i iv v v
    bridge = [3, 0, 5, 4, 3, 5, 6, 4]
    rhythms = [[1.5, 0.5, 1, 1], [2, 1, 1], [1, 1, 2], [3, 1], [1, 0.5, 0.5, 2]]
    motif_a = make_motif(rng, rhythms, 8)
    motif_b = make_motif(rng, rhythms, 8)
    plan = [("intro", verse), ("a", verse), ("a2", verse), ("b", bridge), ("a", verse), ("outro", verse)]
    bar = 0
    pool = scale_pitches(scale, root)
    for part, prog in plan:
        if part in ("a", "a2", "b"):
            m = place_motif(scale, root, motif_b if part == "b" else motif_a, prog, 9)
            if part == "a2":
                m = vary(rng, m, pool)
            for b, l, p in m:
                s.note(0, bar * 4 + b, l, p + 12, 72 + rng.randint(-8, 8))
        for k, degree in enumerate(prog):
            t = (bar + k) * 4
            c = chord(scale, root, degree)
            # Left hand: broken chord in eighths.
            figure = [c[0] - 12, c[1] - 12, c[2] - 12, c[1] - 12, c[0], c[1] - 12, c[2] - 12, c[1] - 12]
            for j, p in enumerate(figure):
                s.note(1, t + j * 0.5, 0.5, p, 52 + (10 if j == 0 else 0))
            if part != "intro":
                for p in c:
                    s.note(2, t, 4, p, 48)
            s.note(3, t, 2, c[0] - 24, 70)
            s.note(3, t + 2, 2, c[0] - 24 + (7 if k % 2 else 0), 60)
            if part == "outro" and k == len(prog) - 1:
                s.note(0, t, 4, pitch(scale, root, 7) + 12, 60)
        bar += len(prog)
    return s


def slacking_ditty(seed):
    """摸鱼小调: a bouncy tune in F major for marimba, clarinet, pizzicato and a light kit."""
    rng = random.Random(seed)
    s = Song(116)
    s.program(0, 12, 105, 30)       # marimba: melody
    s.program(1, 71, 85, 40, 90)    # clarinet: answers
    s.program(2, 45, 80, 30, 40)    # pizzicato strings: off-beat chords
    s.program(3, 33, 95, 20)        # finger bass
    scale, root = MAJOR, 65
    verse = [0, 3, 4, 0, 5, 3, 1, 4]   # I IV V I vi IV ii V
    chorus = [3, 4, 2, 5, 3, 4, 0, 0]
    rhythms = [[0.5, 0.5, 1, 0.5, 0.5, 1], [1, 0.5, 0.5, 2], [0.5, 0.5, 0.5, 0.5, 2], [1.5, 0.5, 1, 1]]
    motif_a = make_motif(rng, rhythms, 8)
    motif_c = make_motif(rng, rhythms, 8)
    plan = [("intro", verse[:4]), ("a", verse), ("c", chorus), ("a", verse), ("c", chorus), ("a2", verse),
            ("c", chorus), ("outro", [0, 0])]
    pool = scale_pitches(scale, root)
    bar = 0
    for part, prog in plan:
        if part in ("a", "a2", "c"):
            m = place_motif(scale, root, motif_c if part == "c" else motif_a, prog, 7)
            if part == "a2":
                m = vary(rng, m, pool)
            for b, l, p in m:
                s.note(0, bar * 4 + b, l, p + 12, 88 + rng.randint(-10, 6))
            if part == "c":  # the clarinet answers each two bars
                for b, l, p in m:
                    if int(b) % 8 >= 6:
                        s.note(1, bar * 4 + b, l, p - 5 if p - 5 in pool else p - 3, 70)
        for k, degree in enumerate(prog):
            t = (bar + k) * 4
            c = chord(scale, root, degree)
            for beat in (1, 3):
                for p in c:
                    s.note(2, t + beat, 0.5, p, 62)
            s.note(3, t, 1, c[0] - 24, 90)
            s.note(3, t + 1.5, 0.5, c[2] - 24, 70)
            s.note(3, t + 2, 1, c[1] - 24, 80)
            s.note(3, t + 3, 1, c[0] - 12 - 12, 75)
            if part != "intro":
                for beat in range(4):
                    s.note(9, t + beat, 0.25, 36 if beat % 2 == 0 else 38, 80 if beat % 2 == 0 else 60)
                    s.note(9, t + beat + 0.5, 0.25, 42, 45)
                if k == len(prog) - 1:
                    s.note(9, t + 3.5, 0.25, 38, 70)
            if part == "outro" and k == 1:
                s.note(0, t, 3, pitch(scale, root, 7) + 12, 90)
                s.note(9, t, 1, 49, 80)
        bar += len(prog)
    return s


def keyboard_rain(seed):
    """键盘上的雨: a lo-fi groove in D dorian, electric piano and a soft pad, rain on the brushes."""
    rng = random.Random(seed)
    s = Song(84)
    s.program(0, 4, 100, 60)        # electric piano: melody
    s.program(1, 4, 70, 60, 40)     # electric piano: chords
    s.program(2, 89, 60, 90, 90)    # warm pad
    s.program(3, 33, 95, 20)        # finger bass
    s.program(4, 11, 70, 70, 100)   # vibraphone: raindrops
    scale, root = DORIAN, 62
    verse = [0, 3, 0, 3, 1, 4, 2, 6]   # i IV i IV ii v III VII
    bridge = [5, 4, 3, 0, 5, 4, 1, 4]
    rhythms = [[1.5, 1.5, 1], [0.5, 1, 0.5, 2], [2, 0.5, 0.5, 1], [1, 1, 1, 1], [3, 1]]
    motif_a = make_motif(rng, rhythms, 8)
    motif_b = make_motif(rng, rhythms, 8)
    plan = [("intro", verse), ("a", verse), ("b", bridge), ("a2", verse), ("outro", verse[:4])]
    pool = scale_pitches(scale, root)
    bar = 0
    for part, prog in plan:
        if part in ("a", "a2", "b"):
            m = place_motif(scale, root, motif_b if part == "b" else motif_a, prog, 8)
            if part == "a2":
                m = vary(rng, m, pool)
            for b, l, p in m:
                # Swing: notes on the off-beat eighth come a little late.
                swing = 0.08 if (b * 2) % 2 == 1 else 0
                s.note(0, bar * 4 + b + swing, l, p + 12, 76 + rng.randint(-8, 8))
        for k, degree in enumerate(prog):
            t = (bar + k) * 4
            c = chord(scale, root, degree, 4)  # sevenths
            for p in c:
                s.note(1, t, 1.5, p, 55)
                s.note(1, t + 2.5, 1, p, 45)
            if part != "intro":
                for p in c[:3]:
                    s.note(2, t, 4, p - 12, 40)
            s.note(3, t, 1.5, c[0] - 24, 85)
            s.note(3, t + 1.5, 1, c[0] - 24, 60)
            s.note(3, t + 2.5, 1.5, c[2] - 24, 75)
            if part not in ("intro", "outro"):
                s.note(9, t, 0.5, 36, 70)
                s.note(9, t + 2.5, 0.5, 36, 55)
                s.note(9, t + 1, 0.5, 37, 50)  # side stick
                s.note(9, t + 3, 0.5, 37, 55)
            for beat in range(8):  # brushes
                s.note(9, t + beat * 0.5, 0.25, 42 if beat % 2 else 44, 28 + rng.randint(0, 12))
            for _ in range(2):  # raindrops, high and scattered
                s.note(4, t + rng.choice((0.5, 1.25, 2.75, 3.5)), 0.5, rng.choice(pool[21:28]) + 12, 30)
        bar += len(prog)
    return s


TRACKS = [
    ("overtime_nocturne", overtime_nocturne, 11),
    ("slacking_ditty", slacking_ditty, 23),
    ("keyboard_rain", keyboard_rain, 37),
]


def render(song, name, out_dir):
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, name + ".mid")
        wav = os.path.join(tmp, name + ".wav")
        song.write(mid)
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.7", "-r", "44100", "-F", wav, SOUND_FONT, mid],
                       check=True, stdout=subprocess.DEVNULL)
        loud = os.path.join(tmp, name + "_loud.wav")
        # The sound font plays quietly: bring every track to the same peak.
        subprocess.run(["sox", wav, loud, "gain", "-n", "-1.5"], check=True)
        ogg = os.path.join(out_dir, name + ".ogg")
        subprocess.run(["oggenc", "-Q", "-q", "3", "-o", ogg, loud], check=True)
    print("wrote", ogg)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    out = os.path.join(root, "Audio", "Music")
    os.makedirs(out, exist_ok=True)
    for name, make, seed in TRACKS:
        render(make(seed), name, out)


if __name__ == "__main__":
    main()
