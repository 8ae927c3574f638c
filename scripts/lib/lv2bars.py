#!/usr/bin/env python3
"""Compares a recording of the plugin, bar by bar, with plectora-render's output.

A host bar begins with the loop plectora-render writes (--loop); where the loop is shorter
than the bar, step 16 rings on as --decay lets it.

  lv2bars.py check RECORDING START LENGTH LOOP DECAY ALLOWED [START LENGTH LOOP DECAY ALLOWED ...]
      every bar must match from frame ALLOWED of it on (the frames before a re-render).
  lv2bars.py which RECORDING LENGTH COUNT LOOP1 DECAY1 LOOP2 DECAY2
      prints, for bars 0 to COUNT - 1 of LENGTH frames, 1 or 2 for the render it is, else 0.
  lv2bars.py level RECORDING LENGTH LOOP DECAY DB RAMP FROM TO
      the bar again and again, at DB from frame FROM to TO and 0 dB elsewhere, each change a
      linear ramp of RAMP frames from its frame on: 0 dB bit for bit, DB within the float
      rounding of one product, and no ramp steeper than RAMP frames from one level to the
      other, nor turning back.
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
        expected = bar(loop, decay, length)
        wrong = differing(recorded, start, expected, allowed)
        first = next((i for i in range(allowed, length)
                      if recorded[start + i] * 32768.0 != expected[i]), None)
        print(f"bar at frame {start}: {wrong} frames differ"
              + (f" after the first {allowed}" if allowed else "")
              + (f", from its frame {first} on" if wrong else ""))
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


def level(recorded, args):
    length, db = int(args[0]), float(args[3])
    ramp, start, end = int(args[4]), int(args[5]), int(args[6])
    expected = bar(args[1], args[2], length)
    expected = [expected[i % length] / 32768.0 for i in range(len(recorded))]
    # The gain as the plugin holds it, a float.
    gain = array.array("f", [10.0 ** (db / 20.0)])[0]
    failed = False

    def exact(first, last):
        nonlocal failed
        wrong = sum(1 for i in range(first, last) if recorded[i] != expected[i])
        print(f"0 dB, frames {first} to {last - 1}: {wrong} differ")
        failed |= wrong > 0

    def scaled(first, last):
        nonlocal failed
        # One float product rounds to within half a unit in the last place: 2^-24 of it.
        wrong = sum(1 for i in range(first, last)
                    if abs(recorded[i] - expected[i] * gain) > abs(expected[i] * gain) * 2.0 ** -24)
        print(f"{db:g} dB, frames {first} to {last - 1}: {wrong} beyond the rounding of x {gain!r}")
        failed |= wrong > 0

    def ramped(first, down):
        nonlocal failed
        steepest = (1.0 - gain) / ramp  # the plugin's own ramp, per frame
        # Gains read where the bar is loud enough for out/expected to hold 1e-6.
        gains = [(i, recorded[i] / expected[i]) for i in range(first, first + ramp)
                 if abs(expected[i]) > 1e-3]
        worst, back = 0.0, 0
        for (i, a), (j, b) in zip(gains, gains[1:]):
            worst = max(worst, abs(b - a) / (j - i))
            back += (b - a > 1e-6) if down else (a - b > 1e-6)
        print(f"ramp at frame {first}: the gain {'falls' if down else 'rises'} at most "
              f"{worst:.7f} a frame (its ramp {steepest:.7f}), {back} turns back")
        failed |= worst > steepest + 1e-6 or back > 0

    exact(0, start)
    ramped(start, gain < 1.0)
    scaled(start + ramp, end)
    ramped(end, gain > 1.0)
    exact(end + ramp, len(recorded))
    return 1 if failed else 0


if __name__ == "__main__":
    recording = load(sys.argv[2], "f")
    sys.exit({"check": check, "which": which, "level": level}[sys.argv[1]](recording, sys.argv[3:]))
