#!/usr/bin/env python3
"""Compares a recording of the plugin, bar by bar, with plectora-render's output.

A host bar begins with the loop plectora-render writes (--loop); where the loop is shorter
than the bar, step 16 rings on as --decay lets it.

  lv2bars.py check RECORDING START LENGTH LOOP DECAY ALLOWED [START LENGTH LOOP DECAY ALLOWED ...]
      every bar must match from frame ALLOWED of it on (the frames before a re-render).
  lv2bars.py which RECORDING LENGTH COUNT LOOP1 DECAY1 LOOP2 DECAY2
      prints, for bars 0 to COUNT - 1 of LENGTH frames, 1 or 2 for the render it is, else 0.
"""
import array
import sys


def load(path, code):
    a = array.array(code)
    with open(path, "rb") as f:
        a.frombytes(f.read())
    return a


def bar(loop, decay, length):
    loop, decay = load(loop, "h"), load(decay, "h")
    return [loop[i] if i < len(loop) else decay[i] for i in range(length)]


def differing(recorded, start, expected, allowed=0):
    return sum(1 for i in range(allowed, len(expected))
               if recorded[start + i] * 32768.0 != expected[i])


def check(recorded, args):
    failed = False
    for k in range(0, len(args), 5):
        start, length, loop, decay, allowed = args[k:k + 5]
        start, length, allowed = int(start), int(length), int(allowed)
        wrong = differing(recorded, start, bar(loop, decay, length), allowed)
        print(f"bar at frame {start}: {wrong} frames differ"
              + (f" after the first {allowed}" if allowed else ""))
        failed |= wrong > 0
    return 1 if failed else 0


def which(recorded, args):
    length, count = int(args[0]), int(args[1])
    first, second = bar(args[2], args[3], length), bar(args[4], args[5], length)
    for k in range(count):
        start = k * length
        print(1 if differing(recorded, start, first) == 0 else
              2 if differing(recorded, start, second) == 0 else 0)
    return 0


if __name__ == "__main__":
    recording = load(sys.argv[2], "f")
    sys.exit({"check": check, "which": which}[sys.argv[1]](recording, sys.argv[3:]))
