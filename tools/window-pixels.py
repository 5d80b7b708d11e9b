#!/usr/bin/env python3
"""Reads a window capture (binary PPM, 8 or 16 bits, as `import ... ppm:FILE` writes it)
for tools/play-in-window.sh.

  window-pixels.py FILE at X Y            the pixel's "R G B"
  window-pixels.py FILE share X0 Y0 X1 Y1 R G B [TOL]
                                          the per-mille of the box's pixels
                                          within TOL (default 24) of the colour
  window-pixels.py FILE find X0 Y0 X1 Y1 R G B [TOL]
                                          "X Y", the middle of the box's pixels
                                          within TOL (default 24) of the colour
                                          (exit status 1 and nothing when none is)
  window-pixels.py FILE top X0 Y0 X1 Y1 R G B [TOL]
                                          "X Y", the middle of the topmost shape
                                          of the colour in the box (a list's
                                          first button; exit status 1 when none)
  window-pixels.py FILE differs OTHER X0 Y0 X1 Y1
                                          the per-mille of the box's pixels that
                                          differ (by more than 24) between the two
"""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) not in (255, 65535):
        raise SystemExit(f"{path}: not a binary PPM")
    width, height = int(fields[1]), int(fields[2])
    rgb = data[at + 1:]
    if int(fields[3]) == 65535:
        rgb = rgb[::2]  # the high bytes
    return width, height, rgb


def pixel(image, x, y):
    width, height, rgb = image
    x = min(max(x, 0), width - 1)
    y = min(max(y, 0), height - 1)
    i = (y * width + x) * 3
    return rgb[i], rgb[i + 1], rgb[i + 2]


def box(image, x0, y0, x1, y1, step=1):
    width, height, _ = image
    for y in range(max(y0, 0), min(y1, height), step):
        for x in range(max(x0, 0), min(x1, width), step):
            yield x, y


def main(argv):
    image = read_ppm(argv[1])
    what = argv[2]
    if what == "at":
        print(*pixel(image, int(argv[3]), int(argv[4])))
    elif what == "share":
        x0, y0, x1, y1, r, g, b = map(int, argv[3:10])
        tol = int(argv[10]) if len(argv) > 10 else 24
        total = near = 0
        # Every other pixel of each other row: the share is the same, at a quarter of the time.
        for x, y in box(image, x0, y0, x1, y1, 2):
            total += 1
            p = pixel(image, x, y)
            near += abs(p[0] - r) <= tol and abs(p[1] - g) <= tol and abs(p[2] - b) <= tol
        print(near * 1000 // max(total, 1))
    elif what == "find":
        x0, y0, x1, y1, r, g, b = map(int, argv[3:10])
        tol = int(argv[10]) if len(argv) > 10 else 24
        xs, ys = [], []
        for x, y in box(image, x0, y0, x1, y1):
            p = pixel(image, x, y)
            if abs(p[0] - r) <= tol and abs(p[1] - g) <= tol and abs(p[2] - b) <= tol:
                xs.append(x)
                ys.append(y)
        if not xs:
            raise SystemExit(1)
        # The median, so a stray pixel of the colour elsewhere does not pull it off the shape.
        xs.sort()
        ys.sort()
        print(xs[len(xs) // 2], ys[len(ys) // 2])
    elif what == "top":
        x0, y0, x1, y1, r, g, b = map(int, argv[3:10])
        tol = int(argv[10]) if len(argv) > 10 else 24
        found = [(x, y) for x, y in box(image, x0, y0, x1, y1)
                 if all(abs(c - want) <= tol for c, want in zip(pixel(image, x, y), (r, g, b)))]
        if not found:
            raise SystemExit(1)
        # The rows from the first one of the colour down to the first row without it.
        rows = sorted({y for _, y in found})
        last = rows[0]
        for y in rows[1:]:
            if y > last + 1:
                break
            last = y
        xs = sorted(x for x, y in found if y <= last)
        print(xs[len(xs) // 2], (rows[0] + last) // 2)
    elif what == "differs":
        other = read_ppm(argv[3])
        x0, y0, x1, y1 = map(int, argv[4:8])
        total = changed = 0
        for x, y in box(image, x0, y0, x1, y1, 2):
            total += 1
            p, q = pixel(image, x, y), pixel(other, x, y)
            changed += max(abs(p[i] - q[i]) for i in range(3)) > 24
        print(changed * 1000 // max(total, 1))
    else:
        raise SystemExit(f"unknown question {what}")


if __name__ == "__main__":
    main(sys.argv)
