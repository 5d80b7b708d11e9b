#!/usr/bin/env python3
"""Draws the start-up splash, textures/Splash.png: a polar bear with a bat
and a penguin flying off over a snowy course under a night sky; and the
splash's age-rating badge, textures/AgeBadge.png: "8+" on a green plate.
Plain Python, no libraries: run it from assets/ to make the pictures again."""
import math
import random
import struct
import zlib

W, H = 1344, 621  # half the platform splash size, same shape


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def in_ellipse(x, y, cx, cy, rx, ry):
    dx, dy = (x - cx) / rx, (y - cy) / ry
    return dx * dx + dy * dy <= 1.0


def in_rotated_rect(x, y, cx, cy, hw, hh, angle):
    c, s = math.cos(angle), math.sin(angle)
    dx, dy = x - cx, y - cy
    u, v = dx * c + dy * s, -dx * s + dy * c
    return abs(u) <= hw and abs(v) <= hh


rng = random.Random(7)
stars = {(rng.randrange(W), rng.randrange(int(H * 0.55))) for _ in range(260)}
flakes = [(rng.randrange(W), rng.randrange(H), rng.choice((2, 3))) for _ in range(90)]

SKY_TOP, SKY_LOW = (14, 24, 64), (92, 150, 210)
SNOW, SNOW_SHADE = (240, 246, 255), (196, 214, 236)
BEAR, BEAR_SHADE = (250, 248, 240), (214, 208, 196)
INK, BAT, BEAK, BELLY = (24, 26, 34), (150, 94, 48), (250, 160, 40), (255, 255, 255)


def ground(x):
    return H * 0.72 + 26 * math.sin(x / 150.0) + 14 * math.sin(x / 47.0 + 1.3)


def pixel(x, y):
    # Bear, left: head with ears, eyes and snout over its body, the bat
    # raised behind it.
    if in_ellipse(x, y, 208, 298, 16, 16) or in_ellipse(x, y, 262, 296, 16, 16):
        return BEAR_SHADE
    if in_ellipse(x, y, 240, 350, 62, 56):
        if in_ellipse(x, y, 222, 336, 7, 7) or in_ellipse(x, y, 258, 336, 7, 7):
            return INK
        if in_ellipse(x, y, 240, 372, 22, 16):
            return INK if in_ellipse(x, y, 240, 364, 8, 6) else BEAR_SHADE
        return BEAR
    if in_ellipse(x, y, 300, 420, 20, 16):
        return BEAR_SHADE
    if in_rotated_rect(x, y, 330, 320, 14, 120, -0.75):
        return BAT
    if in_ellipse(x, y, 230, 470, 95, 110):
        return BEAR_SHADE if x > 290 else BEAR
    # Penguin, upper right, tilted along its flight.
    a = -0.5
    px, py = 980, 190
    u = (x - px) * math.cos(a) + (y - py) * math.sin(a)
    v = -(x - px) * math.sin(a) + (y - py) * math.cos(a)
    if 54 <= u <= 86 and -8 <= v <= 8 and abs(v) <= (86 - u) * 0.3:
        return BEAK
    if (u / 62) ** 2 + (v / 36) ** 2 <= 1:
        if ((u - 38) / 8) ** 2 + ((v + 14) / 8) ** 2 <= 1:
            return BELLY if ((u - 40) / 4) ** 2 + ((v + 14) / 4) ** 2 > 1 else INK
        if ((u + 4) / 46) ** 2 + ((v - 12) / 20) ** 2 <= 1:
            return BELLY
        return INK
    if (u + 10) ** 2 / 40 ** 2 + (v + 40) ** 2 / 12 ** 2 <= 1:
        return INK
    # Flight trail: dashes along an arc from the bat to the penguin.
    for i in range(14):
        t = i / 14.0
        tx = 360 + (px - 80 - 360) * t
        ty = 300 - math.sin(t * math.pi * 0.9) * 160 + t * -30
        if in_ellipse(x, y, tx, ty, 7, 4):
            return SNOW
    for fx, fy, r in flakes:
        if abs(x - fx) <= r and abs(y - fy) <= r and (x - fx) ** 2 + (y - fy) ** 2 <= r * r:
            return SNOW
    g = ground(x)
    if y >= g:
        return SNOW_SHADE if (y - g) < 8 else SNOW
    if (x, y) in stars:
        return (255, 255, 230)
    return lerp(SKY_TOP, SKY_LOW, y / g)


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    colour_type = 6 if len(rows[0]) == width * 4 else 2
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


rows = []
for y in range(H):
    row = bytearray()
    for x in range(W):
        row.extend(pixel(x, y))
    rows.append(row)
with open("textures/Splash.png", "wb") as f:
    f.write(png(W, H, rows))


BW, BH = 120, 150
GREEN, WHITE = (40, 160, 80, 255), (255, 255, 255, 255)


def badge(x, y):
    # A rounded plate.
    r = 22
    cx, cy = min(max(x, r), BW - 1 - r), min(max(y, r), BH - 1 - r)
    d = math.hypot(x - cx, y - cy)
    if d > r:
        return (0, 0, 0, 0)
    # "8": two rings; "+": two bars.
    for ccx, ccy, ro in ((44, 52, 22), (44, 98, 26)):
        if ro - 9 <= math.hypot(x - ccx, y - ccy) <= ro:
            return WHITE
    if (abs(x - 92) <= 4 and abs(y - 75) <= 16) or (abs(y - 75) <= 4 and abs(x - 92) <= 16):
        return WHITE
    return GREEN


rows = []
for y in range(BH):
    row = bytearray()
    for x in range(BW):
        row.extend(badge(x, y))
    rows.append(row)
with open("textures/AgeBadge.png", "wb") as f:
    f.write(png(BW, BH, rows))
