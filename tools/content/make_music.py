#!/usr/bin/env python3
"""Composes the game's music as MIDI, renders it with fluidsynth and Debian's
General MIDI sound font (FluidR3_GM, MIT licence), and encodes it to Ogg
Vorbis in content/Audio/Music/.

The title theme is written out note by note and rendered as a seamless loop.
The music player's three tracks come from fixed seeds: chord progressions per
section, a melody built from a motif that is repeated, varied and answered, a
bass line, inner voices and drums. The same seed gives the same notes on every
run.

    bash tools/content/make_music.sh [content folder] [track ...]   # installs the tools, then runs this
    python3 tools/content/make_music.py [content folder] [track ...]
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


# ---------------------------------------------------------------- the title theme

# 加班到深夜: F major, 72 beats a minute, 32 bars played round and round. A theme
# (A), the theme reaching higher (A'), a bridge that leans into D minor (B) and
# the theme again with an ending that turns back to its first bar.
TITLE_BPM = 72
TITLE_BARS = 32
R = None  # a rest

# Rootless voicings for the electric piano, the bass note, and the pad's tones.
VOICINGS = {
    "Fmaj9": ([57, 60, 64, 67], 41), "Am7": ([55, 60, 64, 69], 45), "Dm9": ([60, 64, 65, 69], 38),
    "Bbmaj9": ([57, 60, 62, 65], 46), "Gm9": ([58, 62, 65, 69], 43), "C7sus": ([58, 60, 65, 67], 36),
    "C13": ([58, 62, 64, 69], 36), "A7b9": ([55, 58, 61, 64], 45), "Em7b5": ([55, 58, 62, 64], 40),
    "D7": ([54, 57, 60, 64], 38),
}

# One bar is one chord, or two chords of two beats each.
TITLE_CHORDS = (
    ["Fmaj9", "Am7", "Dm9", "Bbmaj9", "Gm9", ("C7sus", "C13"), ("Am7", "Dm9"), ("Gm9", "C13")]
    + ["Fmaj9", "Am7", "Dm9", "Bbmaj9", "Gm9", "C13", "Bbmaj9", ("C7sus", "C13")]
    + ["Dm9", "Bbmaj9", "Gm9", "A7b9", "Dm9", "Bbmaj9", "Em7b5", "A7b9"]
    + ["Fmaj9", "Am7", "Dm9", "Bbmaj9", "Gm9", ("C7sus", "C13"), ("Am7", "D7"), ("Gm9", "C13")]
)

THEME_A = [
    [(R, 1), (72, .5), (69, .5), (76, 1.5), (74, .5)],
    [(72, 1.5), (69, .5), (67, 2)],
    [(R, .5), (69, .5), (72, .5), (74, .5), (77, 1.5), (76, .5)],
    [(74, 2), (72, .5), (74, .5), (69, 1)],
    [(70, 1.5), (69, .5), (67, 1), (65, 1)],
    [(67, 2.5), (R, .5), (64, .5), (65, .5)],
]
TITLE_MELODY = (
    THEME_A + [[(67, 1), (69, 1), (65, 1.5), (62, .5)], [(65, 1.5), (64, .5), (67, 2)]]
    + THEME_A[:1] + [
        [(72, 1.5), (69, .5), (79, 2)],
        [(77, 1), (76, .5), (74, .5), (72, 1), (69, 1)],
        [(74, 1.5), (72, .5), (69, 2)],
        [(70, 1), (74, 1), (77, 1.5), (76, .5)],
        [(74, 1), (72, 1), (70, 1), (67, 1)],
        [(69, 1.5), (70, .5), (72, 2)],
        [(72, 1), (74, .5), (72, .5), (70, 1), (67, 1)],
    ] + [
        [(69, 2), (72, 1), (74, 1)],
        [(74, 1.5), (72, .5), (69, 2)],
        [(70, 1), (69, 1), (67, 1), (65, 1)],
        [(64, 3), (R, 1)],
        [(69, 1), (72, 1), (77, 2)],
        [(76, 1.5), (74, .5), (72, 2)],
        [(70, 1.5), (69, .5), (67, 1), (70, 1)],
        [(69, 2.5), (R, 1.5)],
    ]
    + THEME_A + [[(67, 1), (69, 1), (66, 1), (62, 1)], [(65, 2), (64, 1), (R, 1)]]
)

# The vibraphone's answers in the gaps of the tune: (bar, beat, length, pitch).
TITLE_ANSWERS = [
    (1, 2.5, .5, 81), (1, 3, 1, 79), (3, 3.5, .5, 81), (5, 2.5, 1.5, 76),
    (11, 3, 1, 84), (13, 2.5, 1.5, 81), (15, 2.5, .5, 77), (15, 3, 1, 76),
    (19, 3, 1, 73), (19, 3.5, .5, 76), (23, 2.5, 1.5, 77),
    (25, 2.5, .5, 81), (25, 3, 1, 79), (27, 3.5, .5, 81), (29, 2.5, 1.5, 76), (31, 2, 2, 77),
]


def title_theme(passes):
    """The loop written `passes` times in a row, so the middle one can be cut out whole."""
    s = Song(TITLE_BPM)
    s.program(0, 4, 104, 70)        # electric piano: the tune
    s.program(1, 4, 72, 70, 44)     # electric piano: the chords
    s.program(2, 89, 50, 90, 84)    # warm pad
    s.program(3, 35, 92, 30)        # fretless bass
    s.program(4, 11, 62, 80, 96)    # vibraphone: answers
    s.program(9, 0, 70, 40)         # kit, played softly
    assert len(TITLE_CHORDS) == len(TITLE_MELODY) == TITLE_BARS
    for bar in TITLE_MELODY:
        assert abs(sum(length for _, length in bar) - 4) < 1e-9, bar
    for p in range(passes):
        for i in range(TITLE_BARS):
            t = (p * TITLE_BARS + i) * 4
            section = i // 8  # 0 A, 1 A', 2 B, 3 A''
            beat = 0.0
            for pitch_, length in TITLE_MELODY[i]:
                if pitch_ is not None:
                    swing = 0.06 if (beat * 2) % 2 == 1 else 0
                    accent = 8 if beat in (0, 2) else 0
                    s.note(0, t + beat + swing, length, pitch_, 66 + accent + (6 if section == 2 else 0))
                beat += length
            chords = TITLE_CHORDS[i] if isinstance(TITLE_CHORDS[i], tuple) else (TITLE_CHORDS[i],)
            half = 4 / len(chords)
            for k, name in enumerate(chords):
                tones, bass = VOICINGS[name]
                c0 = t + k * half
                if half == 4:
                    hits = [(0, 1.5, 50), (2.5, 1.5, 42)]
                else:
                    hits = [(0, 2, 48)]
                for at, length, vel in hits:
                    for n, tone in enumerate(tones):
                        s.note(1, c0 + at + n * 0.02, length, tone, vel - 2 * n)  # a lazy roll
                if section > 0 or i >= 4:
                    for tone in tones[1:]:
                        s.note(2, c0, half, tone + 12, 34 if section != 2 else 40)
                s.note(3, c0, half * 0.6, bass, 78)
                if half == 4:
                    s.note(3, c0 + 2.5, 1.5, bass + 7 if i % 2 else bass + 12, 62)
            if section >= 1:
                for e in range(8):
                    swing = 0.06 if e % 2 else 0
                    s.note(9, t + e * 0.5 + swing, 0.25, 42, (30 if e % 2 else 40))
                s.note(9, t + 1, 0.5, 37, 38)
                s.note(9, t + 3, 0.5, 37, 42)
                s.note(9, t, 0.5, 36, 46)
                s.note(9, t + 2.5, 0.5, 36, 34)
        for bar, at, length, pitch_ in TITLE_ANSWERS:
            s.note(4, (p * TITLE_BARS + bar) * 4 + at, length, pitch_, 44)
    return s


def render_loop(name, out_dir):
    """Renders three passes and keeps the middle one: its first notes carry the ringing
    of the pass before, as they do when the game plays it again. A short crossfade into
    what follows the middle pass makes the last sample lead into the first."""
    rate = 44100
    loop = TITLE_BARS * 4 * 60 * rate // TITLE_BPM  # 72 bpm: a whole number of samples
    fade = rate // 20
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, name + ".mid")
        wav = os.path.join(tmp, name + ".wav")
        title_theme(3).write(mid)
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.7", "-r", str(rate), "-F", wav, SOUND_FONT, mid],
                       check=True, stdout=subprocess.DEVNULL)
        part = lambda f: os.path.join(tmp, f)
        sox = lambda *a: subprocess.run(["sox", *map(str, a)], check=True)
        sox(wav, part("head.wav"), "trim", f"{loop}s", f"{fade}s", "fade", "t", f"{fade}s")
        sox(wav, part("after.wav"), "trim", f"{2 * loop}s", f"{fade}s", "fade", "t", "0", f"{fade}s", f"{fade}s")
        sox("-m", "-v", "1", part("head.wav"), "-v", "1", part("after.wav"), part("seam.wav"))
        sox(wav, part("body.wav"), "trim", f"{loop + fade}s", f"{loop - fade}s")
        # A little under the playlist's peak: the theme is denser, and should not jump out at the title.
        sox(part("seam.wav"), part("body.wav"), part("loop.wav"), "gain", "-n", "-3.5")
        ogg = os.path.join(out_dir, name + ".ogg")
        subprocess.run(["oggenc", "-Q", "-q", "4", "-o", ogg, part("loop.wav")], check=True)
    print("wrote", ogg)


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
    only = set(sys.argv[2:])  # names of the pieces to make; all when none is named
    out = os.path.join(root, "Audio", "Music")
    os.makedirs(out, exist_ok=True)
    if not only or "title_theme" in only:
        render_loop("title_theme", out)
    for name, make, seed in TRACKS:
        if not only or name in only:
            render(make(seed), name, out)


if __name__ == "__main__":
    main()
