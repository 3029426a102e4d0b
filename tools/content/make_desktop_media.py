#!/usr/bin/env python3
"""Writes the frames of the queue window's advertisement (the music player's
tracks come from make_music.py).

Everything is drawn here from seeded random choices, so the
output is ours and the same on every run. Standard library only.

    python3 tools/content/make_desktop_media.py [content folder]
"""
import math
import os
import random
import struct
import sys
import zlib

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
    n = advertisement(os.path.join(root, "Images", "Ads", "SlimeSlayer"))
    print("wrote %d advertisement frames under %s" % (n, os.path.abspath(root)))


if __name__ == "__main__":
    main()
