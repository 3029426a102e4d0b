#!/usr/bin/env python3
"""Draws the game's interface pictures as SVG and converts them to PNG with
rsvg-convert (Debian package librsvg2-bin, installed when missing and run as
root). One visual language for both acts: rounded shapes, a soft top light,
the night-blue of the desktop and the warm lamp-yellow of the late office.

    python3 tools/content/make_pictures.py [content folder]

The SVG sources are written next to nothing: each picture is a function
below, so a picture is changed here and made again.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

NIGHT = "#1d2a4a"
NIGHT_DEEP = "#111a30"
BLUE = "#2e5496"
SKY = "#4682dc"
LAMP = "#ffc440"
LAMP_SOFT = "#ffe39a"
INK = "#22242c"
PAPER = "#f4f5f8"
RED = "#e24848"


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"<defs>{defs}</defs>{body}</svg>")


def vgrad(name, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">{s}</linearGradient>'


def rgrad(name, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{name}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


SHADOW = '<filter id="blur" x="-20%" y="-20%" width="140%" height="150%"><feGaussianBlur stdDeviation="3"/></filter>'


# ---------------------------------------------------------------- window chrome

def title_bar():
    # Greyscale so the frame can tint it: focused windows blue, the others slate.
    d = vgrad("g", [(0, "#ffffff", 1), (0.5, "#e8e8e8", 1), (1, "#c8c8c8", 1)])
    return svg(8, 52, '<rect width="8" height="52" fill="url(#g)"/><rect width="8" height="1.5" fill="#fff"/>'
               '<rect y="50.5" width="8" height="1.5" fill="#000" fill-opacity="0.25"/>', d)


def window_shadow():
    # Stretched behind a window: soft dark edges around a transparent-looking middle.
    body = ('<rect x="24" y="24" width="208" height="208" rx="10" fill="#000" fill-opacity="0.55" filter="url(#b)"/>')
    return svg(256, 256, body, '<filter id="b" x="-30%" y="-30%" width="160%" height="160%"><feGaussianBlur stdDeviation="9"/></filter>')


def close_button():
    d = vgrad("g", [(0, "#f07070", 1), (1, "#c83838", 1)])
    body = ('<rect x="2" y="2" width="44" height="32" rx="8" fill="url(#g)" stroke="#8a1e1e" stroke-opacity="0.5"/>'
            '<path d="M17 11 L31 25 M31 11 L17 25" stroke="#fff" stroke-width="3.6" stroke-linecap="round"/>')
    return svg(48, 36, body, d)


def taskbar():
    d = vgrad("g", [(0, "#2a3350", 1), (0.08, "#1a2036", 1), (1, "#10131f", 1)])
    return svg(8, 56, '<rect width="8" height="56" fill="url(#g)"/><rect width="8" height="1" fill="#6f86c8" fill-opacity="0.7"/>', d)


def start_logo():
    # A nightjar on a crescent moon: the game's mark on the taskbar.
    d = rgrad("glow", [(0, LAMP_SOFT, 1), (1, LAMP, 1)])
    body = (f'<circle cx="24" cy="24" r="22" fill="{NIGHT}" stroke="#6f86c8" stroke-width="2"/>'
            '<path d="M31 9 A15 15 0 1 0 38 33 A12 12 0 1 1 31 9 Z" fill="url(#glow)"/>'
            '<path d="M12 30 Q20 22 30 25 Q24 27 22 32 Q18 29 12 30 Z" fill="#9aa6c8"/>'
            '<circle cx="27.5" cy="25.5" r="1.2" fill="#111"/>')
    return svg(48, 48, body, d)


# ---------------------------------------------------------------- desktop icons

def icon_frame(inner, top, bottom):
    d = vgrad("bg", [(0, top, 1), (1, bottom, 1)]) + vgrad("shine", [(0, "#fff", 0.45), (1, "#fff", 0)]) + SHADOW
    body = ('<rect x="8" y="10" width="112" height="112" rx="24" fill="#000" fill-opacity="0.4" filter="url(#blur)"/>'
            '<rect x="8" y="6" width="112" height="112" rx="24" fill="url(#bg)"/>'
            '<path d="M8 40 Q8 6 40 6 L88 6 Q120 6 120 40 Q64 56 8 40 Z" fill="url(#shine)"/>' + inner)
    return svg(128, 128, body, d)


def icon_mail():
    inner = ('<rect x="26" y="36" width="76" height="54" rx="6" fill="#fff"/>'
             '<path d="M28 40 L64 68 L100 40" fill="none" stroke="#9fb4d8" stroke-width="5" stroke-linejoin="round"/>'
             f'<circle cx="98" cy="38" r="11" fill="{RED}" stroke="#fff" stroke-width="3"/>')
    return icon_frame(inner, "#6aa4ff", "#2d62c8")


def icon_shop():
    # The late-night snack shop: an awning over a steaming bowl.
    inner = ('<rect x="28" y="30" width="72" height="14" rx="3" fill="#fff"/>'
             '<path d="M28 44 h72 l-6 12 h-60 z" fill="#fff" fill-opacity="0.85"/>'
             '<path d="M34 44 v12 M46 44 v12 M58 44 v12 M70 44 v12 M82 44 v12 M94 44 v12" stroke="#f0903c" stroke-width="5"/>'
             '<path d="M36 74 h56 q-4 24 -28 24 q-24 0 -28 -24 z" fill="#fff"/>'
             '<path d="M50 70 q-4 -6 0 -10 M64 70 q-4 -6 0 -10 M78 70 q-4 -6 0 -10" stroke="#fff" stroke-width="3" fill="none" stroke-linecap="round"/>')
    return icon_frame(inner, "#ffb45a", "#e0702a")


def icon_magic_girl():
    inner = ('<path d="M40 96 L78 50" stroke="#fff" stroke-width="7" stroke-linecap="round"/>'
             '<path d="M84 22 l6 14 15 1 -11 10 4 15 -14 -8 -13 8 4 -15 -11 -10 15 -1 z" fill="#fff6a8" stroke="#fff" stroke-width="2" stroke-linejoin="round"/>'
             '<path d="M34 44 q4 -8 8 0 q4 -8 8 0 q0 8 -8 13 q-8 -5 -8 -13 z" fill="#fff"/>'
             '<circle cx="98" cy="84" r="3" fill="#fff"/><circle cx="30" cy="76" r="2.5" fill="#fff"/>')
    return icon_frame(inner, "#ff92c8", "#d44c94")


def icon_main_god():
    # An all-seeing eye in a sunburst: the "main god" who chose the player.
    rays = "".join(
        f'<rect x="62" y="18" width="4" height="16" rx="2" fill="#fff" transform="rotate({a} 64 62)"/>'
        for a in range(0, 360, 30))
    inner = (rays + '<path d="M28 62 Q64 28 100 62 Q64 96 28 62 Z" fill="#fff"/>'
             '<circle cx="64" cy="62" r="14" fill="#b8860b"/><circle cx="64" cy="62" r="6" fill="#2a1a00"/>'
             '<circle cx="60" cy="58" r="2.5" fill="#fff"/>')
    return icon_frame(inner, "#ffd76a", "#e0a020")


def icon_book():
    inner = ('<path d="M30 34 q17 -6 34 4 v56 q-17 -10 -34 -4 z" fill="#fff"/>'
             '<path d="M98 34 q-17 -6 -34 4 v56 q17 -10 34 -4 z" fill="#eef4ff"/>'
             '<path d="M38 48 q10 -3 20 2 M38 60 q10 -3 20 2 M70 50 q10 -5 20 -2 M70 62 q10 -5 20 -2" stroke="#7aa8a0" stroke-width="3" fill="none"/>')
    return icon_frame(inner, "#8ad8b8", "#3a9a7a")


def icon_folder():
    inner = ('<path d="M26 40 h26 l8 8 h42 v44 h-76 z" fill="#fff" fill-opacity="0.85"/>'
             '<path d="M26 54 h76 v38 h-76 z" fill="#fff"/>'
             '<path d="M58 64 l4 8 9 1 -7 6 2 9 -8 -5 -8 5 2 -9 -7 -6 9 -1 z" fill="#a08ce6"/>')
    return icon_frame(inner, "#b8a8f4", "#6a54c8")


# ---------------------------------------------------------------- title screen

CJK_FONT = "WenQuanYi Micro Hei"  # the font the game draws its Chinese text with


def title_logo():
    # The game's name beside its mark: the nightjar on the crescent moon, and a fish
    # leaping past it (摸鱼, slacking off, is "touching fish"). Drawn at 1.5x its 720x240 box.
    d = (rgrad("halo", [(0, LAMP_SOFT, 0.45), (1, LAMP_SOFT, 0)]) + rgrad("moon", [(0, "#fff8d8", 1), (0.75, LAMP_SOFT, 1), (1, LAMP, 1)])
         + vgrad("name", [(0, "#ffffff", 1), (0.55, "#e6ebff", 1), (1, "#a9b8ec", 1)])
         + vgrad("fish", [(0, "#8ad0ff", 1), (1, SKY, 1)])
         + '<filter id="glow" x="-10%" y="-30%" width="120%" height="160%"><feGaussianBlur stdDeviation="7"/></filter>')
    mark = ('<circle cx="170" cy="180" r="150" fill="url(#halo)"/>'
            '<path d="M215 70 A110 110 0 1 0 280 245 A88 88 0 1 1 215 70 Z" fill="url(#moon)"/>'
            # the nightjar perched on the moon's lower horn
            '<path d="M118 214 Q150 176 206 190 Q176 198 166 226 Q146 212 118 214 Z" fill="#1a2140"/>'
            '<path d="M150 196 l58 -26 l-34 32 z" fill="#1a2140"/>'
            '<circle cx="192" cy="192" r="4" fill="#ffe39a"/>'
            # the fish, mid-leap, with a few drops
            '<g transform="translate(250 120) rotate(-28)">'
            '<path d="M-34 0 Q-6 -22 26 0 Q-6 22 -34 0 Z" fill="url(#fish)" stroke="#1d2a4a" stroke-width="3"/>'
            '<path d="M24 0 L44 -14 L40 0 L44 14 Z" fill="url(#fish)" stroke="#1d2a4a" stroke-width="3" stroke-linejoin="round"/>'
            '<circle cx="-20" cy="-4" r="3.5" fill="#1d2a4a"/></g>'
            '<circle cx="300" cy="180" r="4" fill="#8ad0ff"/><circle cx="312" cy="200" r="3" fill="#8ad0ff"/>')
    name = (f'<text x="350" y="212" font-family="{CJK_FONT}" font-size="150" font-weight="bold" fill="{LAMP}" '
            f'fill-opacity="0.35" filter="url(#glow)" letter-spacing="6">夜间摸鱼</text>'
            f'<text x="350" y="212" font-family="{CJK_FONT}" font-size="150" font-weight="bold" fill="url(#name)" '
            f'stroke="{NIGHT_DEEP}" stroke-width="6" paint-order="stroke" letter-spacing="6">夜间摸鱼</text>'
            f'<rect x="356" y="250" width="56" height="4" rx="2" fill="{LAMP}"/>'
            f'<text x="428" y="268" font-family="{CJK_FONT}" font-size="40" fill="{LAMP}" letter-spacing="14">NIGHTJAM</text>')
    return svg(1080, 360, mark + name, d)


def title_shade():
    # Stretched over the left of the title screen: the menu side darkens, the city stays lit.
    d = ('<linearGradient id="g" x1="0" y1="0" x2="1" y2="0">'
         f'<stop offset="0" stop-color="{NIGHT_DEEP}" stop-opacity="0.92"/>'
         f'<stop offset="0.55" stop-color="{NIGHT_DEEP}" stop-opacity="0.75"/>'
         f'<stop offset="1" stop-color="{NIGHT_DEEP}" stop-opacity="0"/></linearGradient>')
    return svg(256, 8, '<rect width="256" height="8" fill="url(#g)"/>', d)


def title_button():
    # The title menu's buttons: night glass with a lamp-lit edge, at twice their 480x76 box.
    # Kept light so the button's state tint (hovered brighter, pressed darker) shows on it.
    d = (vgrad("face", [(0, "#3f63b0", 1), (0.5, "#2a4684", 1), (1, "#1d2f5e", 1)])
         + vgrad("gloss", [(0, "#fff", 0.35), (1, "#fff", 0)]))
    body = ('<rect x="3" y="3" width="954" height="146" rx="30" fill="url(#face)" stroke="#8fa6e8" stroke-opacity="0.8" stroke-width="3"/>'
            '<path d="M33 5 H927 Q955 5 955 33 V60 Q480 84 5 60 V33 Q5 5 33 5 Z" fill="url(#gloss)"/>'
            '<rect x="3" y="3" width="954" height="146" rx="30" fill="none" stroke="#0a1020" stroke-opacity="0.5" stroke-width="1.5"/>')
    return svg(960, 152, body, d)


def title_button_glow():
    # Laid over a hovered title button: a warm rim.
    d = vgrad("rim", [(0, LAMP_SOFT, 1), (1, LAMP, 1)]) + '<filter id="b" x="-5%" y="-30%" width="110%" height="160%"><feGaussianBlur stdDeviation="5"/></filter>'
    body = ('<rect x="6" y="6" width="948" height="140" rx="28" fill="none" stroke="#ffc440" stroke-opacity="0.6" stroke-width="10" filter="url(#b)"/>'
            '<rect x="3" y="3" width="954" height="146" rx="30" fill="none" stroke="url(#rim)" stroke-width="4"/>')
    return svg(960, 152, body, d)


# ---------------------------------------------------------------- tabs of the event collections

def tab(selected):
    # A tab with rounded top corners at twice its 140x48 box; the open one is night blue over a lamp line.
    if selected:
        d = vgrad("g", [(0, "#4a70c0", 1), (1, "#2a4684", 1)])
        line = f'<rect x="14" y="88" width="252" height="6" rx="3" fill="{LAMP}"/>'
    else:
        d = vgrad("g", [(0, "#58607a", 1), (1, "#3c4256", 1)])
        line = ""
    body = ('<path d="M0 96 V20 Q0 2 18 2 H262 Q280 2 280 20 V96 Z" fill="url(#g)"/>'
            '<path d="M4 40 V22 Q4 6 20 6 H260 Q276 6 276 22 V40 Z" fill="#fff" fill-opacity="0.12"/>' + line)
    return svg(280, 96, body, d)


def unread_dot():
    return svg(28, 28, f'<circle cx="14" cy="14" r="12" fill="{RED}" stroke="#fff" stroke-width="3"/>')


# ---------------------------------------------------------------- advertisement popups

def ad_flash():
    # Laid over every ad popup's body in white light, so it shows on any ad colour: a glow in
    # the corner, rays from the other, a few sparkles and a darker foot under the button.
    d = (rgrad("glow", [(0, "#fff", 0.28), (1, "#fff", 0)], 0.15, 0.1, 0.6)
         + vgrad("foot", [(0, "#000", 0), (1, "#000", 0.28)]))
    rays = "".join(
        f'<path d="M600 308 L{600 - 700 * math.cos(a / 100):.1f} {308 - 700 * math.sin(a / 100):.1f} '
        f'L{600 - 700 * math.cos(a / 100 + 0.07):.1f} {308 - 700 * math.sin(a / 100 + 0.07):.1f} Z" fill="#fff" fill-opacity="0.07"/>'
        for a in range(5, 160, 16))
    star = ('<path d="M0 -10 Q1.5 -1.5 10 0 Q1.5 1.5 0 10 Q-1.5 1.5 -10 0 Q-1.5 -1.5 0 -10 Z" fill="#fff" fill-opacity="0.7" '
            'transform="translate({x} {y}) scale({s})"/>')
    sparkles = "".join(star.format(x=x, y=y, s=k) for x, y, k in ((470, 40, 1.2), (540, 110, 0.8), (420, 150, 0.6), (560, 30, 0.5)))
    body = ('<rect width="600" height="308" fill="url(#glow)"/>' + rays + sparkles
            + '<rect y="190" width="600" height="118" fill="url(#foot)"/>')
    return svg(600, 308, body, d)


# ---------------------------------------------------------------- desktop shop items

def shop_item(inner, top, bottom, defs=""):
    # A soft tile behind each item of the snack shop, lighter than the desktop icons.
    d = defs + vgrad("tile", [(0, top, 1), (1, bottom, 1)]) + vgrad("gloss", [(0, "#fff", 0.6), (1, "#fff", 0)])
    body = ('<rect x="4" y="4" width="120" height="120" rx="28" fill="url(#tile)"/>'
            '<path d="M4 44 Q4 4 44 4 L84 4 Q124 4 124 44 Q64 60 4 44 Z" fill="url(#gloss)"/>' + inner)
    return svg(128, 128, body, d)


def item_iced_coffee():
    # A tall plastic cup of iced americano, ice cubes and a green straw.
    d = vgrad("coffee", [(0, "#8a5a34", 1), (1, "#3e2412", 1)])
    inner = ('<path d="M70 14 L82 14 L74 44" fill="none" stroke="#3aa866" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
             '<path d="M36 40 h56 l-7 72 q-21 6 -42 0 z" fill="#fff" fill-opacity="0.55" stroke="#fff" stroke-width="3"/>'
             '<path d="M40 58 h48 l-5 52 q-19 5 -38 0 z" fill="url(#coffee)"/>'
             '<rect x="46" y="60" width="14" height="14" rx="3" fill="#e8f4ff" fill-opacity="0.8" transform="rotate(-12 53 67)"/>'
             '<rect x="64" y="66" width="14" height="14" rx="3" fill="#e8f4ff" fill-opacity="0.7" transform="rotate(14 71 73)"/>'
             '<rect x="32" y="34" width="64" height="9" rx="4" fill="#fff"/>'
             '<path d="M48 84 q4 -6 8 0" stroke="#fff" stroke-opacity="0.5" stroke-width="3" fill="none"/>')
    return shop_item(inner, "#e4f2ff", "#a8cdf0", d)


def item_noodles():
    # A bowl of instant noodles with a fried egg on top and steam.
    inner = ('<path d="M44 40 q-6 -8 0 -16 M64 38 q-6 -8 0 -16 M84 40 q-6 -8 0 -16" fill="none" stroke="#fff" stroke-width="4" stroke-linecap="round"/>'
             '<path d="M22 62 h84 q-4 42 -42 44 q-38 -2 -42 -44 z" fill="#e24848" stroke="#9a2020" stroke-width="3"/>'
             '<path d="M30 76 h68" stroke="#fff" stroke-width="4"/>'
             '<ellipse cx="64" cy="62" rx="42" ry="9" fill="#f2c060"/>'
             '<path d="M30 60 q8 -6 16 0 q8 -6 16 0 q8 -6 16 0 q8 -6 16 0" fill="none" stroke="#d89a30" stroke-width="3"/>'
             '<ellipse cx="70" cy="58" rx="16" ry="7" fill="#fff"/><circle cx="72" cy="57" r="5" fill="#ffb020"/>'
             '<path d="M88 30 L100 66 M96 28 L104 66" stroke="#c8964a" stroke-width="4" stroke-linecap="round"/>')
    return shop_item(inner, "#fff0dc", "#f6c98c")


def item_neck_pillow():
    # A U-shaped travel pillow, open at the top: dignity for the cervical spine.
    arc = "M49 40 A30 30 0 1 0 79 40"
    inner = (f'<path d="{arc}" fill="none" stroke="#3e4e9a" stroke-width="32" stroke-linecap="round"/>'
             f'<path d="{arc}" fill="none" stroke="#7a8ce0" stroke-width="26" stroke-linecap="round"/>'
             f'<path d="{arc}" fill="none" stroke="#fff" stroke-opacity="0.7" stroke-width="2" stroke-dasharray="5 5"/>'
             '<path d="M36 52 q2 -8 8 -12" fill="none" stroke="#fff" stroke-opacity="0.6" stroke-width="4" stroke-linecap="round"/>')
    return shop_item(inner, "#eef0ff", "#bcc4f4")


def item_slacking_coupon():
    # A paid-slacking coupon: a ticket with a fish stamped on it, out of stock.
    inner = ('<g transform="rotate(-10 64 64)">'
             '<path d="M18 40 h92 v14 a10 10 0 0 0 0 20 v14 h-92 v-14 a10 10 0 0 0 0 -20 z" fill="#ffe39a" stroke="#c8901a" stroke-width="3"/>'
             '<path d="M84 42 v44" stroke="#c8901a" stroke-width="2.5" stroke-dasharray="5 4"/>'
             '<path d="M30 64 q14 -14 32 0 q-18 14 -32 0 z M62 64 l10 -8 v16 z" fill="#4682dc"/>'
             '<circle cx="38" cy="62" r="2.5" fill="#fff"/>'
             '<path d="M92 56 l8 8 -8 8" fill="none" stroke="#c8901a" stroke-width="3" stroke-linecap="round"/></g>'
             f'<g transform="rotate(-8 64 103)"><rect x="38" y="90" width="52" height="26" rx="5" fill="#fff" fill-opacity="0.7" stroke="{RED}" stroke-width="3"/>'
             f'<text x="64" y="110" font-family="WenQuanYi Micro Hei" font-size="18" font-weight="bold" fill="{RED}" text-anchor="middle">缺货</text></g>')
    return shop_item(inner, "#fff8e0", "#f2d890")


# ---------------------------------------------------------------- achievements

def achievement(unlocked):
    if unlocked:
        d = rgrad("bg", [(0, "#fff2b0", 1), (1, "#f0a820", 1)]) + vgrad("cup", [(0, "#fff7d0", 1), (1, "#e8b030", 1)])
        body = ('<circle cx="48" cy="48" r="44" fill="url(#bg)" stroke="#b07810" stroke-width="3"/>'
                '<path d="M30 24 h36 v14 q0 20 -18 22 q-18 -2 -18 -22 z" fill="url(#cup)" stroke="#a86e08" stroke-width="2.5"/>'
                '<path d="M30 30 h-8 q0 14 10 16 M66 30 h8 q0 14 -10 16" fill="none" stroke="#a86e08" stroke-width="3"/>'
                '<rect x="44" y="60" width="8" height="8" fill="#d89a20"/><rect x="34" y="68" width="28" height="8" rx="2" fill="#a86e08"/>'
                '<path d="M48 30 l3 6 6 1 -4.5 4 1 6 -5.5 -3 -5.5 3 1 -6 -4.5 -4 6 -1 z" fill="#fff"/>')
    else:
        d = rgrad("bg", [(0, "#c8ccd8", 1), (1, "#8a90a0", 1)])
        body = ('<circle cx="48" cy="48" r="44" fill="url(#bg)" stroke="#6a7080" stroke-width="3"/>'
                '<rect x="30" y="44" width="36" height="28" rx="5" fill="#5a6070"/>'
                '<path d="M37 44 v-8 a11 11 0 0 1 22 0 v8" fill="none" stroke="#5a6070" stroke-width="6"/>'
                '<circle cx="48" cy="56" r="4" fill="#c8ccd8"/><rect x="46.5" y="57" width="3" height="8" fill="#c8ccd8"/>')
    return svg(96, 96, body, d)


# ---------------------------------------------------------------- chat photos

def photo_noodles():
    # "The noodles": a cup of instant noodles on the desk at night, chopsticks across.
    d = (vgrad("desk", [(0, "#5a3d2a", 1), (1, "#3a2618", 1)]) + vgrad("wall", [(0, "#26304c", 1), (1, "#3c4668", 1)])
         + vgrad("cup", [(0, "#fbfbfb", 1), (1, "#d8d8d8", 1)]) + rgrad("lamp", [(0, "#ffe8a0", 0.6), (1, "#ffe8a0", 0)], 0.8, 0.1, 0.7))
    steam = "".join(
        f'<path d="M{x} 58 q-6 -10 0 -18 q6 -8 0 -18" fill="none" stroke="#fff" stroke-opacity="0.55" stroke-width="3" stroke-linecap="round"/>'
        for x in (66, 80, 94))
    body = ('<rect width="160" height="120" fill="url(#wall)"/><rect width="160" height="120" fill="url(#lamp)"/>'
            '<rect y="84" width="160" height="36" fill="url(#desk)"/>'
            '<ellipse cx="80" cy="104" rx="40" ry="7" fill="#000" fill-opacity="0.3"/>'
            '<path d="M46 62 L114 62 L106 104 L54 104 Z" fill="url(#cup)"/>'
            f'<path d="M48 72 L112 72 L110 82 L50 82 Z" fill="{RED}"/>'
            '<text x="80" y="80.5" font-family="sans-serif" font-size="8" font-weight="bold" fill="#fff" text-anchor="middle">NOODLE</text>'
            '<ellipse cx="80" cy="62" rx="34" ry="7" fill="#e8b860"/>'
            '<path d="M52 62 q6 -5 12 0 q6 -5 12 0 q6 -5 12 0 q6 -5 12 0" fill="none" stroke="#f8d890" stroke-width="2.5"/>'
            '<circle cx="70" cy="61" r="3" fill="#5aa050"/><circle cx="92" cy="62" r="4" fill="#e07050"/>'
            '<path d="M40 40 L126 70" stroke="#c89058" stroke-width="4" stroke-linecap="round"/>'
            '<path d="M44 34 L128 64" stroke="#b07840" stroke-width="4" stroke-linecap="round"/>' + steam
            + '<rect x="6" y="92" width="30" height="20" rx="2" fill="#222a3a"/><rect x="8" y="94" width="26" height="14" fill="#4682dc" fill-opacity="0.6"/>')
    return svg(160, 120, body, d)


def photo_alert():
    # "The server alert": a monitoring screen gone red, a spike on the graph, a warning sign.
    d = vgrad("scr", [(0, "#2a0c10", 1), (1, "#120608", 1)]) + vgrad("bar", [(0, "#ff5a5a", 1), (1, "#c02828", 1)])
    grid = "".join(f'<path d="M12 {y} H148" stroke="#ff8080" stroke-opacity="0.15"/>' for y in (50, 66, 82, 98))
    body = ('<rect width="160" height="120" fill="#0c0f18"/>'
            '<rect x="6" y="6" width="148" height="108" rx="4" fill="url(#scr)" stroke="#3a4050" stroke-width="2"/>'
            '<rect x="6" y="6" width="148" height="18" rx="4" fill="url(#bar)"/>'
            '<text x="14" y="19" font-family="sans-serif" font-size="10" font-weight="bold" fill="#fff">ALERT  CPU 100%</text>'
            + grid +
            '<polyline points="12,96 30,92 46,94 62,88 76,90 88,84 98,52 106,40 114,44 124,38 136,42 148,36" fill="none" stroke="#ff6060" stroke-width="2.5"/>'
            '<path d="M98 52 L106 40 L114 44 L124 38 L136 42 L148 36 L148 100 L98 100 Z" fill="#ff3030" fill-opacity="0.18"/>'
            '<path d="M36 72 L50 48 L64 72 Z" fill="#ffc440" stroke="#2a0c10" stroke-width="2" stroke-linejoin="round"/>'
            '<rect x="48.5" y="56" width="3" height="9" fill="#2a0c10"/><circle cx="50" cy="68" r="1.8" fill="#2a0c10"/>'
            '<circle cx="142" cy="15" r="3.5" fill="#fff"/>')
    return svg(160, 120, body, d)


# ---------------------------------------------------------------- act 2

def direction(inner, top, bottom):
    d = vgrad("bg", [(0, top, 1), (1, bottom, 1)]) + vgrad("shine", [(0, "#fff", 0.4), (1, "#fff", 0)])
    body = ('<circle cx="64" cy="64" r="60" fill="url(#bg)" stroke="#fff" stroke-width="4"/>'
            '<path d="M14 52 Q64 20 114 52 Q110 12 64 8 Q18 12 14 52 Z" fill="url(#shine)"/>' + inner)
    return svg(128, 128, body, d)


def direction_story():
    return direction('<path d="M30 44 q17 -6 34 4 v46 q-17 -10 -34 -4 z" fill="#fff"/>'
                     '<path d="M98 44 q-17 -6 -34 4 v46 q17 -10 34 -4 z" fill="#f0e8ff"/>'
                     '<path d="M70 24 h34 q6 0 6 6 v14 q0 6 -6 6 h-20 l-8 8 v-8 h-6 q-6 0 -6 -6 v-14 q0 -6 6 -6 z" fill="#fff"/>'
                     '<circle cx="78" cy="37" r="2.5" fill="#8a5ad0"/><circle cx="87" cy="37" r="2.5" fill="#8a5ad0"/><circle cx="96" cy="37" r="2.5" fill="#8a5ad0"/>',
                     "#b88af0", "#6a3ab8")


def direction_action():
    return direction('<path d="M34 94 L84 44 l8 -14 -14 8 -50 50 z" fill="#fff"/>'
                     '<path d="M94 94 L44 44 l-8 -14 14 8 50 50 z" fill="#ffe8c8"/>'
                     '<path d="M28 84 l16 16 M100 84 l-16 16" stroke="#7a2a10" stroke-width="7" stroke-linecap="round"/>'
                     '<path d="M64 58 l5 -12 4 10 10 -4 -6 10 10 6 -12 1 2 11 -9 -7 -8 8 1 -11 -11 -2 10 -6 -7 -9 z" fill="#ffd040"/>',
                     "#ff8a5a", "#c83a1a")


def direction_shooter():
    return direction('<circle cx="64" cy="66" r="30" fill="none" stroke="#fff" stroke-width="6"/>'
                     '<circle cx="64" cy="66" r="14" fill="none" stroke="#fff" stroke-width="5"/>'
                     '<path d="M64 26 v20 M64 86 v20 M24 66 h20 M84 66 h20" stroke="#fff" stroke-width="6" stroke-linecap="round"/>'
                     f'<circle cx="64" cy="66" r="5" fill="{RED}"/>',
                     "#5ac8a0", "#1a7a5a")


def direction_puzzle():
    return direction('<path d="M36 40 h20 q-4 -12 8 -12 q12 0 8 12 h20 v20 q12 -4 12 8 q0 12 -12 8 v20 h-56 z" fill="#fff"/>'
                     '<path d="M50 62 q0 -10 12 -10 q12 0 12 10 q0 8 -10 10 v6" fill="none" stroke="#2d62c8" stroke-width="5" stroke-linecap="round"/>'
                     '<circle cx="64" cy="88" r="3.5" fill="#2d62c8"/>',
                     "#6aa4ff", "#2d50b8")


def direction_music():
    return direction('<path d="M52 86 V40 l38 -10 v46" fill="none" stroke="#fff" stroke-width="6" stroke-linejoin="round"/>'
                     '<ellipse cx="44" cy="88" rx="11" ry="8" fill="#fff"/><ellipse cx="82" cy="78" rx="11" ry="8" fill="#fff"/>'
                     '<path d="M52 50 l38 -10" stroke="#fff" stroke-width="6"/>',
                     "#ff92c8", "#c83c88")


def direction_sim():
    bars = "".join(f'<rect x="{x}" y="{94 - h}" width="14" height="{h}" rx="2" fill="#fff"/>'
                   for x, h in ((32, 24), (52, 38), (72, 30), (92, 50)))
    return direction(bars + '<path d="M30 64 L52 48 L72 58 L100 32" fill="none" stroke="#ffe070" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
                     '<circle cx="100" cy="32" r="6" fill="#ffe070"/>',
                     "#ffc45a", "#d08a1a")


def shop_icon(inner, colour):
    # Small round marks on the shop's buttons: what a purchase improves.
    return svg(64, 64, f'<circle cx="32" cy="32" r="30" fill="{colour}"/>'
               '<circle cx="32" cy="32" r="30" fill="none" stroke="#fff" stroke-opacity="0.6" stroke-width="2"/>' + inner)


SHOP_ICONS = {
    "Planning": ('<path d="M32 12 a13 13 0 0 1 8 23 v6 h-16 v-6 a13 13 0 0 1 8 -23 z" fill="#fff"/>'
                 '<rect x="25" y="44" width="14" height="4" rx="2" fill="#fff"/><rect x="27" y="50" width="10" height="3" rx="1.5" fill="#fff"/>',
                 "#8a5ad0"),
    "Art": ('<path d="M44 12 l8 8 -20 20 -8 -8 z" fill="#fff"/>'
            '<path d="M22 34 l8 8 q-2 10 -16 10 q4 -4 2 -10 q2 -8 6 -8 z" fill="#ffe0f0"/>', "#d44c94"),
    "Programming": ('<path d="M24 20 L12 32 L24 44 M40 20 L52 32 L40 44" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
                    '<path d="M35 16 L29 48" stroke="#bfe0ff" stroke-width="4" stroke-linecap="round"/>', "#2d62c8"),
    "Music": ('<path d="M26 44 V18 l20 -5 v26" fill="none" stroke="#fff" stroke-width="4.5" stroke-linejoin="round"/>'
              '<ellipse cx="21" cy="45" rx="7" ry="5" fill="#fff"/><ellipse cx="41" cy="40" rx="7" ry="5" fill="#fff"/>', "#1a8c60"),
    "Operation": ('<path d="M14 27 h8 l20 -11 v32 l-20 -11 h-8 z" fill="#fff"/>'
                  '<path d="M22 38 l4 12 h6 l-4 -12" fill="#fff"/><path d="M48 24 q5 8 0 16" fill="none" stroke="#fff" stroke-width="3.5" stroke-linecap="round"/>',
                  "#d88020"),
    "Mood": ('<path d="M32 50 C10 36 14 16 26 18 q4 1 6 6 q2 -5 6 -6 C50 16 54 36 32 50 z" fill="#fff"/>', "#e25858"),
    "Efficiency": ('<path d="M36 10 L18 36 h12 l-4 18 l20 -28 h-12 z" fill="#fff"/>', "#c89a10"),
    "Operations": ('<circle cx="32" cy="33" r="17" fill="none" stroke="#fff" stroke-width="4.5"/>'
                   '<path d="M32 22 v12 l8 5" fill="none" stroke="#fff" stroke-width="4" stroke-linecap="round"/>'
                   '<path d="M26 10 h12" stroke="#fff" stroke-width="4" stroke-linecap="round"/>', "#4a5a88"),
    "Luck": ('<path d="M22 46 h20 M32 46 V22" stroke="#fff" stroke-width="3"/>'
             '<circle cx="25" cy="22" r="3" fill="#ffb060"/><circle cx="32" cy="18" r="3" fill="#ffb060"/><circle cx="39" cy="22" r="3" fill="#ffb060"/>'
             '<path d="M25 22 v22 M39 22 v22" stroke="#fff" stroke-width="2.5"/>'
             '<path d="M18 48 h28 l-3 6 h-22 z" fill="#fff"/>', "#a04a2a"),
}


def badge():
    # Rounded pill for the profession badges on the teammate cards; tinted by the card.
    return svg(96, 56, '<rect x="1" y="1" width="94" height="54" rx="14" fill="#fff"/>'
               '<rect x="3" y="3" width="90" height="22" rx="11" fill="#fff" fill-opacity="0.5"/>')


def incense_altar():
    # The cyber-incense altar: a monitor shrine, three incense sticks, smoke curling into pixels.
    d = vgrad("wood", [(0, "#b04a2a", 1), (1, "#6a2412", 1)]) + vgrad("scr", [(0, "#3a6ad8", 1), (1, "#1a2a6a", 1)])
    smoke = "".join(f'<path d="M{x} 70 q-8 -12 0 -22 q8 -10 0 -22" fill="none" stroke="#d8dce8" stroke-opacity="0.7" stroke-width="3" stroke-linecap="round"/>'
                    for x in (50, 64, 78))
    pixels = "".join(f'<rect x="{x}" y="{y}" width="5" height="5" fill="#9ad0ff" fill-opacity="0.8"/>'
                     for x, y in ((44, 18), (58, 10), (72, 16), (84, 8), (66, 2)))
    body = (f'<rect x="12" y="96" width="104" height="24" rx="4" fill="url(#wood)"/>'
            '<rect x="24" y="70" width="80" height="30" rx="4" fill="#2a2e3a"/>'
            '<rect x="29" y="74" width="70" height="22" rx="2" fill="url(#scr)"/>'
            '<text x="64" y="90" font-family="sans-serif" font-size="12" font-weight="bold" fill="#ffe070" text-anchor="middle">福</text>'
            '<rect x="36" y="62" width="56" height="10" rx="3" fill="#d8a040"/>'
            + "".join(f'<rect x="{x - 1.5}" y="38" width="3" height="26" fill="#8a3a20"/><circle cx="{x}" cy="38" r="3" fill="#ff7030"/>'
                      for x in (50, 64, 78))
            + smoke + pixels)
    return svg(128, 128, body, d)


def portrait(k):
    """Teammate portraits: twelve jam developers, told apart by hair, skin, shirt, glasses and headphones."""
    skins = ["#f6d2b0", "#eec19a", "#d9a27a", "#f8dcc4"]
    hairs = ["#2a2020", "#5a3a22", "#1a1a2a", "#8a5a3a", "#3a2a4a", "#c8a060"]
    shirts = ["#4682dc", "#e07a3a", "#5ab08a", "#c85a9a", "#8a6ad8", "#d8b040", "#4a5a78", "#e25858"]
    # The last four wear headphones and mix the looks of the first eight differently.
    late = k >= 8
    skin = skins[(k + 2) % 4 if late else k % 4]
    hair, shirt = hairs[(k * 5 + 1) % 6 if late else (k * 5) % 6], shirts[(k * 3) % 8 if late else k % 8]
    d = vgrad("bg", [(0, "#2a3558", 1), (1, NIGHT_DEEP, 1)])
    style = (k + 1) % 4 if late else k % 4
    if style == 0:    # short
        hair_path = f'<path d="M34 52 q0 -30 30 -30 q30 0 30 30 q-8 -14 -30 -14 q-22 0 -30 14 z" fill="{hair}"/>'
    elif style == 1:  # long
        hair_path = (f'<path d="M30 56 q0 -34 34 -34 q34 0 34 34 v36 h-12 v-40 q-22 -8 -44 0 v40 h-12 z" fill="{hair}"/>')
    elif style == 2:  # messy
        hair_path = (f'<path d="M32 52 l4 -18 8 6 6 -14 8 10 8 -12 6 12 10 -6 2 16 4 6 q-10 -12 -30 -12 q-22 0 -30 12 z" fill="{hair}"/>')
    else:             # bun
        hair_path = (f'<circle cx="64" cy="20" r="10" fill="{hair}"/>'
                     f'<path d="M34 54 q0 -30 30 -30 q30 0 30 30 q-12 -18 -30 -18 q-18 0 -30 18 z" fill="{hair}"/>')
    glasses = ('<circle cx="54" cy="60" r="7" fill="none" stroke="#222" stroke-width="2.5"/>'
               '<circle cx="74" cy="60" r="7" fill="none" stroke="#222" stroke-width="2.5"/><path d="M61 60 h6" stroke="#222" stroke-width="2.5"/>'
               if k % 3 == 1 else "")
    headphones = ('<path d="M32 62 q0 -40 32 -40 q32 0 32 40" fill="none" stroke="#30343e" stroke-width="6"/>'
                  '<rect x="26" y="54" width="12" height="22" rx="5" fill="#e25858"/>'
                  '<rect x="90" y="54" width="12" height="22" rx="5" fill="#e25858"/>')
    mouth = '<path d="M56 76 q8 6 16 0" fill="none" stroke="#7a3a2a" stroke-width="2.5" stroke-linecap="round"/>' if k % 2 == 0 else \
            '<path d="M57 77 h14" stroke="#7a3a2a" stroke-width="2.5" stroke-linecap="round"/>'
    body = ('<rect width="128" height="128" rx="18" fill="url(#bg)"/>'
            f'<path d="M20 128 q4 -30 44 -32 q40 2 44 32 z" fill="{shirt}"/>'
            f'<path d="M52 98 l12 10 12 -10" fill="none" stroke="#fff" stroke-opacity="0.6" stroke-width="3"/>'
            f'<rect x="56" y="82" width="16" height="16" fill="{skin}"/>'
            f'<ellipse cx="64" cy="60" rx="28" ry="30" fill="{skin}"/>'
            + hair_path +
            '<circle cx="54" cy="60" r="3" fill="#222"/><circle cx="74" cy="60" r="3" fill="#222"/>'
            + glasses + mouth + (headphones if late else "") +
            '<ellipse cx="48" cy="70" rx="5" ry="3" fill="#ff8a8a" fill-opacity="0.35"/><ellipse cx="80" cy="70" rx="5" ry="3" fill="#ff8a8a" fill-opacity="0.35"/>')
    return svg(128, 128, body, d)


def jam_hall():
    """Act 2's backdrop: the jam hall after dark, a faint blueprint grid and out-of-focus desk lamps.
    Kept dark and quiet: every act-2 screen draws its panels and text over it."""
    import random
    rng = random.Random(2424)
    d = (vgrad("bg", [(0, "#1c2236", 1), (0.6, "#1a2032", 1), (1, "#141a2a", 1)])
         + rgrad("glowA", [(0, "#ffc440", 0.09), (1, "#ffc440", 0)])
         + rgrad("glowB", [(0, "#4682dc", 0.10), (1, "#4682dc", 0)])
         + '<filter id="soft"><feGaussianBlur stdDeviation="6"/></filter>')
    grid = "".join(f'<path d="M{x} 0 V540" stroke="#8aa4ff" stroke-opacity="0.035"/>' for x in range(0, 961, 40))
    grid += "".join(f'<path d="M0 {y} H960" stroke="#8aa4ff" stroke-opacity="0.035"/>' for y in range(0, 541, 40))
    lights = ""
    for _ in range(14):
        x, y, r = rng.uniform(0, 960), rng.uniform(300, 540), rng.uniform(18, 46)
        lights += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.0f}" fill="url(#{rng.choice(("glowA", "glowB"))})"/>'
    body = ('<rect width="960" height="540" fill="url(#bg)"/>' + grid + lights
            + '<ellipse cx="480" cy="600" rx="560" ry="120" fill="#000" fill-opacity="0.25" filter="url(#soft)"/>')
    return svg(960, 540, body, d)


def emblem(inner, top, bottom):
    """The wrap-up pages' emblems: a lamp-lit medallion with a ribbon, one picture per page."""
    d = (vgrad("bg", [(0, top, 1), (1, bottom, 1)]) + vgrad("shine", [(0, "#fff", 0.45), (1, "#fff", 0)])
         + rgrad("halo", [(0, LAMP, 0.35), (1, LAMP, 0)]))
    body = ('<circle cx="80" cy="80" r="78" fill="url(#halo)"/>'
            '<path d="M52 112 l-14 40 16 -8 10 14 12 -40 z" fill="#c83a3a"/>'
            '<path d="M108 112 l14 40 -16 -8 -10 14 -12 -40 z" fill="#a02a2a"/>'
            '<circle cx="80" cy="76" r="52" fill="url(#bg)" stroke="#fff4d0" stroke-width="5"/>'
            '<circle cx="80" cy="76" r="44" fill="none" stroke="#fff" stroke-opacity="0.35" stroke-width="2" stroke-dasharray="4 5"/>'
            '<path d="M36 66 Q80 28 124 66 Q118 28 80 24 Q42 28 36 66 Z" fill="url(#shine)"/>' + inner)
    return svg(160, 160, body, d)


def emblem_trophy():
    return emblem('<path d="M60 50 h40 v14 q0 22 -20 26 q-20 -4 -20 -26 z" fill="#fff6d8"/>'
                  '<path d="M60 56 h-10 q0 14 12 16 M100 56 h10 q0 14 -12 16" fill="none" stroke="#fff6d8" stroke-width="4"/>'
                  '<rect x="76" y="90" width="8" height="10" fill="#fff6d8"/><rect x="66" y="100" width="28" height="8" rx="2" fill="#fff6d8"/>'
                  '<path d="M80 58 l3 7 7 1 -5 5 1 7 -6 -3 -6 3 1 -7 -5 -5 7 -1 z" fill="#e0a020"/>',
                  "#ffc440", "#c87a10")


def emblem_team():
    heads = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#fff"/><path d="M{x - r * 1.6} {y + r * 3.2} q0 -{r * 2} {r * 1.6} -{r * 2} q{r * 1.6} 0 {r * 1.6} {r * 2} z" fill="#fff"/>'
                    for x, y, r in ((58, 62, 8), (102, 62, 8)))
    return emblem(heads + '<circle cx="80" cy="56" r="10" fill="#fff"/><path d="M62 98 q0 -26 18 -26 q18 0 18 26 z" fill="#e8f0ff"/>',
                  "#6aa4ff", "#2d50b8")


def emblem_captain():
    return emblem('<path d="M50 92 L46 52 L64 68 L80 44 L96 68 L114 52 L110 92 Z" fill="#ffe070" stroke="#fff6d8" stroke-width="3" stroke-linejoin="round"/>'
                  '<rect x="50" y="92" width="60" height="10" rx="3" fill="#fff6d8"/>'
                  '<circle cx="80" cy="78" r="6" fill="#8a5ad0"/><circle cx="62" cy="82" r="4" fill="#e25858"/><circle cx="98" cy="82" r="4" fill="#4682dc"/>',
                  "#b88af0", "#6a3ab8")


def emblem_scores():
    bars = "".join(f'<rect x="{x}" y="{100 - h}" width="12" height="{h}" rx="2" fill="#fff"/>'
                   for x, h in ((52, 20), (68, 34), (84, 26), (100, 44)))
    return emblem(bars + '<path d="M50 74 L66 58 L82 66 L108 42" fill="none" stroke="#ffe070" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>'
                  '<path d="M108 42 l-9 1 8 7 z" fill="#ffe070"/>',
                  "#5ac8a0", "#1a7a5a")


def emblem_party():
    rng = __import__("random").Random(55)
    bits = "".join(f'<rect x="{rng.uniform(48, 110):.0f}" y="{rng.uniform(34, 70):.0f}" width="5" height="9" rx="1" '
                   f'fill="{rng.choice(("#fff", "#ffe070", "#ff92c8", "#9ad0ff"))}" transform="rotate({rng.uniform(-40, 40):.0f} 80 60)"/>'
                   for _ in range(14))
    return emblem('<path d="M56 110 L74 62 L98 86 Z" fill="#fff"/><path d="M62 94 l18 7 M67 80 l20 10" stroke="#ff92c8" stroke-width="4"/>'
                  + bits, "#ff92c8", "#c83c88")


def event_dice():
    """The random event's mark on its pop-up: a tumbling die with a spark."""
    d = vgrad("face", [(0, "#ffffff", 1), (1, "#dfe4f0", 1)])
    pips = "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="{c}"/>' for x, y, c in
                   ((44, 44, INK), (64, 64, RED), (84, 84, INK), (84, 44, INK), (44, 84, INK)))
    body = ('<g transform="rotate(-12 64 64)"><rect x="22" y="22" width="84" height="84" rx="18" fill="url(#face)" stroke="#9aa4c0" stroke-width="3"/>'
            + pips + '</g>'
            f'<path d="M108 10 l4 10 10 4 -10 4 -4 10 -4 -10 -10 -4 10 -4 z" fill="{LAMP}"/>')
    return svg(128, 128, body, d)


def management_mark():
    # The captain's management on the same round marks as the shop's: a little flag.
    return shop_icon('<path d="M22 14 V52" stroke="#fff" stroke-width="4" stroke-linecap="round"/>'
                     '<path d="M24 16 h22 l-6 8 6 8 h-22 z" fill="#fff"/>', "#3a8aa0")


# ---------------------------------------------------------------- loading scene

def loading_art():
    # A night window over the city with the nightjar flying across the moon.
    d = (vgrad("sky", [(0, NIGHT_DEEP, 1), (1, "#3a3c78", 1)]) + rgrad("moon", [(0, "#fff8d8", 1), (0.7, LAMP_SOFT, 1), (1, LAMP_SOFT, 0)]))
    towers = ""
    x = 0
    heights = [90, 140, 110, 170, 120, 150, 95, 160, 130, 100, 145, 115]
    for i, h in enumerate(heights):
        w = 34 + (i * 7) % 18
        towers += f'<rect x="{x}" y="{300 - h}" width="{w}" height="{h}" fill="#0b1020"/>'
        for wy in range(300 - h + 10, 292, 16):
            for wx in range(x + 6, x + w - 6, 10):
                if (wx * 7 + wy * 3 + i) % 5 < 2:
                    towers += f'<rect x="{wx}" y="{wy}" width="5" height="7" fill="{LAMP}" fill-opacity="0.85"/>'
        x += w + 2
    body = ('<rect width="480" height="300" fill="url(#sky)"/>'
            '<circle cx="330" cy="100" r="60" fill="url(#moon)"/>'
            '<path d="M250 110 q30 -26 62 -8 q-22 2 -30 14 q-14 -10 -32 -6 z" fill="#1a1f38"/>'
            '<path d="M282 104 l36 -10 l-22 14 z" fill="#1a1f38"/>'
            + towers)
    return svg(480, 300, body, d)


# ---------------------------------------------------------------- everyday buttons

def button():
    # Every desktop button's face, drawn 9-sliced (a 24-pixel edge) at twice its size. Near white so the
    # caller's colour (lavender, an answer's green or red, the taskbar's slate) tints it and keeps its meaning:
    # a soft top light, a thin darker rim and a faint lower edge that lifts it off the window.
    d = (vgrad("face", [(0, "#ffffff", 1), (0.55, "#f1f2f6", 1), (1, "#d6d9e4", 1)])
         + vgrad("gloss", [(0, "#fff", 0.9), (1, "#fff", 0)]))
    body = ('<rect x="3" y="5" width="90" height="88" rx="17" fill="#000" fill-opacity="0.16"/>'
            '<rect x="3" y="3" width="90" height="86" rx="16" fill="url(#face)" stroke="#6e7488" stroke-opacity="0.75" stroke-width="2"/>'
            '<path d="M20 5 H76 Q91 5 91 20 V30 Q48 38 5 30 V20 Q5 5 20 5 Z" fill="url(#gloss)"/>')
    return svg(96, 96, body, d)


PICTURES = {
    "Images/UI/TitleBar": title_bar,
    "Images/UI/WindowShadow": window_shadow,
    "Images/UI/Close": close_button,
    "Images/UI/Taskbar": taskbar,
    "Images/UI/StartLogo": start_logo,
    "Images/Desktop/Icon_Email": icon_mail,
    "Images/Desktop/Icon_Shop": icon_shop,
    # The event collections' shortcuts, in the order the desktop content lists them.
    "Images/Desktop/Icon_Collection1": icon_magic_girl,
    "Images/Desktop/Icon_Collection2": icon_main_god,
    "Images/Desktop/Icon_Collection3": icon_book,
    "Images/Desktop/Icon_Collection4": icon_folder,
    "Images/UI/TitleLogo": title_logo,
    "Images/UI/TitleShade": title_shade,
    "Images/UI/TitleButton": title_button,
    "Images/UI/TitleButtonGlow": title_button_glow,
    "Images/UI/AdFlash": ad_flash,
    "Images/UI/Tab": lambda: tab(False),
    "Images/UI/TabSelected": lambda: tab(True),
    "Images/UI/UnreadDot": unread_dot,
    "Images/Desktop/Shop/IcedCoffee": item_iced_coffee,
    "Images/Desktop/Shop/Noodles": item_noodles,
    "Images/Desktop/Shop/NeckPillow": item_neck_pillow,
    "Images/Desktop/Shop/SlackingCoupon": item_slacking_coupon,
    "Images/UI/Achievement_Locked": lambda: achievement(False),
    "Images/UI/Achievement_Unlocked": lambda: achievement(True),
    "Images/Chat/Photo_Noodles": photo_noodles,
    "Images/Chat/Photo_Alert": photo_alert,
    "Images/UI/Loading": loading_art,
    "Images/Jam/Directions/Story": direction_story,
    "Images/Jam/Directions/Action": direction_action,
    "Images/Jam/Directions/Shooter": direction_shooter,
    "Images/Jam/Directions/Puzzle": direction_puzzle,
    "Images/Jam/Directions/Music": direction_music,
    "Images/Jam/Directions/Sim": direction_sim,
    "Images/Jam/Badge": badge,
    "Images/Jam/Hall": jam_hall,
    **{f"Images/Jam/Shop/{name}": (lambda i=inner, c=colour: shop_icon(i, c)) for name, (inner, colour) in SHOP_ICONS.items()},
    **{f"Images/Jam/Portraits/Portrait_{k + 1}": (lambda k=k: portrait(k)) for k in range(12)},
    "Images/Jam/IncenseAltar": incense_altar,
    "Images/Jam/WrapUp/Trophy": emblem_trophy,
    "Images/Jam/WrapUp/Team": emblem_team,
    "Images/Jam/WrapUp/Captain": emblem_captain,
    "Images/Jam/WrapUp/Scores": emblem_scores,
    "Images/Jam/WrapUp/Party": emblem_party,
    "Images/Jam/Event": event_dice,
    "Images/Jam/Shop/Management": management_mark,
    "Images/UI/Button": button,
}


def ensure_rsvg():
    if shutil.which("rsvg-convert"):
        return
    if os.geteuid() != 0:
        sys.exit("rsvg-convert is missing: sudo apt-get install -y librsvg2-bin")
    subprocess.run(["apt-get", "install", "-y", "-q", "--no-install-recommends", "librsvg2-bin"], check=True)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    ensure_rsvg()
    with tempfile.TemporaryDirectory() as tmp:
        for path, make in PICTURES.items():
            src = os.path.join(tmp, os.path.basename(path) + ".svg")
            with open(src, "w", encoding="utf-8") as f:
                f.write(make())
            out = os.path.join(root, path + ".png")
            os.makedirs(os.path.dirname(out), exist_ok=True)
            subprocess.run(["rsvg-convert", "-o", out, src], check=True)
            print("wrote", path)


if __name__ == "__main__":
    main()
