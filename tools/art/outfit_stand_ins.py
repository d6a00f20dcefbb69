#!/usr/bin/env python3
"""Writes the stand-in images of the outfit pieces under data/sprites/outfit/ and of the face
portrait under data/sprites/outfit/face/; the folder holds nothing else.

A fighter is drawn as six parts (rig.py): two legs, two arms, the torso and the head, each an image
centred on the joint it turns about, so that the animation clips (fighter_clips.py) can move and
turn the parts of every piece alike. An outfit piece has one image for each part it covers (a shirt
covers the torso and both arms), named "<piece>-<part>". Every image is white with a grey rim:
the renderer tints it with the piece's palette colour, and the pieces stacked in their drawing
order make the fighter. The face portrait images are 64 x 64 pixels, all of one frame: the head
drawn twice its size, one image for each piece that shows in the portrait, and the eyes once for
each movement state (idle, energy, damage). Real art replaces a file by one of the same name and
frame.

Run it from anywhere; it prints the rest placement of each part (the interface rectangles of the
catalogue's fragments come from it).
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png  # noqa: E402
import rig  # noqa: E402

FACE = 64


# Shapes are tests of a point (x, y), in pixels about the part's joint, y upwards.
def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def mirror(shape):
    return lambda x, y: shape(-x, y)


def draw(shape, w, h):
    """White inside, a darker rim one pixel wide, clear outside; the joint at the centre."""

    def at(px, py):
        return shape(px + 0.5 - w / 2, h / 2 - py - 0.5)

    rows = []
    for py in range(h):
        row = []
        for px in range(w):
            if not at(px, py):
                row.append((0, 0, 0, 0))
                continue
            rim = any(not at(px + dx, py + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            v = int(255 * (0.62 if rim else 1.0))
            row.append((v, v, v, 255))
        rows.append(row)
    return rows


# The body, part by part.
leg = union(rect(-4.5, -35, 4.5, 1), rect(-4.5, -35, 7, -31))
arm = union(rect(-3.5, -26, 3.5, 1), disc(0, -26, 4))
torso = union(rect(-10.5, 0, 10.5, 33), rect(-4, 31, 4, 36))
head = disc(1, 10, 11)
ears = union(disc(-8, 20, 4), disc(8, 20, 4))

# Hair on the head: a cap open at the face, spikes, a taller crest, a tail at the back.
cap = minus(union(disc(0, 12, 13), rect(-13, -2, -4, 12)), rect(-2, -10, 15, 11))
spikes = union(cap, *(disc(-12 + 6 * i, 23 + 2 * (i % 2), 4) for i in range(5)))
crest = union(spikes, *(disc(-14 + 7 * i, 28, 4) for i in range(5)), rect(-16, 16, 12, 26))
ponytail = union(cap, rect(-15, -14, -8, 10))

PIECES = {
    # piece: {part: shape}
    "human-body-1": {"legBack": leg, "armBack": arm, "torso": torso, "head": head,
                     "legFront": leg, "armFront": arm},
    "human-hair-1": {"head": cap},
    "human-hair-1-stage1": {"head": crest},
    "human-hair-2": {"head": spikes},
    "human-hair-5": {"head": ponytail},
    "human-eye-1": {"head": rect(5, 6, 9, 12)},
    "human-eye-1-white": {"head": rect(4, 5, 11, 13)},
    "human-cloth-2": {"torso": rect(-11.5, 1, 11.5, 34), "armBack": rect(-4.5, -13, 4.5, 2),
                      "armFront": rect(-4.5, -13, 4.5, 2)},
    "human-cloth-2-trim": {"torso": union(rect(-11.5, 1, 11.5, 5), rect(-6, 31, 6, 34))},
    "human-cloth-3": {"torso": rect(-11.5, -8, 11.5, 34), "armBack": rect(-4.5, -20, 4.5, 2),
                      "armFront": rect(-4.5, -20, 4.5, 2)},
    "human-cloth-3-trim": {"torso": union(rect(-11.5, -8, 11.5, -4), rect(-11.5, 1, 11.5, 4),
                                          rect(-6, 31, 6, 34))},
    "human-pants-1": {"legBack": rect(-5.5, -26, 5.5, 1), "legFront": rect(-5.5, -26, 5.5, 1),
                      "torso": rect(-11, -2, 11, 6)},
    "human-pants-2": {"legBack": rect(-5.5, -30, 5.5, 1), "legFront": rect(-5.5, -30, 5.5, 1),
                      "torso": rect(-11, -2, 11, 6)},
    "human-boots-1": {"legBack": union(rect(-5.5, -36, 5.5, -25), rect(-5.5, -36, 9, -31)),
                      "legFront": union(rect(-5.5, -36, 5.5, -25), rect(-5.5, -36, 9, -31))},
    "human-boots-2": {"legBack": union(rect(-5.5, -36, 5.5, -25), rect(-5.5, -36, 9, -31),
                                       rect(-6.5, -25, 6.5, -21)),
                      "legFront": union(rect(-5.5, -36, 5.5, -25), rect(-5.5, -36, 9, -31),
                                        rect(-6.5, -25, 6.5, -21))},
    "human-cape-1": {"torso": union(rect(-17, 24, 2, 34), rect(-20, -20, 0, 24))},
    "human-cape-1-left": {"torso": mirror(union(rect(-17, 24, 2, 34), rect(-20, -20, 0, 24)))},
    "human-armband-1": {"armFront": rect(-4.5, -18, 4.5, -13)},
    "tigerman-body-1": {"legBack": leg, "armBack": arm, "torso": torso,
                        "head": union(head, ears), "legFront": leg, "armFront": arm},
    "tigerman-stripes-1": {"torso": union(*(rect(-10, 27 - 7 * i, 11, 29 - 7 * i)
                                            for i in range(4))),
                           "head": rect(-6, 14, 8, 16)},
    "tigerman-tail-1": {"torso": union(rect(-26, 1, -9, 6), rect(-28, 2, -23, 18),
                                       disc(-26, 18, 3))},
}

# The portrait: the head twice its size, its middle a little above the frame's.
HEAD_CENTRE = (1, 10)
FACE_CENTRE = (0, 4)


def face(shape):
    """A head part's shape in the portrait's frame: twice its size, the head's middle at
    FACE_CENTRE."""
    return lambda u, v: shape(HEAD_CENTRE[0] + (u - FACE_CENTRE[0]) / 2,
                              HEAD_CENTRE[1] + (v - FACE_CENTRE[1]) / 2)


shoulders = union(rect(-8, -32, 8, -14), rect(-30, -32, 30, -24), disc(-26, -26, 6),
                  disc(26, -26, 6))
eye_idle = rect(5, 6, 9, 12)
eye_energy = union(rect(4, 7, 10, 10), rect(3, 12, 11, 13.5))
eye_damage = union(*(disc(4 + t, 6 + t, 1) for t in range(7)),
                   *(disc(4 + t, 12 - t, 1) for t in range(7)))

FACES = {
    "human-body-1": union(face(head), shoulders),
    "human-hair-1": face(cap),
    "human-hair-1-stage1": face(crest),
    "human-hair-2": face(spikes),
    "human-hair-5": face(ponytail),
    "human-eye-1": face(eye_idle),
    "human-eye-1-energy": face(eye_energy),
    "human-eye-1-damage": face(eye_damage),
    "tigerman-body-1": union(face(union(head, ears)), shoulders),
    "tigerman-stripes-1": face(rect(-6, 14, 8, 16)),
    # Extra marks of the movement states: a flush of effort, a bruise.
    "fx-energy": union(face(rect(-7, 3, -3, 5)), face(rect(8, 3, 12, 5))),
    "fx-damage": face(union(rect(-8, 14, -2, 16), rect(-6, 12, -4, 18))),
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    outfit = os.path.join(root, "data", "sprites", "outfit")
    faces = os.path.join(outfit, "face")
    for folder in (outfit, faces):
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            if name.endswith(".png"):
                os.remove(os.path.join(folder, name))
    count = 0
    for piece, parts in PIECES.items():
        for part, shape in parts.items():
            w, h = rig.PART_SIZE[part]
            png.write(os.path.join(outfit, f"{piece}-{part}.png"), w, h, draw(shape, w, h))
            count += 1
    for name, shape in FACES.items():
        png.write(os.path.join(faces, name + ".png"), FACE, FACE, draw(shape, FACE, FACE))
        count += 1
    print("wrote", count, "images under", os.path.normpath(outfit), file=sys.stderr)
    for part in rig.PARTS:
        (x, y), w, h = rig.rest_joint(part), *rig.PART_SIZE[part]
        print(f"{part}: rest at ({x}, {y}) pixels, image {w} x {h}")


if __name__ == "__main__":
    main()
