#!/usr/bin/env python3
"""Draws the game's flat vector art as SVG files under art/svg/<group>/.
Plain Python, no libraries: run it from assets/ (or anywhere) to draw them
again, then tools/make-sprites.sh to rasterise and pack them into sheets.
One palette for everything; characters have a dark outline."""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "svg")

INK = "#2b3245"
FUR, FUR_SHADE = "#f4f6fa", "#d5dde9"
BLACK, BELLY, ORANGE = "#2a2f3d", "#fbfaf2", "#f59a23"
SNOW, ICE, ICE_DEEP, WATER = "#ffffff", "#aedff4", "#5a9bd0", "#2f6fa8"
WOOD, WOOD_DARK = "#b06d33", "#6e4322"
GREEN, GREEN_DARK = "#4a9c55", "#2c6838"
RED, YELLOW, GOLD, GOLD_DARK = "#d9443d", "#f7c833", "#eaab1a", "#b57a0c"
GREY, GREY_DARK, PINK, PURPLE = "#9aa3b2", "#5d6677", "#f08cb4", "#8f5bc4"
SKIN = "#f0c39a"
LINE = 'stroke="%s" stroke-width="3" stroke-linejoin="round"' % INK


def write(group, name, w, h, body, anchor=None, border=None):
    extra = ""
    if anchor:
        extra += ' data-anchor="%g %g"' % anchor
    if border:
        extra += ' data-border="%d %d %d %d"' % border
    os.makedirs(os.path.join(OUT, group), exist_ok=True)
    with open(os.path.join(OUT, group, name + ".svg"), "w", encoding="utf-8") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"%s>\n'
                % (w, h, w, h, extra))
        f.write(body.strip() + "\n</svg>\n")


def el(cx, cy, rx, ry, fill, line=True, rot=0):
    t = ' transform="rotate(%g %g %g)"' % (rot, cx, cy) if rot else ""
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s%s/>\n' % (cx, cy, rx, ry, fill, LINE if line else "", t)


def rect(x, y, w, h, fill, r=0, line=True, rot=None):
    t = ' transform="rotate(%g %g %g)"' % rot if rot else ""
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s%s/>\n' % (x, y, w, h, r, fill, LINE if line else "", t)


def poly(points, fill, line=True):
    pts = " ".join("%g,%g" % p for p in points)
    return '<polygon points="%s" fill="%s" %s/>\n' % (pts, fill, LINE if line else "")


def path(d, fill, line=True, extra=""):
    # extra attributes replace the outline's attributes of the same name
    attrs = {}
    for src in ((LINE if line else ""), extra):
        for part in src.split('" '):
            if "=" in part:
                k, v = part.split("=", 1)
                attrs[k.strip()] = v.strip().strip('"')
    text = " ".join('%s="%s"' % kv for kv in attrs.items())
    return '<path d="%s" fill="%s" %s/>\n' % (d, fill, text)


def group(body, transform):
    return '<g transform="%s">\n%s</g>\n' % (transform, body)


# --- the penguin -------------------------------------------------------------

def penguin_parts():
    g = "penguin"
    write(g, "penguin_body", 50, 62, el(25, 31, 22, 28, BLACK) + el(25, 35, 15, 22, BELLY, False), (0.5, 0.5))
    write(g, "penguin_head", 40, 36, el(18, 18, 16, 15, BLACK) + el(22, 14, 4, 4, SNOW, False)
          + el(23, 14, 2, 2, INK, False) + poly([(30, 16), (39, 20), (30, 24)], ORANGE), (0.45, 0.2))
    write(g, "penguin_wing_front", 18, 34, path("M6 3 Q16 12 13 31 Q4 26 3 6 Z", BLACK), (0.4, 0.92))
    write(g, "penguin_wing_back", 18, 34, path("M6 3 Q16 12 13 31 Q4 26 3 6 Z", "#3c4254"), (0.4, 0.92))
    write(g, "penguin_foot_front", 22, 12, el(11, 6, 9, 4.5, ORANGE), (0.3, 0.7))
    write(g, "penguin_foot_back", 22, 12, el(11, 6, 9, 4.5, "#d9801a"), (0.3, 0.7))


def penguin(rot=0, wings="down", extra="", eyes="open"):
    # a whole penguin about 70 px tall centred on (40, 40)
    wing = {"down": "M22 30 Q12 42 16 58 Q24 50 26 34 Z",
            "up": "M24 30 Q10 18 6 6 Q22 14 30 30 Z",
            "out": "M22 34 Q6 38 2 46 Q16 46 26 42 Z"}[wings]
    eye = el(46, 20, 4, 4, SNOW, False) + (el(47, 20, 2, 2, INK, False) if eyes == "open"
                                             else path("M42 17 L50 23 M50 17 L42 23", "none", extra='stroke-width="2"'))
    body = (el(33, 66, 8, 4, ORANGE) + el(47, 66, 8, 4, ORANGE) + el(40, 42, 20, 26, BLACK)
            + el(42, 46, 13, 20, BELLY, False) + eye + poly([(52, 24), (62, 28), (52, 31)], ORANGE)
            + path(wing, BLACK) + extra)
    return group(body, "rotate(%g 40 40)" % rot) if rot else body


def penguin_poses():
    g = "penguin"
    write(g, "penguin_idle", 80, 80, penguin(), (0.5, 0.12))
    write(g, "penguin_jump", 80, 80, penguin(-10, "up"), (0.5, 0.5))
    write(g, "penguin_fly_up", 80, 80, penguin(-45, "out"), (0.5, 0.5))
    write(g, "penguin_fly_down", 80, 80, penguin(45, "out"), (0.5, 0.5))
    snow = (el(40, 40, 36, 36, SNOW) + el(28, 28, 8, 6, ICE, False) + el(52, 54, 10, 6, ICE, False)
            + el(60, 30, 10, 10, BLACK) + poly([(68, 28), (78, 32), (68, 35)], ORANGE)
            + el(22, 62, 7, 4, ORANGE, rot=30))
    write(g, "penguin_snowball", 80, 80, snow, (0.5, 0.5))
    write(g, "penguin_dead_slide", 80, 80, penguin(90, "out", eyes="shut"), (0.5, 0.3))
    stuck = group(penguin(180, "out"), "translate(0 -6)") + el(40, 66, 36, 12, SNOW)  # head down in the snow
    write(g, "penguin_stuck", 80, 80, stuck, (0.5, 0.1))
    swim = (penguin(80, "out") + rect(0, 50, 80, 30, WATER, line=False)
            + path("M0 50 Q10 45 20 50 T40 50 T60 50 T80 50", "none", extra='stroke="%s" stroke-width="3"' % ICE))
    write(g, "penguin_swim", 80, 80, swim, (0.5, 0.4))


# --- the bear and its bats ----------------------------------------------------

def bear_parts():
    g = "bear"
    write(g, "bear_body", 116, 126, el(58, 64, 54, 60, FUR) + el(62, 74, 34, 40, FUR_SHADE, False), (0.5, 0.5))
    head = (el(20, 18, 12, 12, FUR) + el(70, 18, 12, 12, FUR) + el(45, 42, 38, 32, FUR)
            + el(60, 52, 16, 12, FUR_SHADE, False) + el(68, 46, 6, 5, INK, False)
            + el(38, 34, 4, 5, INK, False) + el(58, 32, 4, 5, INK, False)
            + path("M56 60 Q64 66 72 60", "none"))
    write(g, "bear_head", 92, 78, head, (0.5, 0.15))
    write(g, "bear_arm_front", 36, 78, rect(5, 4, 26, 64, FUR, 13) + el(18, 66, 14, 10, FUR), (0.5, 0.9))
    write(g, "bear_arm_back", 36, 78, rect(5, 4, 26, 64, FUR_SHADE, 13) + el(18, 66, 14, 10, FUR_SHADE), (0.5, 0.9))
    write(g, "bear_leg_front", 46, 60, rect(6, 2, 32, 48, FUR, 14) + el(26, 50, 18, 8, FUR), (0.5, 0.9))
    write(g, "bear_leg_back", 46, 60, rect(6, 2, 32, 48, FUR_SHADE, 14) + el(26, 50, 18, 8, FUR_SHADE), (0.5, 0.9))


def bat(shape, c1, c2):
    # drawn upright, 48 x 150, handle at the bottom
    handle = rect(19, 96, 10, 50, WOOD_DARK, 4)
    if shape == "club":
        return handle + path("M18 100 L12 14 Q24 0 36 14 L30 100 Z", c1) + el(24, 20, 6, 4, c2, False)
    if shape == "spikes":
        spikes = "".join(poly([(x, y), (x - 8 if x < 24 else x + 8, y + 4), (x, y + 8)], GREY)
                         for x, y in [(14, 20), (34, 20), (15, 45), (33, 45), (16, 70), (32, 70)])
        return handle + spikes + path("M18 100 L12 14 Q24 0 36 14 L30 100 Z", c1)
    if shape == "hammer":
        return rect(20, 40, 8, 106, WOOD_DARK, 3) + rect(3, 8, 42, 36, c1, 5) + rect(3, 20, 42, 8, c2, 0, False)
    if shape == "pan":
        return rect(20, 70, 8, 76, INK, 3) + el(24, 36, 22, 34, c1) + el(24, 36, 15, 26, c2, False)
    if shape == "shovel":
        return rect(20, 50, 8, 96, WOOD, 3) + path("M8 12 Q24 0 40 12 L38 52 L10 52 Z", c1)
    if shape == "fish":
        return (path("M24 4 Q44 40 24 104 Q4 40 24 4 Z", c1) + poly([(24, 100), (10, 140), (38, 140)], c2)
                + el(22, 24, 3, 3, INK, False))
    if shape == "cone":
        return handle + poly([(24, 2), (38, 100), (10, 100)], c1) + path("M14 80 L34 60 M17 60 L31 40", "none")
    if shape == "icecream":
        return poly([(10, 50), (38, 50), (24, 146)], WOOD) + el(24, 36, 18, 18, c1) + el(24, 18, 12, 12, c2)
    if shape == "sword":
        return (rect(21, 110, 6, 36, WOOD_DARK, 2) + rect(8, 102, 32, 8, c2, 3)
                + poly([(24, 2), (32, 14), (32, 102), (16, 102), (16, 14)], c1))
    if shape == "hook":
        return rect(20, 40, 8, 106, c2, 3) + path("M24 44 L24 20 Q24 4 12 8 Q4 12 8 22", "none",
                                                  extra='stroke="%s" stroke-width="8" stroke-linecap="round"' % c1)
    if shape == "tower":
        return (poly([(24, 2), (40, 100), (30, 100), (24, 60), (18, 100), (8, 100)], c1)
                + rect(12, 50, 24, 6, c2, 0, False) + rect(20, 100, 8, 46, WOOD_DARK, 3))
    if shape == "guitar":
        return (rect(20, 4, 8, 80, WOOD_DARK, 3) + el(24, 100, 18, 14, c1) + el(24, 126, 22, 20, c1)
                + el(24, 112, 5, 5, INK, False))
    if shape == "box":
        return rect(20, 40, 8, 106, WOOD_DARK, 3) + rect(4, 6, 40, 40, c1, 12) + rect(34, 10, 4, 18, c2, 1)
    if shape == "arm":
        return rect(14, 20, 20, 126, c1, 10) + el(24, 18, 16, 16, c1) + rect(14, 120, 20, 10, c2, 0, False)
    raise ValueError(shape)


BATS = {
    "Bit": ("club", WOOD, "#d18c4e"), "ThorHammer": ("hammer", GREY, GREY_DARK),
    "BatThorns": ("spikes", WOOD, WOOD), "Pan": ("pan", BLACK, "#474e60"),
    "Flamingo": ("club", PINK, SNOW), "MailBox": ("box", ICE_DEEP, RED),
    "Shovel": ("shovel", GREY, GREY), "Fish": ("fish", ICE_DEEP, ICE),
    "Leg": ("club", SKIN, "#d9a27a"), "WoodenHammer": ("hammer", WOOD, WOOD_DARK),
    "Meat": ("club", RED, SNOW), "Unicorn": ("cone", "#f4e8ff", PINK),
    "Candy": ("club", RED, SNOW), "ThorHammerEpic": ("hammer", GOLD, ICE_DEEP),
    "IceCream": ("icecream", PINK, "#fff3c2"), "Guitar": ("guitar", RED, INK),
    "Cucumber": ("club", GREEN, GREEN_DARK), "Purrabelle": ("club", PURPLE, PINK),
    "Hook": ("hook", GREY, WOOD_DARK), "StonebrickSword": ("sword", GREY, GREY_DARK),
    "Gildstatue": ("club", GOLD, "#ffe27a"), "PuppyButthole": ("club", "#c58d5a", PINK),
    "EiffelTower": ("tower", "#8a6b4a", GOLD), "SuperArm": ("arm", RED, YELLOW),
}


def bats():
    for name, (shape, c1, c2) in BATS.items():
        write("bats", "bat_" + name, 48, 150, bat(shape, c1, c2), (0.5, 0.1))


# Menu icons of the bats: the bat leaning across the round menu button, which
# shows it at half size.
MENU_BATS = ["Bit", "Pan", "Fish", "Shovel", "Leg", "WoodenHammer", "MailBox", "Meat", "Flamingo", "Unicorn",
             "Candy", "BatThorns", "ThorHammer", "IceCream", "Guitar", "ThorHammerEpic", "Cucumber", "Purrabelle",
             "SuperArm"]


def bat_icons():
    for name in MENU_BATS:
        shape, c1, c2 = BATS[name]
        body = group(bat(shape, c1, c2), "translate(100 100) rotate(40) scale(1.3) translate(-24 -75)")
        write("bat_icons", "menu_bit_" + name.lower(), 200, 200, body)


# --- course objects -----------------------------------------------------------

def obstacles():
    g = "obstacles"

    def seal(eyes_crossed=False):
        b = (path("M10 90 Q20 30 70 30 Q110 30 120 60 L134 50 L130 90 Z", GREY)
             + el(70, 42, 4, 4, INK, False) + el(88, 44, 8, 6, GREY_DARK, False)
             + path("M40 90 Q46 70 56 82", "none"))
        if eyes_crossed:
            b += el(60, 40, 4, 4, INK, False) + path("M92 52 L104 60", "none")
        return b

    write(g, "seal", 140, 96, seal(), (0.5, 0.05))
    write(g, "seal_moron", 140, 96, seal(True), (0.5, 0.05))

    def walrus(coat, hat):
        b = (path("M6 120 Q10 30 80 30 Q150 30 154 120 Z", coat) + el(80, 74, 30, 18, "#e8c29a")
             + rect(64, 84, 6, 30, SNOW, 3) + rect(90, 84, 6, 30, SNOW, 3)
             + el(64, 54, 5, 5, INK, False) + el(96, 54, 5, 5, INK, False))
        if hat == "bow":
            b += poly([(66, 20), (80, 30), (66, 40)], RED) + poly([(94, 20), (80, 30), (94, 40)], RED)
        elif hat == "cap":
            b += path("M50 34 Q80 0 110 34 Z", ICE_DEEP) + rect(100, 28, 26, 6, ICE_DEEP, 3)
        else:
            b += path("M60 34 L66 10 L74 28 L80 6 L86 28 L94 10 L100 34 Z", YELLOW)
        return b

    write(g, "walrus_frida", 160, 124, walrus("#a9785a", "bow"), (0.5, 0.03))
    write(g, "walrus_carl", 160, 124, walrus("#8e6448", "cap"), (0.5, 0.03))
    write(g, "walrus_crazy", 160, 124, walrus("#b0684a", "crown"), (0.5, 0.03))
    mush = (rect(22, 50, 16, 40, "#f3e6cc", 6) + path("M4 54 Q30 4 56 54 Z", RED)
            + el(22, 36, 5, 4, SNOW, False) + el(40, 42, 4, 3, SNOW, False)
            + rect(66, 60, 12, 30, "#f3e6cc", 5) + path("M54 64 Q72 30 90 64 Z", RED)
            + el(72, 52, 4, 3, SNOW, False))
    write(g, "mushrooms", 96, 92, mush, (0.5, 0.02))
    leg = rect(0, 0, 14, 110, "#7a5232", 6)
    write(g, "moose_legs", 150, 140, group(leg, "translate(20 28)") + group(leg, "translate(50 28)")
          + group(leg, "translate(90 28)") + group(leg, "translate(118 28)")
          + rect(6, 4, 138, 40, "#9a6a40", 20), (0.5, 0.0))
    write(g, "moose_ass", 130, 160, el(65, 60, 58, 52, "#9a6a40") + rect(30, 100, 20, 56, "#7a5232", 8)
          + rect(80, 100, 20, 56, "#7a5232", 8) + el(65, 40, 8, 14, "#6a4428"), (0.5, 0.0))
    antler = path("M0 30 Q10 0 22 24 L26 2 L34 26 L44 4 L48 32 Z", "#e9d6ae")
    write(g, "moose_back", 180, 120, path("M10 120 Q14 50 90 50 Q166 50 170 120 Z", "#9a6a40")
          + group(antler, "translate(30 16)") + group(antler, "translate(100 16)"), (0.5, 0.0))
    tree = (rect(52, 200, 16, 36, WOOD_DARK, 3) + poly([(60, 4), (104, 90), (16, 90)], GREEN_DARK)
            + poly([(60, 50), (112, 150), (8, 150)], GREEN) + poly([(60, 100), (118, 206), (2, 206)], GREEN_DARK)
            + path("M40 30 Q60 20 80 30 L60 4 Z", SNOW))
    write(g, "fir_tree", 120, 240, tree, (0.5, 0.0))
    write(g, "stone", 120, 80, path("M4 78 L14 30 L46 6 L86 12 L114 44 L116 78 Z", GREY)
          + path("M46 6 L56 40 L114 44", "none") + path("M20 26 Q46 0 70 8", "none", extra='stroke="%s"' % SNOW),
          (0.5, 0.02))
    flag = (rect(20, 10, 10, 240, GREY_DARK, 4) + poly([(30, 16), (120, 40), (30, 70)], RED)
            + el(25, 10, 9, 9, GOLD) + rect(0, 240, 50, 12, GREY, 4))
    write(g, "flag_castellan", 124, 254, flag, (0.1, 0.0))

    def whale(mouth_open):
        b = (path("M10 70 Q60 10 150 30 Q200 40 230 80 Q170 110 60 100 Q20 96 10 70 Z", BLACK)
             + path("M60 96 Q120 104 200 86 Q150 70 80 80 Z", SNOW) + el(170, 50, 14, 8, SNOW, False)
             + el(190, 62, 4, 4, INK, False) + poly([(110, 24), (124, -10 + 14), (136, 26)], BLACK)
             + poly([(10, 70), (0, 40), (30, 62)], BLACK))
        if mouth_open:
            b += poly([(200, 76), (240, 66), (236, 96)], RED)
        return b

    write(g, "killer_whale_jump", 244, 112, group(whale(False), "rotate(-20 122 56)"), (0.5, 0.5))
    write(g, "killer_whale_eat", 244, 112, whale(True), (0.5, 0.5))
    write(g, "killer_whale_swim", 244, 112, whale(False) + rect(0, 74, 244, 38, WATER, line=False), (0.5, 0.3))
    write(g, "ice_hole", 200, 40, el(100, 20, 96, 16, ICE) + el(100, 20, 80, 11, WATER, False), (0.5, 0.5))

    def piranha(x, y):
        return group(path("M0 14 Q20 -6 40 14 Q20 30 0 14 Z", "#c74b5b") + poly([(0, 14), (-12, 4), (-12, 24)], "#c74b5b")
                     + poly([(30, 16), (40, 14), (32, 20)], SNOW) + el(28, 10, 2.5, 2.5, INK, False),
                     "translate(%g %g)" % (x, y))

    write(g, "piranhas", 160, 90, rect(0, 50, 160, 40, WATER, line=False) + piranha(20, 20) + piranha(70, 36)
          + piranha(112, 14), (0.5, 0.2))
    write(g, "ice_hill", 250, 120, path("M2 118 Q90 0 248 118 Z", ICE) + path("M60 70 Q100 30 150 40", "none",
                                                                                extra='stroke="%s" stroke-width="6"' % SNOW),
          (0.5, 0.0))
    archer = (penguin() + path("M64 10 Q84 40 64 70", "none", extra='stroke="%s" stroke-width="4"' % WOOD)
              + path("M64 10 L64 70", "none", extra='stroke-width="1.5"') + rect(20, 0, 36, 12, GREEN, 4))
    write(g, "ice_archer", 90, 80, archer, (0.5, 0.1))


def money():
    g = "money"
    write(g, "coin", 40, 40, el(20, 20, 18, 18, GOLD) + el(20, 20, 12, 12, YELLOW, False)
          + rect(17, 12, 6, 16, GOLD_DARK, 2, False))
    write(g, "gem", 40, 40, poly([(8, 14), (16, 4), (24, 4), (32, 14), (20, 36)], "#3fc7e8")
          + poly([(8, 14), (32, 14), (20, 36)], "#22a0cc") + poly([(16, 4), (20, 14), (24, 4)], "#8ee6fa", False))
    chest = (rect(4, 34, 92, 50, WOOD, 4) + path("M4 36 Q50 -6 96 36 Z", WOOD_DARK) + rect(4, 50, 92, 8, GOLD, 0, False)
             + rect(42, 42, 16, 22, GOLD, 3))
    write(g, "chest", 100, 88, chest, (0.5, 0.0))
    write(g, "chest_open", 100, 88, rect(4, 34, 92, 50, WOOD, 4) + el(50, 36, 40, 10, YELLOW)
          + path("M4 30 Q50 -4 96 30 L96 14 Q50 -16 4 14 Z", WOOD_DARK) + rect(4, 50, 92, 8, GOLD, 0, False),
          (0.5, 0.0))


# --- the GUI -------------------------------------------------------------------

def gui():
    g = "gui"

    def round_button(face, shadow, pressed):
        dy = 6 if pressed else 0
        return el(50, 56, 44, 42, shadow) + el(50, 48 + dy, 44, 42, face) + el(40, 30 + dy, 18, 10, "#ffffff55", False)

    write(g, "button_round", 100, 100, round_button("#57c1f2", ICE_DEEP, False))
    write(g, "button_round_pressed", 100, 100, round_button("#3fa8dc", ICE_DEEP, True))

    def wide_button(face, shadow, pressed):
        dy = 6 if pressed else 0
        return (rect(4, 12, 192, 72, shadow, 26) + rect(4, 4 + dy, 192, 72, face, 26)
                + rect(20, 12 + dy, 160, 14, "#ffffff55", 7, False))

    write(g, "button_wide", 200, 88, wide_button("#7acb4e", "#3f8a2a", False), border=(30, 30, 30, 30))
    write(g, "button_wide_pressed", 200, 88, wide_button("#68b83e", "#3f8a2a", True), border=(30, 30, 30, 30))
    write(g, "panel", 96, 96, rect(3, 3, 90, 90, "#eef7fc", 22) + rect(10, 10, 76, 76, "#d8ecf7", 16, False),
          border=(32, 32, 32, 32))
    write(g, "panel_dark", 96, 96, rect(3, 3, 90, 90, "#33415c", 22) + rect(10, 10, 76, 76, "#2a3650", 16, False),
          border=(32, 32, 32, 32))
    write(g, "icon_coin", 48, 48, el(24, 24, 20, 20, GOLD) + el(24, 24, 13, 13, YELLOW, False)
          + rect(21, 15, 6, 18, GOLD_DARK, 2, False))
    write(g, "icon_gem", 48, 48, poly([(8, 16), (17, 5), (31, 5), (40, 16), (24, 43)], "#3fc7e8")
          + poly([(8, 16), (40, 16), (24, 43)], "#22a0cc"))
    teeth = "".join(rect(20, 2, 8, 12, GREY, 2, True, (a, 24, 24)) for a in range(0, 360, 45))
    write(g, "icon_settings", 48, 48, teeth + el(24, 24, 15, 15, GREY) + el(24, 24, 6, 6, SNOW))
    speaker = poly([(6, 18), (14, 18), (24, 8), (24, 40), (14, 30), (6, 30)], SNOW)
    write(g, "icon_sound_on", 48, 48, speaker + path("M30 16 Q36 24 30 32 M34 10 Q44 24 34 38", "none",
                                                     extra='stroke-width="4" stroke-linecap="round"'))
    write(g, "icon_sound_off", 48, 48, speaker + path("M30 16 L42 32 M42 16 L30 32", "none",
                                                      extra='stroke="%s" stroke-width="5" stroke-linecap="round"' % RED))
    write(g, "icon_close", 48, 48, path("M10 10 L38 38 M38 10 L10 38", "none",
                                        extra='stroke="%s" stroke-width="9" stroke-linecap="round"' % RED))
    write(g, "icon_play", 48, 48, poly([(12, 6), (42, 24), (12, 42)], SNOW))
    write(g, "icon_back", 48, 48, poly([(4, 24), (22, 8), (22, 17), (44, 17), (44, 31), (22, 31), (22, 40)], SNOW))

    # Menu upgrade pictures: a symbol on the round button, grey while locked.
    def upgrade(name, symbol):
        write(g, name, 100, 100, round_button("#57c1f2", ICE_DEEP, False) + symbol(SNOW, WOOD))
        write(g, name + "_locked", 100, 100, round_button(GREY, GREY_DARK, False) + symbol(GREY_DARK, GREY_DARK))

    def beat_force(face, wood):
        star = [(62 + 16 * math.cos(math.radians(a)) * (1 if i % 2 == 0 else 0.45),
                 30 + 16 * math.sin(math.radians(a)) * (1 if i % 2 == 0 else 0.45))
                for i, a in enumerate(range(-90, 270, 36))]
        return poly(star, YELLOW if face == SNOW else face) + rect(24, 44, 46, 12, wood, 6, True, (-40, 47, 50))

    def max_velocity(face, wood):
        return "".join(poly([(x, 30), (x + 14, 48), (x, 66), (x + 8, 66), (x + 22, 48), (x + 8, 30)], face)
                       for x in (28, 46))

    def ground_collision(face, wood):
        return (path("M20 70 Q34 26 50 66 Q62 40 76 62", "none",
                     extra='stroke="%s" stroke-width="5" stroke-linecap="round" stroke-dasharray="6 6"' % face)
                + el(76, 58, 8, 8, face) + rect(16, 70, 68, 6, wood, 3))

    def ability(face, wood):
        return poly([(56, 20), (34, 52), (48, 52), (42, 78), (66, 42), (52, 42), (60, 20)],
                    YELLOW if face == SNOW else face)

    upgrade("upgrade_beat_force", beat_force)
    upgrade("upgrade_max_velocity", max_velocity)
    upgrade("upgrade_ground_collision", ground_collision)
    upgrade("upgrade_ability", ability)


def bigboard():
    g = "bigboard"
    write(g, "road", 128, 48, rect(0, 6, 128, 36, "#c9dbe8", line=False) + rect(0, 4, 128, 4, INK, line=False)
          + rect(0, 40, 128, 4, INK, line=False) + rect(16, 21, 32, 6, SNOW, 3, False)
          + rect(80, 21, 32, 6, SNOW, 3, False))
    write(g, "checkpoint", 56, 56, el(28, 28, 24, 24, GREY) + el(28, 28, 14, 14, SNOW, False))
    write(g, "checkpoint_done", 56, 56, el(28, 28, 24, 24, "#7acb4e") + path("M16 28 L25 37 L41 19", "none",
                                                                            extra='stroke="%s" stroke-width="6"' % SNOW))
    write(g, "finish_flag", 64, 96, rect(8, 4, 6, 90, INK, 2) + path("M14 8 L58 22 L14 38 Z", RED), (0.17, 0.0))
    leagues = [("bronze", "#c7844a"), ("silver", "#c9d1dc"), ("gold", GOLD), ("ice", "#6fd2f5"), ("diamond", "#b889f0")]
    for i, (name, c) in enumerate(leagues):
        stars = "".join(el(60 + 16 * (k - i / 2.0), 104, 5, 5, YELLOW) for k in range(i + 1))
        write(g, "league_badge_" + name, 120, 120,
              path("M60 4 L108 20 L104 70 Q96 100 60 116 Q24 100 16 70 L12 20 Z", c)
              + path("M60 18 L94 30 L90 68 Q84 88 60 100 Q36 88 30 68 L26 30 Z", "#ffffff44", False) + stars)


def effects():
    g = "effects"
    write(g, "snow_puff", 64, 48, el(20, 30, 16, 14, SNOW, False) + el(38, 22, 18, 16, SNOW, False)
          + el(46, 34, 14, 12, "#eaf4fb", False))
    write(g, "sparkle", 32, 32, path("M16 0 Q18 14 32 16 Q18 18 16 32 Q14 18 0 16 Q14 14 16 0 Z", "#fffbe0", False))
    pts = [(24 + (22 if k % 2 == 0 else 9) * math.sin(k * math.pi / 5),
            24 - (22 if k % 2 == 0 else 9) * math.cos(k * math.pi / 5)) for k in range(10)]
    write(g, "star", 48, 48, poly([(round(x, 2), round(y, 2)) for x, y in pts], YELLOW))


# --- ground tracks: the furrow a sliding penguin ploughs into the snow ----------

TRACK_H = 48
TRACK_LIP, TRACK_SHADE = "#ffffff", "#d3e3f0"
# The groove's shading, top (in the lip's shadow) to bottom (lit).
TRACK_GROOVE = {"snow": ("#86a8c8", "#d6e6f2"), "blood": ("#8e1b26", "#e06a6c")}


def track_defs(kind):
    top, low = TRACK_GROOVE[kind]
    return ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient></defs>\n' % (top, low))


def track_band(kind):
    """Horizontal bands only, so a stretched middle keeps its look."""
    w = 64
    return (track_defs(kind) + rect(0, 4, w, 12, TRACK_LIP, line=False) + rect(0, 14, w, 3, TRACK_SHADE, line=False)
            + rect(0, 17, w, 17, "url(#g)", line=False) + rect(0, 34, w, 9, TRACK_LIP, line=False)
            + rect(0, 43, w, 2, TRACK_SHADE, line=False))


def track_cap(kind, leading):
    """The furrow's ends, 56 wide: it starts shallow on the right and ends on
    the left (`leading`) in the snow the penguin pushed ahead of it."""
    w = 56
    if leading:
        # mirrored: x runs from the right edge, where it meets the middle
        def x(v):
            return w - v
    else:
        def x(v):
            return v
    if leading:
        body = (path("M%g 4 L%g 4 Q%g 4 %g 24 Q%g 45 %g 45 L%g 45 Z"
                     % (x(0), x(20), x(50), x(52), x(48), x(20), x(0)), TRACK_LIP, False)
                + path("M%g 14 L%g 14 Q%g 24 %g 36 L%g 36 Z" % (x(0), x(18), x(34), x(18), x(0)), TRACK_SHADE, False)
                + path("M%g 17 L%g 17 Q%g 25 %g 34 L%g 34 Z" % (x(0), x(16), x(28), x(16), x(0)), "url(#g)", False)
                + el(x(36), 12, 17, 10, TRACK_LIP, False) + path("M%g 14 Q%g 6 %g 10" % (x(24), x(34), x(48)), "none",
                                                                    False, 'stroke="%s" stroke-width="2"' % TRACK_SHADE))
    else:
        body = (path("M%g 4 L%g 12 Q%g 24 %g 36 L%g 45 Z" % (x(0), x(40), x(54), x(40), x(0)), TRACK_LIP, False)
                + path("M%g 14 L%g 20 Q%g 25 %g 30 L%g 36 Z" % (x(0), x(30), x(40), x(30), x(0)), TRACK_SHADE, False)
                + path("M%g 17 L%g 21 Q%g 25 %g 29 L%g 34 Z" % (x(0), x(26), x(34), x(26), x(0)), "url(#g)", False)
                + rect(x(0), 43, 36, 2, TRACK_SHADE, line=False))
    return track_defs(kind) + body


def ground_tracks():
    g = "ground"
    # The pieces are laid at the ground's surface line, where the penguin's
    # belly slides: the groove hangs below it into the snow.
    pivot = 1 - 17.0 / TRACK_H
    for kind in ("snow", "blood"):
        write(g, kind + "_start", 56, TRACK_H, track_cap(kind, False), (0.0, pivot))
        write(g, kind + "_middle", 64, TRACK_H, track_band(kind), (0.5, pivot))
        write(g, kind + "_end", 56, TRACK_H, track_cap(kind, True), (1.0, pivot))


# --- backgrounds: one collection per location -----------------------------------

def ridge(w, h, base, amps, fill, top=0, step=16):
    """A closed, horizontally tileable outline: whole sine waves over w."""
    pts = [(0, h)]
    for x in range(0, w + 1, step):
        y = base + sum(a * math.sin(2 * math.pi * (k * x / w) + ph) for k, a, ph in amps)
        pts.append((x, round(max(top, y), 1)))
    pts.append((w, h))
    return poly(pts, fill, False)


LOCATIONS = {
    "StartLocation": ("#9fd6f5", "#e3f4fd", "#c4d9ee", "#e9f3fb", SNOW, ICE),
    "SnowArcticLocation": ("#7fbde8", "#d6ecfa", "#a8c4e0", "#dbe9f6", SNOW, "#cfe3f3"),
    "IceArcticLocation": ("#6fc3e8", "#c8ecf9", "#7fb8d8", "#a6dcf0", ICE, WATER),
    "TundraLocation": ("#f2c58f", "#fbe7c9", "#a3a07a", "#88a26a", "#c2cf9a", "#7c6a48"),
    "CastellanLocation": ("#a4a8d8", "#e1defa", "#8e8fb8", "#c2c4e4", SNOW, GREY),
    "ColonyLocation": ("#ffb9a0", "#ffe6d2", "#c4b0c6", "#e6dbe6", SNOW, ICE),
    "Cosmos": ("#0e1430", "#2c2f66", "#3a3f78", "#55598f", "#8a8fb8", "#5f6494"),
}

# The hill bands repeat every 1536 world units (the layers' tile period). Their
# pictures are half as wide and drawn at twice the width, so a location's
# pictures still fit one 1024 sheet; features are drawn at half width to match.
HILLS_W = 768


def hills(loc, far, near):
    far_svg = ridge(HILLS_W, 400, 186, [(3, 60, 0.3), (8, 30, 1.1), (14, 12, 2.0)], far, 20, 8)
    # Towers stand behind the hills, so their feet go down into the hill body.
    near_svg = ""
    if loc == "CastellanLocation":
        for x in (100, 484):
            near_svg += (rect(x, 40, 60, 260, "#9c9dc4", line=False)
                         + "".join(rect(x + 5 + 15 * k, 24, 9, 20, "#9c9dc4", line=False) for k in range(4)))
    near_svg += ridge(HILLS_W, 300, 170, [(5, 40, 0.7), (11, 18, 2.4)], near, 10, 8)
    if loc == "TundraLocation":
        for x in (60, 214, 368, 522, 676):
            near_svg += poly([(x, 80), (x + 20, 190), (x - 20, 190)], GREEN_DARK, False)
    if loc == "ColonyLocation":
        for x in (75, 203, 331, 459, 587, 715):
            near_svg += el(x, 150, 6, 18, BLACK, False) + el(x + 1, 154, 3.5, 12, BELLY, False)
    return far_svg, near_svg


def backgrounds():
    W = 1024
    for loc, (sky_top, sky_low, far, near, ground, ground_edge) in LOCATIONS.items():
        g = "bg_" + loc
        sky = ('<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
               '<stop offset="1" stop-color="%s"/></linearGradient></defs><rect width="%d" height="320" fill="url(#s)"/>'
               % (sky_top, sky_low, W))
        if loc == "Cosmos":
            sky += "".join(el((k * 397) % W, (k * 211) % 300 + 6, 2 + k % 3, 2 + k % 3, "#fff8d8", False)
                           for k in range(60))
        else:
            sky += el(180, 230, 120, 30, "#ffffff99", False) + el(700, 180, 160, 36, "#ffffff88", False)
        write(g, "sky", W, 320, sky, (0.5, 0.0))
        if loc == "Cosmos":
            # Space draws only its sky.
            write(g, "far", W, 400, ridge(W, 400, 180, [(2, 60, 0.3), (5, 30, 1.1), (9, 12, 2.0)], far, 20), (0.5, 0.0))
            write(g, "near", W, 300, ridge(W, 300, 170, [(3, 40, 0.7), (7, 18, 2.4)], near, 10), (0.5, 0.0))
        else:
            far_svg, near_svg = hills(loc, far, near)
            write(g, "far", HILLS_W, 400, far_svg, (0.5, 0.0))
            write(g, "near", HILLS_W, 300, near_svg, (0.5, 0.0))
        under = rect(0, 60, W, 68, ground_edge, line=False).replace("<rect ", '<rect opacity="0.35" ')
        write(g, "ground", W, 128, ridge(W, 128, 14, [(8, 6, 0.0), (16, 3, 1.0)], ground, 0) + under, (0.5, 1.0))

if __name__ == "__main__":
    penguin_parts()
    penguin_poses()
    bear_parts()
    bats()
    bat_icons()
    obstacles()
    money()
    gui()
    bigboard()
    effects()
    ground_tracks()
    backgrounds()
