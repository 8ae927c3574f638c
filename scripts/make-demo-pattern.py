#!/usr/bin/env python3
"""Writes docs/demo.pat: a one-bar E minor riff on a steel string, as a loop."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
from patternfile import Step, write  # noqa: E402

# Note codes: 39 + 6 x string + fret, string 0 the low E.
E0, E3, E5, A0, A2, D0, D2 = 39, 42, 44, 45, 47, 51, 53

STEPS = [
    Step(E0),
    Step(E0, plays=False),
    Step(E3),
    Step(E5, hammer=True),  # G2 to A2 without a new pluck
    Step(A2, damp=6),
    Step(A2, plays=False, damp=6),
    Step(A0, damp=6),
    Step(E3),
    Step(E0, damp=11),  # palm-muted pair
    Step(E0, damp=11),
    Step(D0),
    Step(D2, hammer=True),  # D3 to E3
    Step(A2, damp=4),
    Step(A2, plays=False, damp=4),
    Step(A0, damp=4),
    Step(E3),
]


def main():
    target = pathlib.Path(__file__).resolve().parent.parent / "docs" / "demo.pat"
    write(target, STEPS, tempo=100, shuffle=15)


if __name__ == "__main__":
    main()
