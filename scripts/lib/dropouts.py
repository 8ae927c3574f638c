#!/usr/bin/env python3
"""Finds dropouts in a recording of a sound that never falls silent on its own.

    dropouts.py RECORDING MIN_SECONDS

Between the first and the last sample that is not zero, every run of at least 16 samples that
are exactly zero is a dropout: a sound server that starves a stream plays exact zeros for a
whole graph cycle, while a resampled sound crosses zero sample by sample. Fails when there is a
dropout, or when the sound lasts less than MIN_SECONDS. Raw signed 16-bit mono at 44100 Hz.
"""
import sys
from array import array

RATE = 44100
RUN = 16


def main():
    recording = array("h")
    with open(sys.argv[1], "rb") as f:
        recording.frombytes(f.read())
    loud = [i for i, v in enumerate(recording) if v]
    if not loud:
        sys.exit("the recording is silent")
    first, last = loud[0], loud[-1]
    runs, start = [], None
    for i in range(first, last + 1):
        if recording[i] == 0:
            start = i if start is None else start
        else:
            if start is not None and i - start >= RUN:
                runs.append((start - first, i - start))
            start = None
    seconds = (last - first + 1) / RATE
    if runs:
        where = ", ".join(f"{n} samples at {s / RATE:.3f} s" for s, n in runs[:10])
        sys.exit(f"{len(runs)} dropouts in {seconds:.2f} s of sound: {where}")
    if seconds < float(sys.argv[2]):
        sys.exit(f"the sound lasts {seconds:.2f} s, not {sys.argv[2]} s")
    print(f"{seconds:.2f} s of sound without a dropout")


main()
