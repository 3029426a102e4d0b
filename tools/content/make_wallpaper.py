#!/usr/bin/env python3
"""Writes the desktop wallpaper: a city at night seen from the office window.

Standard library only. Usage: make_wallpaper.py [output.png]
"""
import random
import struct
import sys
import zlib

W, H = 1920, 1080


def png(path, width, height, rows):
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "content/Images/Desktop/wallpaper.png"
    rnd = random.Random(20261223)
    top, bottom = (14, 22, 48), (58, 44, 86)
    rows = []
    sky = [lerp(top, bottom, y / (H - 1)) for y in range(H)]
    for y in range(H):
        rows.append(bytearray(bytes(sky[y]) * W))

    def put(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            rows[y][3 * x:3 * x + 3] = bytes(c)

    for _ in range(260):  # stars
        x, y = rnd.randrange(W), rnd.randrange(int(H * 0.55))
        b = rnd.randrange(150, 255)
        put(x, y, (b, b, min(255, b + 20)))
    cx, cy, r = 1560, 190, 70  # moon
    for y in range(cy - r, cy + r):
        for x in range(cx - r, cx + r):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d < r * r and (x - cx - 28) ** 2 + (y - cy + 12) ** 2 > (r - 8) ** 2:
                put(x, y, (250, 236, 190))
    x = 0  # office towers with lit windows
    while x < W:
        w = rnd.randrange(90, 220)
        h = rnd.randrange(220, 620)
        shade = rnd.randrange(18, 34)
        body = (shade, shade + 4, shade + 14)
        for y in range(H - h, H):
            rows[y][3 * x:3 * min(W, x + w)] = bytes(body) * (min(W, x + w) - x)
        for wy in range(H - h + 24, H - 20, 34):
            for wx in range(x + 14, x + w - 20, 28):
                if rnd.random() < 0.38:
                    lit = (255, rnd.randrange(196, 230), rnd.randrange(110, 160))
                    for yy in range(wy, wy + 16):
                        if yy < H:
                            rows[yy][3 * wx:3 * min(W, wx + 12)] = bytes(lit) * (min(W, wx + 12) - wx)
        x += w + rnd.randrange(0, 12)
    png(out, W, H, rows)


if __name__ == "__main__":
    main()
