#!/usr/bin/env python3
"""Writes the stand-in images of the techniques' art under data/sprites/.

Shots, beams, cast effects and the helper figure, at 100 pixels a world unit and centred on their
objects, as the window draws sprites. The pieces a technique's colours tint are white with a grey
rim (a core drawn over a fainter glow), so that the palette colour shows through; the explosions
of the arena's effect pool carry their own fire colours. Each kind has a shape of its own: a ball
and its glow, a small pellet, a standing pillar, a beam's flared origin and its pointed head, a
ringed orb, a rayed burst, a four-pointed cast spark, ragged explosions and a small figure. Real
art replaces a file by one of the same name.
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png as png_file  # noqa: E402


def png(path, width, height, pixel):
    # Each pixel by its centre, from the image's middle, y up.
    png_file.write(path, width, height,
                   ((pixel(x + 0.5 - width / 2, height / 2 - (y + 0.5)) for x in range(width))
                    for y in range(height)))


CLEAR = (0, 0, 0, 0)


def tinted(inside, rim=None, alpha=255):
    """White inside a shape (x, y -> bool), grey along its edge; `rim` says what counts as edge."""

    def pixel(x, y):
        if not inside(x, y):
            return CLEAR
        edge = rim(x, y) if rim else any(not inside(x + dx, y + dy)
                                         for dx, dy in ((1.5, 0), (-1.5, 0), (0, 1.5), (0, -1.5)))
        v = 158 if edge else 255
        return (v, v, v, alpha)

    return pixel


def glow(radius, inner=0.0, alpha=150, stretch=1.0):
    """A soft white ring fading outwards from `inner` to `radius` (`stretch` times taller)."""

    def pixel(x, y):
        d = math.hypot(x, y / stretch)
        if d > radius or d < inner:
            return CLEAR
        a = int(alpha * (1 - (d - inner) / max(1e-6, radius - inner)) ** 0.8)
        return (255, 255, 255, a)

    return pixel


def disc(r):
    return lambda x, y: math.hypot(x, y) <= r


def star(points, outer, inner, turn=0.0):
    """A star of `points` tips between radii `inner` and `outer`."""

    def inside(x, y):
        d = math.hypot(x, y)
        if d > outer:
            return False
        a = (math.atan2(y, x) - turn) % (2 * math.pi / points) / (2 * math.pi / points)
        edge = inner + (outer - inner) * (1 - abs(2 * a - 1))
        return d <= edge

    return inside


def fire(inside, hot, cool):
    """An explosion in its own colours: hot at the middle, cooler at the edge."""

    def pixel(x, y):
        if not inside(x, y):
            return CLEAR
        t = min(1.0, math.hypot(x, y) / 55)
        c = tuple(int(h + (k - h) * t) for h, k in zip(hot, cool))
        return c + (235,)

    return pixel


def figure():
    """A small standing figure, its feet at the frame's middle, facing right."""
    head = lambda x, y: math.hypot(x - 2, y - 56) <= 9
    body = lambda x, y: abs(x) <= 9 and 22 <= y <= 46
    legs = lambda x, y: (-8 <= x <= -2 or 2 <= x <= 8) and 0 <= y <= 23
    arm = lambda x, y: 8 <= x <= 16 and 28 <= y <= 44 - (x - 8)
    scarf = lambda x, y: -14 <= x <= 10 and 44 <= y <= 48
    shape = lambda x, y: head(x, y) or body(x, y) or legs(x, y) or arm(x, y) or scarf(x, y)

    def pixel(x, y):
        if not shape(x, y):
            return CLEAR
        edge = any(not shape(x + dx, y + dy) for dx, dy in ((1.5, 0), (-1.5, 0), (0, 1.5), (0, -1.5)))
        if edge:
            return (40, 40, 60, 255)
        if head(x, y):
            return (236, 204, 170, 255)
        if scarf(x, y):
            return (230, 120, 40, 255)
        return (90, 120, 200, 255)

    return pixel


# name: (width, height, pixel)
IMAGES = {
    # The ball: a core of the collider's size and its glow.
    "techniques/ki-ball-core": (50, 50, tinted(disc(23))),
    "techniques/ki-ball-glow": (80, 80, glow(38, 14)),
    # The pellet of the triple shot.
    "techniques/pellet-core": (28, 28, tinted(disc(12))),
    # The wave's standing pillar.
    "techniques/ki-pillar-core": (
        60, 100, tinted(lambda x, y: abs(x) <= 26 - abs(y) * 0.12 and abs(y) <= 48)),
    "techniques/ki-pillar-glow": (90, 130, glow(44, 20, 110, 1.45)),
    # The beam: a flared origin at the hand and a pointed head.
    "techniques/beam-origin-core": (
        50, 60, tinted(lambda x, y: x <= 20 and abs(y) <= 10 + max(0, -x) * 0.9)),
    "techniques/beam-origin-glow": (70, 80, glow(34, 8)),
    "techniques/beam-head-core": (
        60, 44, tinted(lambda x, y: -28 <= x <= 28 and abs(y) <= 18 * (1 - max(0, x) / 28))),
    "techniques/beam-head-glow": (80, 60, glow(30, 6)),
    # The beam's burst: a rayed sun.
    "techniques/sun-burst-core": (72, 72, tinted(star(8, 34, 20))),
    "techniques/sun-burst-glow": (100, 100, glow(48, 18)),
    # The charged orb: a big ball with a ring around it.
    "techniques/charged-orb-core": (
        64, 64, tinted(lambda x, y: math.hypot(x, y) <= 20 or 26 <= math.hypot(x, y) <= 30)),
    "techniques/charged-orb-glow": (96, 96, glow(46, 18)),
    # The cast effect: a four-pointed spark.
    "effects/cast-spark": (60, 60, tinted(star(4, 28, 7, math.pi / 4))),
    # The arena's explosions, in fire colours.
    "effects/explosion-small": (80, 80, fire(star(9, 38, 24), (255, 250, 210), (240, 110, 20))),
    "effects/explosion-large": (120, 120, fire(star(12, 58, 36), (255, 250, 220), (220, 60, 20))),
    # What every fighter wears: the floor under a charge, and a spark a level of upgrade (one, two
    # and three flames), tinted like the outfit.
    "effects/floor-charge": (
        90, 24, tinted(lambda x, y: (x / 44) ** 2 + (y / 10) ** 2 <= 1, alpha=200)),
    "effects/spark-1": (40, 40, tinted(star(4, 18, 5))),
    "effects/spark-2": (56, 56, tinted(star(6, 26, 8))),
    "effects/spark-3": (72, 72, tinted(star(8, 34, 10, math.pi / 8))),
    # The helper figure that stands beside a casting fighter.
    "helpers/figure": (40, 150, figure()),
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    for name, (width, height, pixel) in IMAGES.items():
        path = os.path.join(root, "data", "sprites", name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        png(path, width, height, pixel)
    print("wrote", len(IMAGES), "images under", os.path.normpath(os.path.join(root, "data",
                                                                             "sprites")),
          file=sys.stderr)


if __name__ == "__main__":
    main()
