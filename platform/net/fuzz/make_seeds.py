#!/usr/bin/env python3
"""Writes one valid message of every kind (docs/protocol.md) as seed inputs for the fuzzer."""
import os
import struct
import sys


def s(text):
    b = text.encode("utf-8")
    return struct.pack("<H", len(b)) + b


def name(text):
    b = text.encode("ascii")
    return struct.pack("<B", len(b)) + b


def values(*items):
    return struct.pack("<B", len(items)) + b"".join(items)


def v_str(t): return b"\x01" + s(t)
def v_int(i): return b"\x02" + struct.pack("<i", i)
def v_bool(b): return b"\x03" + bytes([1 if b else 0])
def v_float(f): return b"\x04" + struct.pack("<f", f)
def v_vec2(x, y): return b"\x05" + struct.pack("<ff", x, y)
def v_vec3(x, y, z): return b"\x06" + struct.pack("<fff", x, y, z)
def v_ints(*xs): return b"\x82" + struct.pack("<H", len(xs)) + b"".join(struct.pack("<i", x) for x in xs)
def v_strs(*xs): return b"\x81" + struct.pack("<H", len(xs)) + b"".join(s(x) for x in xs)
def v_bools(*xs): return b"\x83" + struct.pack("<H", len(xs)) + bytes(1 if x else 0 for x in xs)
def v_v3s(*xs): return b"\x86" + struct.pack("<H", len(xs)) + b"".join(struct.pack("<fff", *x) for x in xs)


seeds = {
    "hello": b"\x01" + struct.pack("<HI", 2, 0) + s("") + values(
        v_str("1"), v_str("Nick"), v_int(120), v_str(""), v_int(0), v_str("Bearer x"), v_str("Guild")),
    "welcome": b"\x02" + struct.pack("<HIdi", 2, 0, 1000.25, 7),
    "welcome_other_version": b"\x02" + struct.pack("<HId", 1, 0, 1000.25),
    "refuse": b"\x03" + struct.pack("<H", 71) + s("full"),
    "call": b"\x10" + struct.pack("<I", 1) + name("Vesk_ConnectedToRoom") + struct.pack("<d", 12.5) + values(
        v_str('{"N":"room","ID":7}'), v_bool(False), v_bool(True), v_vec2(1.5, -2.0)),
    "call_arrays": b"\x10" + struct.pack("<I", 1000) + name("Arrays") + struct.pack("<d", 0) + values(
        v_ints(3, 7), v_strs("a", "é"), v_bools(True, False), v_v3s((1, 2, 3)), v_float(0.2), v_vec3(1, 2, 3)),
    "create": b"\x11" + struct.pack("<IB", 1000, 0) + name("Room") + struct.pack("<d", 3.0) +
              struct.pack("<fff", 0, 0, 0) + values(v_int(7)),
    "destroy": b"\x12" + struct.pack("<Id", 1000, 4.0),
    "state": b"\x13" + struct.pack("<Id", 1001, 5.0) + values(v_vec3(1, 2, 0), v_vec3(0.5, 0, 0)),
    "time_request": b"\x20" + struct.pack("<d", 77.0),
    "time_reply": b"\x21" + struct.pack("<dd", 77.0, 1077.5),
}

out = sys.argv[1] if len(sys.argv) > 1 else "corpus"
os.makedirs(out, exist_ok=True)
for key, data in seeds.items():
    with open(os.path.join(out, key), "wb") as f:
        f.write(data)
print(f"{len(seeds)} seeds in {out}")
