#!/usr/bin/env python3
"""Writes the plugin fuzz target's seed inputs into the folder given: the host actions that
once brought the plugin down, in the byte format fuzz/fuzzplugin.cpp reads (each read front
to back: one byte for a choice, little-endian for wider numbers)."""
import math
import os
import struct
import sys

RATES = [44100.0, 48000.0, 8000.0, 768000.0, 22050.0, 0.0, -44100.0, 1e9]
NUMBERS = [0.0, 1.0, -1.0, 120.0, 250.0, 40.0, 10.0, 4.0, 32.0, 0.1, 3.999, 1.0 / 1920.0,
           1e300, -1e300, 1e-300, math.inf, -math.inf]  # then NaN (17), the smallest denormal
NAN_TAG = 17
KEYS = ["speed", "bpm", "barbeat", "beatsperbar", "bar", "frame", "property", "value",
        "pattern", "patternbytes", "seed"]
IMMEDIATE, DEFERRED, THREADED = 0, 1, 2
PATTERN, SHORT, FOLDER, PIPE, MISSING = range(5)


class Seed:
    def __init__(self):
        self.data = bytearray()

    def u8(self, value):
        self.data.append(value & 0xFF)

    def u16(self, value):
        self.data += struct.pack("<H", value)

    def told(self, size):
        """A size as written (None), or the one given."""
        if size is None:
            self.u8(0)
        else:
            self.u8(240)
            self.u16(size)

    def real(self, value):
        self.data += struct.pack("<d", value)

    def number(self, value):
        if isinstance(value, float) and math.isnan(value):
            self.u8(NAN_TAG)
        elif value in NUMBERS:
            self.u8(NUMBERS.index(value))
        else:
            self.u8(255)
            self.real(value)

    def instantiate(self, rate=44100.0, mode=IMMEDIATE, log=True):
        self.u8(0)
        if isinstance(rate, float) and not math.isnan(rate) and rate in RATES:
            self.u8(RATES.index(rate))
        else:
            self.u8(255)
            self.real(rate)
        self.u8(4 if log else 0)
        self.u8(mode)

    def act(self, action):
        self.u8(action)
        self.u8(0)  # the first instance

    def block(self, frames, events=(), cut=None):
        self.act(8)
        self.u16(frames)
        self.u8(0)  # a Sequence
        self.u8(len(events))
        for event in events:
            event(self)
        self.told(cut)

    def blocks(self, count, frames=8192):
        for _ in range(count):
            self.block(frames)

    def notifysize(self, size):
        """Every port connected, the notify port with size bytes after its header (0 to 512)."""
        self.act(5)
        self.u8(1 | 2 | 4 | 8)
        self.u16(size)

    def save(self):
        self.act(2)
        self.u8(1)

    def restore(self):
        self.act(3)
        self.u8(1)

    def restoreany(self, values):
        self.act(4)
        self.u8(len(values))
        for key, data, typeindex in values:
            self.u8(KEYS.index(key))
            self.u16(len(data))
            self.data += data
            self.u8(typeindex)
        self.u8(1)


def event(body, size=None, at=0):
    def write(seed):
        seed.u8(1)
        seed.u16(at)
        seed.u8(0)  # an Object
        body(seed)
        seed.told(size)
    return write


def position(speed=None, bpm=None, barbeat=None, beatsperbar=None, floatsize=None, **kwargs):
    fields = [(k, v) for k, v in
              (("speed", speed), ("bpm", bpm), ("barbeat", barbeat), ("beatsperbar", beatsperbar))
              if v is not None]

    def body(seed):
        seed.u8(0)  # an object
        seed.u8(0)  # time:Position
        seed.u8(len(fields))
        for key, value in fields:
            seed.u8(KEYS.index(key))
            seed.u8(0)  # a number
            seed.u8(1 if floatsize is None else 0)  # Double, or Float
            seed.number(value)
            if floatsize is None:
                seed.u8(200)
            else:
                seed.u8(0)
                seed.u8(floatsize)
    return event(body, **kwargs)


def patchset(path):
    def body(seed):
        seed.u8(0)
        seed.u8(1)  # patch:Set
        seed.u8(2)
        seed.u8(KEYS.index("property"))
        seed.u8(1)  # the pattern's URID
        seed.u8(KEYS.index("value"))
        seed.u8(2)  # a path
        seed.u8(1)
        seed.u8(path)
        seed.u8(1)  # with its NUL
    return event(body)


def rolling(seed, bpm=120.0, mode=IMMEDIATE, beats=4.0, speed=1.0, rate=44100.0):
    seed.instantiate(rate=rate, mode=mode)
    seed.block(256, [patchset(PATTERN), position(0.0, bpm, 0.0, beats)])
    seed.block(256, [position(speed, bpm, 0.0, beats)])


def seeds():
    found = {}

    s = found["no-pattern-while-rolling"] = Seed()
    s.instantiate()
    s.block(256, [position(1.0, 120.0, 0.0, 4.0)])
    s.blocks(4)

    s = found["pattern-and-start-in-one-block-threaded"] = Seed()
    s.instantiate(mode=THREADED)
    s.block(4096, [patchset(PATTERN), position(1.0, 120.0, 1.5, 4.0)])
    s.blocks(8)

    s = found["tempo-drop-250-to-40"] = Seed()
    rolling(s, 250.0)
    s.blocks(3)
    s.block(512, [position(1.0, 40.0, None, 4.0)])
    s.blocks(30)

    # Each rolls past the end of its render, which is shorter than the bar.
    for name, kwargs, blocks in (("ten-bpm", {"bpm": 10.0}, 90),
                                 ("thirty-two-beats", {"beats": 32.0}, 50),
                                 ("speed-a-tenth", {"speed": 0.1}, 90)):
        s = found[name] = Seed()
        rolling(s, **kwargs)
        s.blocks(blocks)

    # The longest bar at the highest rate: once minutes of converting under the sanitizers.
    s = found["longest-bar-at-768-khz"] = Seed()
    rolling(s, 30.0, beats=16.0, rate=768000.0)
    s.blocks(2)

    s = found["pipe-nothing-written"] = Seed()
    s.instantiate()
    s.block(256, [patchset(PIPE), position(1.0, 120.0, 0.0, 4.0)])
    s.blocks(4)

    for name, fields in {"infinite-tempo": {"bpm": math.inf}, "huge-tempo": {"bpm": 1e300},
                         "nan-tempo": {"bpm": math.nan}, "infinite-speed": {"speed": math.inf},
                         "huge-beats-per-bar": {"beatsperbar": 1e300},
                         "nan-bar-beat": {"barbeat": math.nan}}.items():
        s = found[name] = Seed()
        rolling(s, mode=DEFERRED)
        s.blocks(2)
        s.block(256, [position(**fields)])
        s.blocks(4)
        s.block(256, [position(speed=0.0)])  # stopped, then rolling again from there
        s.block(256, [position(**{"speed": 1.0, **fields})])
        s.blocks(4)

    for name, rate in {"rate-zero": 0.0, "rate-nan": math.nan, "rate-negative": -44100.0}.items():
        s = found[name] = Seed()
        s.instantiate(rate=rate)
        s.block(256, [patchset(PATTERN), position(1.0, 120.0, 0.0, 4.0)])

    s = found["float-of-size-zero"] = Seed()
    rolling(s)
    s.block(256, [position(bpm=120.0, floatsize=0)])

    s = found["object-past-the-sequence"] = Seed()
    rolling(s)
    s.block(256, [position(bpm=100.0, size=1000)])

    s = found["event-header-past-the-end"] = Seed()
    rolling(s)
    s.block(256, [position(bpm=100.0)], cut=12)

    s = found["state-path-without-nul"] = Seed()
    s.instantiate()
    s.restoreany([("pattern", b"/tmp/abc", 0)])
    s.blocks(2, 256)

    # Each message whole or not at all: the path and the step in notify buffers of 0 to 512
    # bytes, where a message once ran past its object and events past the sequence.
    s = found["small-notify-buffers"] = Seed()
    rolling(s)
    for size in (0, 7, 8, 56, 64, 92, 120, 248, 512):
        s.notifysize(size)
        s.block(256, [patchset(PATTERN)])

    s = found["saved-and-restored-elsewhere"] = Seed()
    rolling(s, mode=DEFERRED)
    s.blocks(2)
    s.save()
    s.instantiate(mode=THREADED)
    s.act(1)  # the first instance cleaned up; the second takes its place
    s.restore()
    s.blocks(4)
    return found


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, seed in seeds().items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(bytes(seed.data))


if __name__ == "__main__":
    main()
