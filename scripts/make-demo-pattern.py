#!/usr/bin/env python3
"""Writes docs/demo.pat: a one-bar E minor riff on a steel string, as a loop.

The file is the 128-byte pattern file: sixteen 8-byte little-endian records (hammer, note,
level, setting, damp, spare); records 1 to 6 carry the settings in their setting words and
record 1's hammer byte carries the string material.
"""
import pathlib
import struct

# Note codes: 39 + 6 x string + fret, string 0 the low E.
E0, E3, E5, A0, A2, D0, D2 = 39, 42, 44, 45, 47, 51, 53

# (note, plays, hammer-on, damp) for steps 1 to 16.
STEPS = [
    (E0, True, False, 0),
    (E0, False, False, 0),
    (E3, True, False, 0),
    (E5, True, True, 0),   # G2 to A2 without a new pluck
    (A2, True, False, 6),
    (A2, False, False, 6),
    (A0, True, False, 6),
    (E3, True, False, 0),
    (E0, True, False, 11),  # palm-muted pair
    (E0, True, False, 11),
    (D0, True, False, 0),
    (D2, True, True, 0),   # D3 to E3
    (A2, True, False, 4),
    (A2, False, False, 4),
    (A0, True, False, 4),
    (E3, True, False, 0),
]

TEMPO = 100
SHUFFLE = 15
GLOBAL_DAMP = 0
OUTPUT_LOOP = 0
FILE_VERSION = 1
ADVANCE_OFF = 0
STEEL = 0

SETTINGS = [TEMPO, SHUFFLE, GLOBAL_DAMP, OUTPUT_LOOP, FILE_VERSION, ADVANCE_OFF]


def records():
    for k, (note, plays, hammer, damp) in enumerate(STEPS):
        first = STEEL if k == 0 else int(hammer)
        setting = SETTINGS[k] if k < len(SETTINGS) else 0
        yield struct.pack("<BHBHbB", first, note, 100 if plays else 0, setting, damp, 0)


def main():
    data = b"".join(records())
    assert len(data) == 128
    target = pathlib.Path(__file__).resolve().parent.parent / "docs" / "demo.pat"
    target.write_bytes(data)


if __name__ == "__main__":
    main()
