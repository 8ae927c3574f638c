#!/usr/bin/env python3
"""Checks a recording of the sound server against the sample file the program wrote.

    recording.py RECORDING SAMPLEFILE REPEATS [SILENT_SECONDS]

The recording must hold the sample file's samples exactly, REPEATS times in a row with no gap,
starting at one of the places where the first samples of the file appear (an earlier bar
may begin as the file does); with SILENT_SECONDS, the recording
must end in at least that much silence. Both files are raw signed 16-bit mono at 44100 Hz.
"""
import sys
from array import array

RATE = 44100


def samples(path):
    data = array("h")
    with open(path, "rb") as f:
        data.frombytes(f.read())
    return data


def occurrences(data, key):
    """The sample-aligned byte offsets at which key stands in data."""
    found = data.find(key)
    while found >= 0:
        if found % 2 == 0:
            yield found
        found = data.find(key, found + 1)


def passesmatch(recording, samplefile, start, repeats):
    length = len(samplefile)
    return start >= 0 and all(recording[start + n * length:start + (n + 1) * length] == samplefile
                              for n in range(repeats))


def main():
    recording, samplefile, repeats = samples(sys.argv[1]), samples(sys.argv[2]), int(sys.argv[3])
    silent = float(sys.argv[4]) if len(sys.argv) > 4 else None
    first = next((i for i, v in enumerate(samplefile) if v != 0), None)
    if first is None:
        sys.exit("the sample file is silent")
    key = samplefile[first:first + 256].tobytes()
    data = recording.tobytes()
    length = len(samplefile)
    starts = [found // 2 - first for found in occurrences(data, key)]
    if not starts:
        sys.exit("the start of the sample file is nowhere in the recording")
    start = next((s for s in starts if passesmatch(recording, samplefile, s, repeats)), None)
    if start is None:
        start = starts[0]
        for n in range(repeats):
            part = recording[start + n * length:start + (n + 1) * length]
            if part != samplefile:
                same = next((i for i, (a, b) in enumerate(zip(part, samplefile)) if a != b),
                            len(part))
                sys.exit(f"pass {n + 1} of the bar differs from the sample file at sample {same} "
                         f"({len(part)} of {length} samples recorded)")
    print(f"the recording holds the sample file {repeats} times in a row from sample {start}")
    if silent is not None:
        tail = recording[-int(silent * RATE):]
        if len(tail) < int(silent * RATE) or any(tail):
            sys.exit(f"the recording does not end in {silent} s of silence")
        print(f"the recording ends in {silent} s of silence")


main()
