#!/usr/bin/env python3
"""Writes the stand-in images of the outfit pieces under data/sprites/outfit/.

Every piece is a full figure frame (64 x 200 pixels, 100 pixels a world unit, the fighter facing
right in the upper half, so that its feet are at the frame's middle: sprites are drawn centred on
their object, and a fighter's origin is at its feet) holding only that piece, in white with a
grey outline:
the renderer tints it with the piece's palette colour, and the pieces stacked in their drawing
order make the fighter. Real art replaces a file by one of the same name and frame.
"""
import os
import struct
import sys
import zlib

W, H = 64, 200


def png(path, pixels):
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def disc(cx, cy, r):
    return lambda x, y: (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def mirror(shape):
    return lambda x, y: shape(W - 1 - x, y)


def draw(shape, shade=1.0):
    """White inside, a darker rim one pixel wide, clear outside."""
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            if not shape(x, y):
                row.append((0, 0, 0, 0))
                continue
            rim = any(not shape(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            v = int(255 * shade * (0.62 if rim else 1.0))
            row.append((v, v, v, 255))
        rows.append(row)
    return rows


head = disc(33, 20, 11)
torso = rect(22, 31, 43, 64)
arm_back = rect(16, 33, 23, 60)
arm_front = rect(42, 33, 49, 60)
legs = union(rect(23, 63, 32, 94), rect(33, 63, 42, 94))
body = union(head, rect(29, 29, 37, 33), torso, arm_back, arm_front, legs)
hair_cap = minus(union(disc(32, 18, 13), rect(19, 18, 28, 32)), rect(30, 19, 47, 40))
spikes = union(hair_cap, *(disc(20 + 6 * i, 7 - (i % 2) * 2, 4) for i in range(5)))
tall_spikes = union(spikes, *(disc(18 + 7 * i, 2, 4) for i in range(5)), rect(16, 4, 44, 14))
cloth = union(rect(21, 31, 44, 62), rect(15, 31, 22, 46), rect(43, 31, 50, 46))
cloth_trim = union(rect(21, 58, 44, 62), rect(27, 31, 39, 34))
pants = union(rect(22, 60, 43, 72), rect(22, 72, 32, 90), rect(33, 72, 43, 90))
boots = union(rect(21, 88, 33, 99), rect(33, 88, 46, 99))
eye = rect(37, 17, 41, 23)
eye_white = rect(36, 16, 43, 24)
cape = union(rect(15, 31, 34, 40), rect(12, 40, 32, 84))
armband = rect(42, 47, 49, 51)
ears = union(disc(24, 10, 4), disc(40, 10, 4))
tiger_body = union(body, ears)
stripes = union(*(rect(22, 35 + 7 * i, 43, 37 + 7 * i) for i in range(4)), rect(26, 14, 40, 16))
tail = union(rect(6, 58, 23, 63), rect(4, 46, 9, 62), disc(6, 46, 3))

PIECES = {
    "human-body-1": body,
    "human-hair-1": hair_cap,
    "human-hair-1-stage1": tall_spikes,
    "human-hair-2": spikes,
    "human-hair-5": union(hair_cap, rect(17, 20, 24, 44)),
    "human-eye-1": eye,
    "human-eye-1-white": eye_white,
    "human-cloth-2": cloth,
    "human-cloth-2-trim": cloth_trim,
    "human-cloth-3": union(cloth, rect(21, 62, 44, 70)),
    "human-cloth-3-trim": union(cloth_trim, rect(21, 66, 44, 70)),
    "human-pants-1": pants,
    "human-pants-2": union(pants, rect(22, 86, 43, 90)),
    "human-boots-1": boots,
    "human-boots-2": union(boots, rect(21, 84, 46, 88)),
    "human-cape-1": cape,
    "human-cape-1-left": mirror(cape),
    "human-armband-1": armband,
    "tigerman-body-1": tiger_body,
    "tigerman-stripes-1": stripes,
    "tigerman-tail-1": tail,
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = os.path.join(root, "data", "sprites", "outfit")
    os.makedirs(out, exist_ok=True)
    for name, shape in PIECES.items():
        png(os.path.join(out, name + ".png"), draw(shape))
    print("wrote", len(PIECES), "images to", os.path.normpath(out), file=sys.stderr)


if __name__ == "__main__":
    main()
