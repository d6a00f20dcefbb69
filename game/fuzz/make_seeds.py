#!/usr/bin/env python3
"""Writes the sample data files as seed inputs for the data loaders' fuzzer: one input per file,
its selector byte (the file's place in DataLoadersFuzzer.cpp's list) followed by its text."""
import os
import sys

FILES = ["assets.json", "orvane.json", "static_components.json", "game_database.json",
         "characters.json", "privilege_tags.json", "character_attributes.json",
         "technique_settings.json", "elo_database.json", "others.json", "i18n/English.json",
         "render.json", "physics.json", "races.json", "fighter_movement.json",
         "maps/training-grounds.json"]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "corpus"
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
    os.makedirs(out, exist_ok=True)
    for i, name in enumerate(FILES):
        with open(os.path.join(data, name), "rb") as f:
            text = f.read()
        with open(os.path.join(out, "seed-" + name.replace("/", "-")), "wb") as f:
            f.write(bytes([i]) + text)


if __name__ == "__main__":
    main()
