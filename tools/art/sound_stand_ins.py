#!/usr/bin/env python3
"""Writes the stand-in sounds under data/sounds/: one WAV file (mono, 16-bit, 16000 Hz) for every
audio clip of data/assets.json, synthesised from tones and noise. A clip "fx/hit" is the file
data/sounds/fx/hit.wav; real sounds replace a file by one of the same name (an .ogg of the same
name is taken before the .wav).

The music and ambience clips loop without a seam: every tone ends on a whole cycle inside its
note and the noise fades in and out at the ends. Noise is seeded by the clip's name, so the same
data gives the same files.

    tools/art/sound_stand_ins.py [DATA_DIR]
"""
import json
import math
import os
import random
import struct
import sys
import zlib

RATE = 16000


def wav(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    header = (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
              struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" +
              struct.pack("<I", len(data)))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + data)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(into, sound, at=0.0, gain=1.0):
    start = int(at * RATE)
    for i, s in enumerate(sound):
        if start + i < len(into):
            into[start + i] += s * gain
    return into


def envelope(n, attack, release):
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    return [min(1.0, i / a, (n - i) / r) for i in range(n)]


def tone(freq, seconds, shape="sine", attack=0.005, release=0.05, sweep_to=None, vibrato=0.0):
    n = int(seconds * RATE)
    env = envelope(n, attack, release)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** t
        if vibrato:
            f *= 1 + 0.03 * math.sin(2 * math.pi * vibrato * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "square":
            v = 0.6 if p < 0.5 else -0.6
        elif shape == "saw":
            v = (2 * p - 1) * 0.7
        else:  # triangle
            v = 4 * abs(p - 0.5) - 1
        out.append(v * env[i])
    return out


def noise(seconds, rng, colour=0.0, attack=0.002, release=0.1):
    """White noise smoothed by a one-pole filter: colour 0 is white, towards 1 darker."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release)
    out, last = [], 0.0
    for i in range(n):
        last = last * colour + rng.uniform(-1, 1) * (1 - colour)
        out.append(last * env[i] / max(0.25, 1 - colour))
    return out


def decay(sound, seconds):
    k = math.log(1000) / (seconds * RATE)
    return [s * math.exp(-k * i) for i, s in enumerate(sound)]


def normalise(sound, peak=0.8):
    top = max((abs(s) for s in sound), default=0) or 1
    return [s * peak / top for s in sound]


NOTES = {n: 440 * 2 ** ((i - 9) / 12) for i, n in enumerate(
    ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def note(name, octave=4):
    return NOTES[name] * 2 ** (octave - 4)


def loop_music(chords, beat, lead_shape, bass_shape, rng, drums):
    """Four bars of four beats; a chord a bar, arpeggiated, over its root in the bass."""
    length = 16 * beat
    out = silence(length)
    for bar, chord in enumerate(chords):
        root = chord[0]
        mix(out, tone(note(root[0], root[1] - 2), 4 * beat, bass_shape, 0.02, 0.1), bar * 4 * beat,
            0.35)
        for step in range(8):
            name, octave = chord[step % len(chord)]
            mix(out, tone(note(name, octave), beat / 2, lead_shape, 0.01, 0.08),
                bar * 4 * beat + step * beat / 2, 0.25)
        if drums:
            for b in range(4):
                kick = decay(tone(90, 0.15, "sine", 0.001, 0.02, sweep_to=40), 0.15)
                mix(out, kick, bar * 4 * beat + b * beat, 0.5)
                if b % 2 == 1:
                    mix(out, decay(noise(0.12, rng), 0.12), bar * 4 * beat + b * beat, 0.25)
    return normalise(out, 0.7)


def wind(seconds, rng):
    base = noise(seconds, rng, colour=0.97, attack=0.3, release=0.3)
    n = len(base)
    gust = [0.6 + 0.4 * math.sin(2 * math.pi * 2 * i / n) for i in range(n)]
    return normalise([b * g for b, g in zip(base, gust)], 0.5)


def hum(seconds):
    """A seamless aura loop: whole cycles of 110 Hz and its fifth, pulsing twice a second."""
    n = int(seconds * RATE)
    return [0.35 * (math.sin(2 * math.pi * 110 * i / RATE) + 0.5 * math.sin(2 * math.pi * 165 * i / RATE)) *
            (0.75 + 0.25 * math.sin(2 * math.pi * 2 * i / RATE)) for i in range(n)]


def beeps(freqs, each=0.12, gap=0.05, shape="square"):
    out = silence(len(freqs) * (each + gap))
    for k, f in enumerate(freqs):
        mix(out, tone(f, each, shape, 0.005, 0.03), k * (each + gap), 0.6)
    return out


def synthesise(name):
    rng = random.Random(zlib.crc32(name.encode()))
    kind, _, base = name.partition("/")
    if name == "music/menu":
        chords = [[("C", 5), ("E", 5), ("G", 5)], [("A", 4), ("C", 5), ("E", 5)],
                  [("F", 4), ("A", 4), ("C", 5)], [("G", 4), ("B", 4), ("D", 5)]]
        return loop_music(chords, 0.4, "triangle", "sine", rng, drums=False)
    if name == "music/arena":
        chords = [[("A", 4), ("C", 5), ("E", 5)], [("F", 4), ("A", 4), ("C", 5)],
                  [("D", 4), ("F", 4), ("A", 4)], [("E", 4), ("G#", 4), ("B", 4)]]
        return loop_music(chords, 0.3, "square", "saw", rng, drums=True)
    if kind == "music":
        chords = [[("D", 5), ("F#", 5), ("A", 5)], [("B", 4), ("D", 5), ("F#", 5)],
                  [("G", 4), ("B", 4), ("D", 5)], [("A", 4), ("C#", 5), ("E", 5)]]
        return loop_music(chords, 0.35, "triangle", "square", rng, drums=True)
    if kind == "ambience":
        return wind(3.0, rng)
    if name == "fx/charge":
        return hum(1.0)
    if kind == "voice":
        count = {"round-1": 1, "round-2": 2, "final-round": 3}.get(base, 4)
        return beeps([660] * count + [880], 0.1, 0.06)
    if name == "fx/button":
        return decay(tone(1800, 0.04, "sine", 0.001, 0.01), 0.04)
    if name in ("fx/hit", "fx/melee-miss", "fx/combo-step") or base.startswith("punch"):
        thump = decay(tone(160 + 40 * rng.random(), 0.15, "sine", 0.001, 0.03, sweep_to=60), 0.15)
        crack = decay(noise(0.08, rng, 0.3), 0.08)
        return normalise(mix(thump, crack, 0, 0.0 if name == "fx/melee-miss" else 0.6), 0.8)
    if name == "fx/landing":
        return normalise(decay(mix(tone(80, 0.12, "sine", 0.001, 0.03, sweep_to=45),
                                   noise(0.1, rng, 0.8), 0, 0.5), 0.12), 0.7)
    if name in ("fx/jump", "fx/jump-second"):
        start = 300 if name == "fx/jump" else 450
        return normalise(tone(start, 0.15, "triangle", 0.005, 0.05, sweep_to=start * 2.5), 0.6)
    if name == "fx/death":
        return normalise(tone(500, 0.7, "saw", 0.005, 0.2, sweep_to=70, vibrato=6), 0.7)
    if name in ("fx/dash", "fx/teleport-start", "fx/teleport-end", "fx/pipe-jump"):
        whoosh = noise(0.25, rng, 0.6, 0.05, 0.15)
        rise = tone(200, 0.25, "sine", 0.02, 0.1, sweep_to=900 if "end" not in base else 150)
        return normalise(mix(whoosh, rise, 0, 0.4), 0.6)
    if base.startswith("explosion"):
        seconds = 0.8 if "large" in base else 0.4
        boom = decay(noise(seconds, rng, 0.85), seconds)
        return normalise(mix(boom, decay(tone(70, seconds, "sine", 0.001, 0.1, sweep_to=35), seconds),
                             0, 0.8), 0.8)
    if name in ("fx/ki-ball", "fx/pellet", "fx/ki-pillar", "fx/beam", "fx/charged-orb"):
        pitch = {"ki-ball": 700, "pellet": 1200, "ki-pillar": 400, "beam": 300,
                 "charged-orb": 550}[base]
        seconds = 0.5 if base in ("beam", "ki-pillar") else 0.25
        zap = tone(pitch, seconds, "saw", 0.005, 0.08, sweep_to=pitch * 0.5, vibrato=18)
        return normalise(mix(zap, noise(seconds, rng, 0.2, 0.002, seconds / 2), 0, 0.2), 0.6)
    if name == "fx/transformation":
        return normalise(tone(220, 0.9, "saw", 0.2, 0.2, sweep_to=880, vibrato=8), 0.6)
    if name == "fx/pickup":
        return beeps([880, 1320], 0.07, 0.01, "sine")
    if name == "fx/title":
        return beeps([523, 659, 784, 1046], 0.12, 0.02, "triangle")
    if base.startswith("wheel"):
        return beeps([1000] if base == "wheel-tick" else [784, 1046], 0.05, 0.01, "sine")
    if base.startswith("rps"):
        freqs = {"rps-win": [660, 880, 1100], "rps-loss": [440, 330, 220],
                 "rps-opponent": [550, 550], "rps-step": [700]}[base]
        return beeps(freqs, 0.08, 0.03)
    if kind == "fx":
        # A numbered slot nothing has authored yet: a short neutral blip at its own pitch.
        return beeps([300 + zlib.crc32(base.encode()) % 700], 0.08, 0.0, "sine")
    raise SystemExit(f"sound_stand_ins: no recipe for clip '{name}'")


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data")
    with open(os.path.join(data, "assets.json")) as f:
        clips = json.load(f)["audioClips"]
    for name in clips:
        wav(os.path.join(data, "sounds", name + ".wav"), synthesise(name))
    print(f"sound_stand_ins: {len(clips)} clips under {os.path.join(data, 'sounds')}")


if __name__ == "__main__":
    main()
