#!/usr/bin/env python3
"""Writes the sample data files as seed inputs for the data loaders' fuzzer: one input per file,
its selector byte (the file's place in DataLoadersFuzzer.cpp's list) followed by its text. The
list is read from the fuzzer's source, so the two cannot disagree."""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def files():
    with open(os.path.join(HERE, "DataLoadersFuzzer.cpp"), encoding="utf-8") as f:
        source = f.read()
    listed = re.search(r"kFiles\[\] = \{(.*?)\};", source, re.S)
    if not listed:
        sys.exit("make_seeds.py: no kFiles list in DataLoadersFuzzer.cpp")
    return re.findall(r'"([^"]+)"', listed.group(1))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "corpus"
    data = os.path.join(HERE, "..", "..", "data")
    os.makedirs(out, exist_ok=True)
    for i, name in enumerate(files()):
        with open(os.path.join(data, name), "rb") as f:
            text = f.read()
        with open(os.path.join(out, "seed-" + name.replace("/", "-")), "wb") as f:
            f.write(bytes([i]) + text)


if __name__ == "__main__":
    main()
