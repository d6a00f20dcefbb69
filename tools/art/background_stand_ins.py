#!/usr/bin/env python3
"""Writes the stand-in images of the maps' parallax backgrounds under data/sprites/backgrounds/.

Each layer repeats side by side, so every image wraps without a seam: its shapes are built from
waves whose periods divide the image's width. 100 pixels a world unit, as the window draws
sprites. The far sky is opaque; the hills and the trees in front of it are clear above their
outline. Real art replaces a file by one of the same name and width.

    tools/art/background_stand_ins.py [DATA_DIR]
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png as png_file  # noqa: E402


def png(path, width, height, pixel):
    # Rows from the top; the shapes are drawn with y up from the bottom.
    png_file.write(path, width, height,
                   ((pixel(x, height - 1 - y) for x in range(width)) for y in range(height)))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def wave(x, width, terms):
    """A height that wraps with the image: sum of (amplitude, cycles across, phase)."""
    return sum(a * math.sin(2 * math.pi * (n * x / width) + p) for a, n, p in terms)


def sky(width, height):
    top, horizon = (92, 142, 204, 255), (196, 222, 238, 255)
    cloud = (248, 250, 252, 255)

    def pixel(x, y):
        colour = mix(horizon, top, y / height)
        # Two bands of soft clouds drifting round the image.
        for band, cycles, phase in ((0.72, 3, 0.4), (0.52, 2, 2.1)):
            centre = band * height + wave(x, width, [(height * 0.04, cycles, phase)])
            puff = 0.5 + 0.5 * math.sin(2 * math.pi * cycles * 2 * x / width + phase)
            d = abs(y - centre) / (height * 0.05 * (0.4 + puff))
            if d < 1:
                colour = mix(colour, cloud, (1 - d) * 0.8)
        return bytes(colour)
    return pixel


def hills(width, height):
    near, far = (86, 128, 96, 255), (128, 164, 136, 255)

    def pixel(x, y):
        ridge = height * 0.62 + wave(x, width, [(height * 0.16, 1, 0.3), (height * 0.09, 3, 1.7),
                                                (height * 0.04, 7, 0.9)])
        if y > ridge:
            return bytes((0, 0, 0, 0))
        return bytes(mix(near, far, y / max(ridge, 1)))
    return pixel


def trees(width, height):
    leaf, trunk = (44, 84, 56, 255), (70, 52, 40, 255)
    count = 9

    def pixel(x, y):
        spacing = width / count
        i = int(x // spacing)
        local = x - (i + 0.5) * spacing
        tall = height * (0.7 + 0.25 * math.sin(i * 2.3))
        base = height * 0.18
        # A band of ground and, on it, one pointed tree a slot.
        if y < base:
            return bytes(leaf)
        if abs(local) < spacing * 0.05 and y < base + height * 0.12:
            return bytes(trunk)
        half = spacing * 0.32 * (1 - (y - base) / (tall - base)) if y < tall else -1
        if abs(local) <= half:
            return bytes(leaf)
        return bytes((0, 0, 0, 0))
    return pixel


LAYERS = {
    "sky": (1600, 1000, sky),
    "hills": (1600, 400, hills),
    "trees": (1200, 300, trees),
}


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..",
                                                             "..", "data")
    folder = os.path.join(data, "sprites", "backgrounds")
    os.makedirs(folder, exist_ok=True)
    for name, (width, height, shape) in LAYERS.items():
        png(os.path.join(folder, name + ".png"), width, height, shape(width, height))


if __name__ == "__main__":
    main()
