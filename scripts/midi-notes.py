#!/usr/bin/python3
# Reads a MIDI file with mido (a reader no one here wrote) and prints what it holds, one line
# each: the file type and resolution, the track's meta events, then every note as
# "note START END KEY VELOCITY" in absolute ticks, in order of start.
# Notes are paired as most players and editors pair them: one note a key, so that a note-on of
# a key that sounds ends it, and a note-off ends whatever that key sounds; a note-on that comes
# before a note-off within one tick is an error, because such readers then end the new note
# at once.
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
lastontick = None


def endnote(key):
    if key in sounding:
        start, velocity = sounding.pop(key)
        notes.append((start, tick, key, velocity))


for message in midi.tracks[0]:
    tick += message.time
    ending = message.type == "note_off" or (message.type == "note_on" and message.velocity == 0)
    if ending and lastontick == tick:
        sys.exit(f"a note-on comes before a note-off at tick {tick}")
    if message.type == "note_on" and not ending:
        lastontick = tick
    if message.type == "track_name":
        print("name", message.name)
    elif message.type == "set_tempo":
        print("tempo", message.tempo)
    elif message.type == "time_signature":
        print("meter", f"{message.numerator}/{message.denominator}")
    elif message.type == "program_change":
        print("program", message.program)
    elif ending:
        endnote(message.note)
    elif message.type == "note_on":
        endnote(message.note)
        sounding[message.note] = (tick, message.velocity)
    elif message.type == "end_of_track":
        end = tick
for start, stop, key, velocity in sorted(notes):
    print("note", start, stop, key, velocity)
print("end", end)
if sounding:
    print("unended notes", sounding)
