"""The 128-byte pattern file for the scripts: sixteen 8-byte little-endian records (hammer,
note, level, setting, damp, spare). Records 1 to 6 carry the settings in their setting words
(tempo, shuffle, global damping, output type, file version, auto advance) and record 1's
hammer byte carries the string material.

    import patternfile   # with scripts/lib on PYTHONPATH
    patternfile.write(path, steps, tempo=96, shuffle=25, decay=True)
"""
import struct

RECORD = struct.Struct("<BHBHbB")
STEPS = 16
LEVEL_ON = 100
FILE_VERSION = 1
ADVANCE = {"off": 0, "each": 1, "checked": 2}


class Step:
    """One step as the editor sees it; the settings words are filled in by encode."""

    def __init__(self, note, plays=True, hammer=False, damp=0, level=None):
        self.note = note
        self.level = (LEVEL_ON if plays else 0) if level is None else level
        self.hammer = int(hammer)
        self.damp = damp


def encode(steps, *, nylon=False, tempo=120, shuffle=0, globaldamp=0, decay=False,
           version=FILE_VERSION, advance="off"):
    """The file's bytes for sixteen Steps and the settings."""
    assert len(steps) == STEPS
    settings = [tempo, shuffle, globaldamp, int(decay), version, ADVANCE[advance]]
    out = b""
    for k, step in enumerate(steps):
        first = int(nylon) if k == 0 else step.hammer
        setting = settings[k] if k < len(settings) else 0
        out += RECORD.pack(first, step.note, step.level, setting, step.damp, 0)
    return out


def write(path, steps, **settings):
    data = encode(steps, **settings)
    with open(path, "wb") as f:
        f.write(data)
