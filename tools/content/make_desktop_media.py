#!/usr/bin/env python3
"""Writes the frames of the queue window's advertisement: a 12-second trailer
for the made-up web game 《屠龙战地》 (the music player's tracks come from
make_music.py).

Each frame is drawn as SVG, converted to PNG with rsvg-convert and reduced
to a palette shared by its shot with ImageMagick (Debian packages
librsvg2-bin and imagemagick, installed when missing and run as root); the
Chinese text uses the game's own font, WenQuanYi Micro Hei
(fonts-wqy-microhei).
The shots: title card, the knight's charge through the slimes, the dragon
fight, the loot, the "coming soon" end card. The queue window shows the
frames at FPS and holds the end card until the ad is over.

    python3 tools/content/make_desktop_media.py [content folder]
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

W, H = 480, 270
FPS = 10
FOLDER = os.path.join("Images", "Ads", "Trailer")
FONT = "WenQuanYi Micro Hei"
COLOURS = 160  # per shot
MAGICK = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
# The window lays its caption band over the bottom 40 pixels: nothing that matters goes there.
SAFE_BOTTOM = H - 40

GOLD = "#ffd23c"
GOLD_DEEP = "#c8870f"
INK = "#1a0d08"
SLIME = "#5fd86e"
SLIME_DEEP = "#2f9a48"
STEEL = "#dfe6f2"


# ---------------------------------------------------------------- helpers

def svg(body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            f"<defs>{defs}</defs>{body}</svg>")


def grad(name, stops, vertical=True):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    return f'<linearGradient id="{name}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rgrad(name, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{name}" cx="0.5" cy="0.5" r="0.5">{s}</radialGradient>'


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def ease_out(t):
    t = clamp(t)
    return 1 - (1 - t) ** 3


def ease_out_back(t):
    t = clamp(t) - 1
    return 1 + 2.7 * t ** 3 + 1.7 * t ** 2


def noise(k):
    # A fixed pseudo-random value in 0..1 for an index: the same picture on every run.
    return (math.sin(k * 12.9898 + 78.233) * 43758.5453) % 1.0


def text(x, y, s, size, fill, anchor="middle", stroke=None, sw=0, weight="bold", opacity=1.0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{sw}" paint-order="stroke" stroke-linejoin="round"' if stroke else ""
    return (f'<text x="{x:.1f}" y="{y:.1f}" font-family="{FONT}" font-size="{size:.1f}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="{anchor}" fill-opacity="{opacity:.3f}"{st} {extra}>{s}</text>')


def logo(cx, cy, scale=1.0, opacity=1.0):
    # The game's name in gold over a crossed sword, the way web-game ads letter it.
    defs = grad("logoFill", [(0, "#fff6c0", 1), (0.45, GOLD, 1), (1, GOLD_DEEP, 1)])
    g = (f'<g transform="translate({cx:.1f} {cy:.1f}) scale({scale:.3f})" opacity="{opacity:.3f}">'
         '<path d="M-150 36 L140 -40 L150 -32 L-140 44 Z" fill="#c9d3e6" stroke="#5a6478" stroke-width="2"/>'
         '<path d="M-120 20 L-112 52 M-132 30 L-100 22" stroke="' + GOLD_DEEP + '" stroke-width="7" stroke-linecap="round"/>'
         + text(0, 22, "屠龙战地", 74, "url(#logoFill)", stroke="#3a0a04", sw=9)
         + text(0, 52, "DRAGON  FIELD", 15, "#ffe9a8", stroke="#3a0a04", sw=3, extra='letter-spacing="6"')
         + "</g>")
    return g, defs


def sparkles(t, count, seed, color="#fff4c8", area=(0, 0, W, SAFE_BOTTOM)):
    x0, y0, w, h = area
    out = ""
    for k in range(count):
        phase = (t * (0.6 + noise(seed + k) * 0.8) + noise(seed + k * 3)) % 1.0
        x = x0 + noise(seed + k * 7) * w
        y = y0 + noise(seed + k * 11) * h - phase * 30
        r = 1.2 + 2.2 * math.sin(math.pi * phase)
        out += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.2f}" fill="{color}" fill-opacity="{0.9 * math.sin(math.pi * phase):.3f}"/>'
    return out


def knight(x, y, run=0.0, sword=0.0, scale=1.0):
    """A small knight facing right. run: phase of the running cycle (radians); sword: 0 lowered, 1 raised."""
    legs = ""
    for k, side in enumerate((1, -1)):
        a = math.sin(run + k * math.pi) * 0.6
        fx, fy = x + math.sin(a) * 16, y - math.cos(a) * 16 + 16
        legs += f'<path d="M{x + side * 3:.1f} {y - 14:.1f} L{fx:.1f} {fy:.1f}" stroke="#2a2f48" stroke-width="8" stroke-linecap="round"/>'
    bob = abs(math.sin(run)) * 3
    body_y = y - 16 - bob
    angle = -70 + 110 * (1 - sword)  # degrees from the shoulder: raised points up and back
    sword_svg = (f'<g transform="translate({x + 8:.1f} {body_y - 14:.1f}) rotate({-angle:.1f})">'
                 f'<rect x="-3" y="-4" width="8" height="8" rx="2" fill="{GOLD}"/>'
                 f'<path d="M4 -2 L46 -3 L54 0 L46 3 L4 2 Z" fill="{STEEL}" stroke="#7c869c" stroke-width="1"/>'
                 f'<rect x="2" y="-9" width="4" height="18" rx="1.5" fill="{GOLD_DEEP}"/></g>')
    return (f'<g transform="translate({x:.1f} {y:.1f}) scale({scale:.3f}) translate({-x:.1f} {-y:.1f})">'
            f'<ellipse cx="{x:.1f}" cy="{y + 2:.1f}" rx="20" ry="4" fill="#000" fill-opacity="0.3"/>'
            + legs +
            f'<path d="M{x - 8:.1f} {body_y - 26:.1f} Q{x - 30:.1f} {body_y - 10:.1f} {x - 26 - bob * 2:.1f} {body_y + 6:.1f} L{x - 6:.1f} {body_y:.1f} Z" fill="#c8283a"/>'
            f'<rect x="{x - 12:.1f}" y="{body_y - 30:.1f}" width="24" height="32" rx="8" fill="#4a6ee0" stroke="#23367a" stroke-width="2"/>'
            f'<circle cx="{x:.1f}" cy="{body_y - 42:.1f}" r="14" fill="#c9d3e6" stroke="#5a6478" stroke-width="2"/>'
            f'<rect x="{x + 1:.1f}" y="{body_y - 46:.1f}" width="13" height="5" rx="2" fill="#1a1f30"/>'
            f'<path d="M{x - 4:.1f} {body_y - 55:.1f} Q{x - 24:.1f} {body_y - 70:.1f} {x - 30:.1f} {body_y - 52:.1f}" stroke="#e83c50" stroke-width="6" fill="none" stroke-linecap="round"/>'
            + sword_svg + "</g>")


def slime(cx, base, size, squash=0.0, hurt=False):
    rx = size * (1 + squash * 0.25)
    ry = size * 0.62 * (1 - squash * 0.3)
    fill = "#ffffff" if hurt else SLIME
    return (f'<ellipse cx="{cx:.1f}" cy="{base + 2:.1f}" rx="{rx:.1f}" ry="{size * 0.12:.1f}" fill="#000" fill-opacity="0.3"/>'
            f'<path d="M{cx - rx:.1f} {base:.1f} Q{cx - rx:.1f} {base - ry * 2:.1f} {cx:.1f} {base - ry * 2:.1f} '
            f'Q{cx + rx:.1f} {base - ry * 2:.1f} {cx + rx:.1f} {base:.1f} Z" fill="{fill}" stroke="{SLIME_DEEP}" stroke-width="2.5"/>'
            f'<ellipse cx="{cx - rx * 0.35:.1f}" cy="{base - ry * 1.1:.1f}" rx="{size * 0.13:.1f}" ry="{size * 0.17:.1f}" fill="#fff"/>'
            f'<ellipse cx="{cx + rx * 0.15:.1f}" cy="{base - ry * 1.1:.1f}" rx="{size * 0.13:.1f}" ry="{size * 0.17:.1f}" fill="#fff"/>'
            f'<circle cx="{cx - rx * 0.38:.1f}" cy="{base - ry * 1.05:.1f}" r="{size * 0.07:.1f}" fill="{INK}"/>'
            f'<circle cx="{cx + rx * 0.12:.1f}" cy="{base - ry * 1.05:.1f}" r="{size * 0.07:.1f}" fill="{INK}"/>'
            f'<ellipse cx="{cx - rx * 0.5:.1f}" cy="{base - ry * 1.6:.1f}" rx="{size * 0.16:.1f}" ry="{size * 0.07:.1f}" fill="#fff" fill-opacity="0.5"/>')


def damage(x, y, s, age, size=30, color=GOLD):
    # A hit number that pops up big, then floats and fades.
    if age < 0 or age > 1:
        return ""
    pop = 1.5 - 0.5 * ease_out(age * 4)
    return text(x, y - age * 40, s, size * pop, color, stroke="#5a1000", sw=4, opacity=1 - clamp((age - 0.6) / 0.4))


def field(scroll):
    # Dusk over rolling hills; the layers move at different speeds.
    defs = grad("sky", [(0, "#2b3f9a", 1), (0.6, "#e9788a", 1), (1, "#ffc27a", 1)])
    body = f'<rect width="{W}" height="{H}" fill="url(#sky)"/><circle cx="380" cy="70" r="28" fill="#fff1b8" fill-opacity="0.9"/>'
    for layer, (speed, top, color, amp) in enumerate(((0.2, 150, "#7a4f8e", 26), (0.5, 178, "#4e6e72", 18), (1.0, 205, "#3f8a4a", 8))):
        off = -(scroll * speed) % 160
        pts = []
        for k in range(-1, 6):
            x = off + k * 160
            pts.append(f"Q{x + 40:.1f} {top - amp - noise(layer * 17 + k) * amp:.1f} {x + 80:.1f} {top:.1f} "
                       f"T{x + 160:.1f} {top:.1f}")
        body += f'<path d="M{off - 160:.1f} {top} {" ".join(pts)} L{W + 400} {H} L-200 {H} Z" fill="{color}"/>'
    body += f'<rect y="220" width="{W}" height="{H - 220}" fill="#2f6e3a"/>'
    off = -(scroll * 1.6) % 40
    for k in range(14):
        x = off + k * 40
        body += f'<path d="M{x:.1f} 224 l6 -8 l6 8" stroke="#58b060" stroke-width="2" fill="none"/>'
    return body, defs


def banner(s, t, color="#e8202a"):
    # A slanted sticker sliding in from the left, as the ads do it.
    x = -150 + 170 * ease_out_back(t * 3)
    return (f'<g transform="translate({x:.1f} 34) skewX(-12)">'
            f'<rect x="0" y="-22" width="150" height="38" rx="4" fill="{color}" stroke="#fff" stroke-width="3"/>'
            + text(75, 6, s, 24, "#fff") + "</g>")


# ---------------------------------------------------------------- shots

def shot_title(t):
    # Embers over a dark red sky, the logo punches in with a flash.
    defs = grad("bg", [(0, "#12050a", 1), (1, "#5a0e12", 1)]) + rgrad("glow", [(0, "#ff9a3c", 0.75), (1, "#ff9a3c", 0)])
    body = f'<rect width="{W}" height="{H}" fill="url(#bg)"/>'
    body += f'<ellipse cx="240" cy="120" rx="{200 + 30 * t:.1f}" ry="110" fill="url(#glow)"/>'
    body += sparkles(t * 2, 26, 5, "#ffb050")
    s = 2.6 - 1.6 * ease_out(t * 2.2)
    g, d = logo(240, 118, s, clamp(t * 4))
    body += g
    defs += d
    if t > 0.45:
        body += text(240, 196, "年度魔幻巨制", 22, "#ffe9c0", opacity=clamp((t - 0.45) * 4),
                     extra='letter-spacing="8"')
    flash = clamp(1 - abs(t - 0.42) * 8)
    if flash > 0:
        body += f'<rect width="{W}" height="{H}" fill="#fff" fill-opacity="{flash * 0.8:.3f}"/>'
    return svg(body, defs)


def shot_charge(t):
    # The knight runs right through three slimes; each one pops with "999".
    scroll = t * 520
    body, defs = field(scroll)
    kx = 110 + 40 * math.sin(t * math.pi)
    hits = (0.2, 0.5, 0.8)
    for k, when in enumerate(hits):
        sx = kx + 70 + (when - t) * 520
        if t < when:
            bounce = abs(math.sin((t * 9 + k) * math.pi))
            body += slime(sx, 222 - bounce * 14, 22 + 4 * k, squash=1 - bounce)
        else:
            age = (t - when) * 3
            if age < 0.4:  # a burst of droplets where it stood
                for j in range(7):
                    a = j * math.tau / 7
                    r = 10 + age * 90
                    body += f'<circle cx="{sx + math.cos(a) * r:.1f}" cy="{205 + math.sin(a) * r * 0.6:.1f}" r="{6 * (1 - age * 2):.1f}" fill="{SLIME}"/>'
            body += damage(sx, 170, "999", age)
    swing = max((clamp(1 - abs(t - w) * 10) for w in hits))
    body += knight(kx, 222, run=t * 40, sword=swing)
    body += banner("一刀999", t)
    return svg(body, defs)


def dragon(cx, cy, t, hurt):
    body_fill = "#ffffff" if hurt else "#b8202c"
    wing = math.sin(t * math.tau * 2) * 18
    return (f'<path d="M{cx + 10:.1f} {cy - 30:.1f} L{cx + 110:.1f} {cy - 110 - wing:.1f} L{cx + 90:.1f} {cy - 40:.1f} '
            f'L{cx + 130:.1f} {cy - 60 - wing:.1f} L{cx + 60:.1f} {cy + 10:.1f} Z" fill="#6a1018"/>'
            f'<ellipse cx="{cx + 40:.1f}" cy="{cy + 10:.1f}" rx="70" ry="44" fill="{body_fill}" stroke="#4a0a10" stroke-width="3"/>'
            f'<path d="M{cx + 90:.1f} {cy + 30:.1f} Q{cx + 150:.1f} {cy + 40:.1f} {cx + 170:.1f} {cy - 10:.1f}" stroke="{body_fill}" stroke-width="16" fill="none" stroke-linecap="round"/>'
            f'<path d="M{cx:.1f} {cy:.1f} Q{cx - 20:.1f} {cy - 50:.1f} {cx - 40:.1f} {cy - 60:.1f}" stroke="{body_fill}" stroke-width="26" fill="none" stroke-linecap="round"/>'
            f'<path d="M{cx - 30:.1f} {cy - 78:.1f} L{cx - 84:.1f} {cy - 66:.1f} L{cx - 80:.1f} {cy - 50:.1f} L{cx - 30:.1f} {cy - 44:.1f} Z" fill="{body_fill}" stroke="#4a0a10" stroke-width="3"/>'
            f'<path d="M{cx - 34:.1f} {cy - 78:.1f} L{cx - 24:.1f} {cy - 100:.1f} L{cx - 44:.1f} {cy - 80:.1f}" fill="#f2d08a"/>'
            f'<circle cx="{cx - 54:.1f}" cy="{cy - 66:.1f}" r="4" fill="{GOLD}"/>'
            f'<path d="M{cx + 10:.1f} {cy + 40:.1f} l-6 16 M{cx + 60:.1f} {cy + 44:.1f} l-4 16" stroke="#4a0a10" stroke-width="10" stroke-linecap="round"/>')


def shot_dragon(t):
    # The dragon breathes fire, the knight leaps through it and lands the hit.
    defs = grad("cave", [(0, "#2a0d1e", 1), (1, "#6a2a1a", 1)]) + grad("fire", [(0, "#fff3a0", 1), (0.5, "#ff8a20", 0.95), (1, "#ff3010", 0)], vertical=False)
    shake = 5 * math.sin(t * 90) * clamp(1 - abs(t - 0.72) * 6)
    body = f'<g transform="translate({shake:.1f} {shake * 0.6:.1f})">'
    body += f'<rect x="-10" y="-10" width="{W + 20}" height="{H + 20}" fill="url(#cave)"/>'
    for k in range(9):  # the lava glow along the floor
        x = k * 60 + (t * 30) % 60
        body += f'<ellipse cx="{x:.1f}" cy="228" rx="40" ry="6" fill="#ff7a20" fill-opacity="{0.25 + 0.2 * noise(k + int(t * 10)):.3f}"/>'
    body += f'<rect y="228" width="{W}" height="{H}" fill="#1c0a0c"/>'
    hurt = 0.72 <= t < 0.80
    body += dragon(330, 160, t, hurt)
    if t < 0.5:  # fire breath towards the knight
        reach = 220 * ease_out(t * 3)
        body += (f'<path d="M266 96 L{266 - reach:.1f} {150 - reach * 0.1:.1f} L{266 - reach:.1f} {214:.1f} Z" fill="url(#fire)" '
                 f'transform="rotate({math.sin(t * 40) * 3:.1f} 266 96)"/>')
    # The knight: waits, leaps in an arc, lands the slash, stands.
    if t < 0.45:
        kx, ky, sword = 90, 222, 0.0
    elif t < 0.72:
        u = (t - 0.45) / 0.27
        kx, ky, sword = 90 + u * 150, 222 - math.sin(u * math.pi) * 110, clamp(u * 2)
    else:
        kx, ky, sword = 240, 222, clamp(1 - (t - 0.72) * 6)
    body += knight(kx, ky, run=0.8, sword=sword)
    if t >= 0.70:
        sweep = clamp((t - 0.70) * 12)
        body += (f'<path d="M200 40 Q{300 + 40 * sweep:.1f} 80 {310:.1f} {60 + 140 * sweep:.1f}" stroke="#fff" '
                 f'stroke-width="{12 * (1 - sweep) + 3:.1f}" fill="none" stroke-linecap="round" stroke-opacity="{1 - sweep * 0.6:.3f}"/>')
        body += damage(320, 100, "-99999", (t - 0.72) * 3.2, 34, "#ff5a3c")
        body += damage(250, 70, "暴击！", (t - 0.74) * 3.2, 30)
    body += "</g>"
    body += banner("BOSS战", t, "#7a1fd0")
    return svg(body, defs)


def shot_loot(t):
    # The chest bursts open: coins, a legendary sword and the ads' favourite promise.
    defs = (rgrad("rays", [(0, "#fff0a0", 0.9), (1, "#ffb020", 0)]) + grad("room", [(0, "#20102e", 1), (1, "#4a2a20", 1)]))
    body = f'<rect width="{W}" height="{H}" fill="url(#room)"/>'
    open_t = ease_out(t * 3)
    rays = ""
    for k in range(14):
        a = k * math.tau / 14 + t * 0.8
        rays += (f'<path d="M240 150 L{240 + math.cos(a) * 300:.1f} {150 + math.sin(a) * 300:.1f} '
                 f'L{240 + math.cos(a + 0.12) * 300:.1f} {150 + math.sin(a + 0.12) * 300:.1f} Z" fill="#ffe680"/>')
    body += f'<g opacity="{0.35 * open_t:.3f}">{rays}</g>'
    body += f'<circle cx="240" cy="150" r="{120 * open_t:.1f}" fill="url(#rays)"/>'
    for k in range(22):  # coins thrown up, falling back
        if t < 0.15:
            break
        u = (t - 0.15) * 1.6 + noise(k) * 0.2
        vx = (noise(k * 5) - 0.5) * 360
        vy = -220 - noise(k * 9) * 160
        x = 240 + vx * u
        y = 160 + vy * u + 380 * u * u
        if y > SAFE_BOTTOM + 20:
            continue
        squeeze = abs(math.cos(u * 14 + k))
        body += f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{10 * squeeze + 2:.1f}" ry="10" fill="{GOLD}" stroke="{GOLD_DEEP}" stroke-width="2"/>'
    # The chest.
    body += '<rect x="180" y="170" width="120" height="58" rx="6" fill="#8a4a1c" stroke="#3a1a08" stroke-width="3"/>'
    body += f'<rect x="180" y="190" width="120" height="8" fill="{GOLD}"/><rect x="232" y="182" width="16" height="24" rx="3" fill="{GOLD}"/>'
    lid = -110 * open_t
    body += (f'<g transform="rotate({lid:.1f} 182 170)"><path d="M180 170 Q180 136 240 136 Q300 136 300 170 Z" '
             f'fill="#a65a22" stroke="#3a1a08" stroke-width="3"/></g>')
    if t > 0.35:  # the legendary sword rises out of it
        u = ease_out_back((t - 0.35) * 2.5)
        body += (f'<g transform="translate(240 {170 - 90 * u:.1f}) rotate(-90)">'
                 f'<path d="M0 -4 L70 -5 L82 0 L70 5 L0 4 Z" fill="#bff0ff" stroke="#4aa0c8" stroke-width="1.5"/>'
                 f'<rect x="-6" y="-14" width="7" height="28" rx="2" fill="{GOLD}"/><rect x="-22" y="-3" width="18" height="6" rx="2" fill="#6a3a14"/></g>')
        shown = clamp((t - 0.4) * 4)
        body += text(96, 118, "传说神装", 30, "#fff", stroke="#7a2a00", sw=5, opacity=shown)
        body += text(96, 154, "全靠爆", 30, "#fff", stroke="#7a2a00", sw=5, opacity=shown)
    if t > 0.6:
        shown = clamp((t - 0.6) * 5)
        body += text(386, 118, "爆率", 24, "#fff", stroke="#7a2a00", sw=4, opacity=shown)
        body += text(386, 160, "100%", 42, GOLD, stroke="#5a1000", sw=5, opacity=shown)
    body += banner("登录送VIP", t, "#e8202a")
    return svg(body, defs)


def shot_end(t):
    # The logo over the crowd of servers, "即将开服" and a button that pulses.
    defs = grad("end", [(0, "#1a0608", 1), (1, "#7a1018", 1)]) + rgrad("glow", [(0, "#ffb040", 0.6), (1, "#ffb040", 0)])
    body = f'<rect width="{W}" height="{H}" fill="url(#end)"/>'
    body += '<ellipse cx="240" cy="95" rx="230" ry="90" fill="url(#glow)"/>'
    body += sparkles(t * 1.5, 20, 91, "#ffd890")
    g, d = logo(240, 84, 0.82 + 0.04 * ease_out(t * 2), clamp(t * 5))
    body += g
    defs += d
    if t > 0.2:
        body += text(240, 160, "万人同服 · 全新开服", 20, "#ffe9c0", opacity=clamp((t - 0.2) * 5))
    if t > 0.35:
        pulse = 1 + 0.06 * math.sin((t - 0.35) * 30)
        body += (f'<g transform="translate(240 196) scale({pulse:.3f})" opacity="{clamp((t - 0.35) * 5):.3f}">'
                 f'<rect x="-104" y="-20" width="208" height="40" rx="20" fill="{GOLD}" stroke="#fff4c8" stroke-width="3"/>'
                 + text(0, 8, "即将开服 · 立即预约", 20, "#5a1000") + "</g>")
    return svg(body, defs)


SHOTS = [  # (draw, seconds)
    (shot_title, 2.0),
    (shot_charge, 2.6),
    (shot_dragon, 3.0),
    (shot_loot, 2.4),
    (shot_end, 2.0),
]


# ---------------------------------------------------------------- output

def ensure_tools():
    if shutil.which("rsvg-convert") and shutil.which(MAGICK):
        return
    packages = ["librsvg2-bin", "imagemagick", "fonts-wqy-microhei"]
    if os.geteuid() != 0:
        sys.exit("rsvg-convert or ImageMagick is missing: sudo apt-get install -y " + " ".join(packages))
    subprocess.run(["apt-get", "install", "-y", "-q", "--no-install-recommends", *packages], check=True)


def advertisement(folder):
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if old.startswith("frame_") and old.endswith(".png"):
            os.remove(os.path.join(folder, old))
    index = 0
    with tempfile.TemporaryDirectory() as tmp:
        for shot, (draw, seconds) in enumerate(SHOTS):
            count = round(seconds * FPS)
            drawn = []
            for k in range(count):
                src = os.path.join(tmp, "frame.svg")
                with open(src, "w", encoding="utf-8") as f:
                    f.write(draw(k / max(1, count - 1)))
                out = os.path.join(tmp, "s%d_%03d.png" % (shot, k))
                subprocess.run(["rsvg-convert", "-o", out, src], check=True)
                drawn.append(out)
            # One palette per shot: small files, and colours that do not flicker from frame to frame.
            palette = os.path.join(tmp, "palette%d.png" % shot)
            subprocess.run([MAGICK, *drawn, "+append", "+dither", "-colors", str(COLOURS), "-unique-colors", palette],
                           check=True)
            for out in drawn:
                subprocess.run([MAGICK, out, "+dither", "-remap", palette, "-strip",
                                "PNG8:" + os.path.join(folder, "frame_%03d.png" % index)], check=True)
                index += 1
    return index


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    ensure_tools()
    folder = os.path.join(root, FOLDER)
    n = advertisement(folder)
    size = sum(os.path.getsize(os.path.join(folder, f)) for f in os.listdir(folder))
    print("wrote %d advertisement frames (%.1f s at %d fps, %.0f KB) under %s"
          % (n, n / FPS, FPS, size / 1024, os.path.abspath(folder)))


if __name__ == "__main__":
    main()
