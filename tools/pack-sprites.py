#!/usr/bin/python3
"""Packs rasterised pictures into one sprite sheet and its collection file.

Needs: python3-pil (Debian), run with /usr/bin/python3.

  pack-sprites.py NAME OUT_DIR [--transient] PNG:SVG ...

Each PNG is a picture rendered from the SVG beside it; the SVG's root may
carry data-anchor="x y" (pivot as a fraction of the picture, from its
lower-left) and data-border="left right top bottom" (slice borders in px).
Transparent edges are trimmed, pictures are placed on shelves 2 px apart
and the sheet is the smallest power of two (up to 2048) that holds them.
Writes OUT_DIR/NAME.png and OUT_DIR/NAME.json.
"""
import json
import os
import re
import sys

from PIL import Image

PADDING = 2
MAX_SIDE = 2048


def svg_attr(svg_text, name):
    root = re.search(r"<svg\b[^>]*>", svg_text, re.S)
    if not root:
        return None
    m = re.search(r'\b%s="([^"]*)"' % re.escape(name), root.group(0))
    return [float(v) for v in m.group(1).split()] if m else None


def shelf_pack(items, width):
    """Places (w, h) boxes, tallest first; returns positions and the height used."""
    x = y = shelf_h = 0
    places = {}
    for key, w, h in items:
        if w > width:
            return None, None
        if x > 0 and x + w > width:
            y += shelf_h + PADDING
            x = shelf_h = 0
        places[key] = (x, y)
        x += w + PADDING
        shelf_h = max(shelf_h, h)
    return places, y + shelf_h


def main(argv):
    transient = "--transient" in argv
    args = [a for a in argv if a != "--transient"]
    name, out_dir, pairs = args[0], args[1], args[2:]
    sprites = []
    for pair in pairs:
        png, svg = pair.split(":", 1)
        with open(svg, encoding="utf-8") as f:
            svg_text = f.read()
        img = Image.open(png).convert("RGBA")
        full_w, full_h = img.size
        box = img.getchannel("A").getbbox() or (0, 0, 1, 1)
        trimmed = img.crop(box)
        sprites.append({
            "name": os.path.splitext(os.path.basename(svg))[0],
            "img": trimmed,
            "full": (full_w, full_h),
            "box": box,
            "anchor": svg_attr(svg_text, "data-anchor"),
            "border": svg_attr(svg_text, "data-border"),
        })
    names = [s["name"] for s in sprites]
    if len(set(names)) != len(names):
        sys.exit("pack-sprites: duplicate sprite names in " + name)

    items = sorted(((i, s["img"].width, s["img"].height) for i, s in enumerate(sprites)),
                   key=lambda t: (-t[2], -t[1]))
    best = None
    sides = [2 ** k for k in range(6, 12)]
    for w in sides:
        places, used_h = shelf_pack(items, w)
        if places is None:
            continue
        h = next((s for s in sides if s >= used_h), None)
        if h is None:
            continue
        if best is None or w * h < best[0] * best[1] or (w * h == best[0] * best[1] and abs(w - h) < abs(best[0] - best[1])):
            best = (w, h, places)
    if best is None:
        sys.exit("pack-sprites: %s does not fit in %d x %d" % (name, MAX_SIDE, MAX_SIDE))
    sheet_w, sheet_h, places = best

    sheet = Image.new("RGBA", (sheet_w, sheet_h), (0, 0, 0, 0))
    entries = []
    for i, s in enumerate(sprites):
        x, y = places[i]
        w, h = s["img"].size
        sheet.paste(s["img"], (x, y))
        full_w, full_h = s["full"]
        left, top, right, bottom = s["box"]
        e = {"name": s["name"], "size": [w, h]}
        if (w, h) != (full_w, full_h):
            e["untrimmedSize"] = [full_w, full_h]
            e["trimOffset"] = [left, full_h - bottom]
        if s["anchor"]:
            e["anchor"] = s["anchor"]
        if s["border"]:
            e["border"] = [int(v) for v in s["border"]]
        e["uv"] = [round(x / sheet_w, 6), round((sheet_h - y - h) / sheet_h, 6),
                   round(w / sheet_w, 6), round(h / sheet_h, 6)]
        entries.append(e)

    sheet.save(os.path.join(out_dir, name + ".png"), optimize=True)
    lines = ['{',
             '  "texture": {"name": "%s.png", "size": [%d, %d]},' % (name, sheet_w, sheet_h),
             '  "transient": %s,' % ("true" if transient else "false"),
             '  "sprites": [']
    lines += ["    " + json.dumps(e) + ("," if i + 1 < len(entries) else "") for i, e in enumerate(entries)]
    lines += ["  ]", "}"]
    with open(os.path.join(out_dir, name + ".json"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
