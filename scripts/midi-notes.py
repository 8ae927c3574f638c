#!/usr/bin/python3
# Reads a MIDI file with mido (a reader no one here wrote) and prints what it holds, one line
# each: the file type and resolution, the track's meta events, then every note as
# "note START END KEY VELOCITY" in absolute ticks, in order of start.
# Usage: scripts/midi-notes.py FILE (- for standard input)
import io
import sys

import mido

path = sys.argv[1]
# mido seeks in what it reads, so standard input is read whole first.
midi = mido.MidiFile(file=io.BytesIO(sys.stdin.buffer.read())) if path == "-" else mido.MidiFile(path)
print("type", midi.type, "ticks", midi.ticks_per_beat, "tracks", len(midi.tracks))
tick = 0
sounding = {}
notes = []
for message in midi.tracks[0]:
    tick += message.time
    if message.type == "track_name":
        print("name", message.name)
    elif message.type == "set_tempo":
        print("tempo", message.tempo)
    elif message.type == "time_signature":
        print("meter", f"{message.numerator}/{message.denominator}")
    elif message.type == "program_change":
        print("program", message.program)
    elif message.type == "note_on" and message.velocity > 0:
        sounding.setdefault(message.note, []).append((tick, message.velocity))
    elif message.type in ("note_off", "note_on"):
        start, velocity = sounding[message.note].pop(0)
        notes.append((start, tick, message.note, velocity))
    elif message.type == "end_of_track":
        end = tick
for start, stop, key, velocity in sorted(notes):
    print("note", start, stop, key, velocity)
print("end", end)
if any(sounding.values()):
    print("unended notes", sounding)
