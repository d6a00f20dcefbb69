#!/usr/bin/env python3
"""Writes data/animations.json, the stand-in fighter's animation clips, from the poses of rig.py.

Each clip is a list of keys; a key places every part of the rig (its joint, in world units from
the fighter's feet) and turns it (degrees, counter-clockwise). The controllers of data/render.json
name the clips their states play and the part each child of a piece follows. Edit the poses and
clips in rig.py and run this again; real animation replaces the file by one of the same form.
"""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402


def number(v):
    v = round(v, 4)
    return 0 if v == 0 else (int(v) if v == int(v) else v)


def key(time, pose):
    placed = rig.solve(rig.pose(pose))
    parts = {}
    for part in rig.PARTS:
        (x, y), turn = placed[part]
        entry = {"offset": {"x": number(x / rig.PIXELS_PER_UNIT),
                            "y": number(y / rig.PIXELS_PER_UNIT)}}
        if number(turn) != 0:
            entry["rotation"] = number(turn)
        parts[part] = entry
    return {"time": time, "parts": parts}


def main():
    clips = {name: {"frames": [key(t, p) for t, p in keys]} for name, keys in rig.CLIPS.items()}
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = os.path.join(root, "data", "animations.json")
    with open(out, "w") as f:
        f.write("{\n  \"clips\": {\n")
        names = sorted(clips)
        for i, name in enumerate(names):
            f.write(f"    {json.dumps(name)}: {{\"frames\": [\n")
            frames = clips[name]["frames"]
            for j, frame in enumerate(frames):
                f.write("      " + json.dumps(frame, separators=(", ", ": ")))
                f.write(",\n" if j + 1 < len(frames) else "\n")
            f.write("    ]}" + (",\n" if i + 1 < len(names) else "\n"))
        f.write("  }\n}\n")
    print("wrote", len(clips), "clips to", os.path.normpath(out), file=sys.stderr)


if __name__ == "__main__":
    main()
