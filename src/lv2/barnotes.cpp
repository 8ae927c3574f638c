/*
 * Turns a bar's notes from MIDI ticks into frames, taking note-ons from the step table and
 * note-offs from one of three sources.
 */
#include "lv2/barnotes.h"

#include <algorithm>
#include <cmath>

namespace plectora::lv2 {

std::vector<BarNote> barnotes(const std::vector<MidiNote>& notes,
                              const std::array<std::int64_t, stepcount + 1>& stepstarts,
                              std::int16_t tempo, double rate) {
    const auto onframe = [&](const MidiNote& note) {
        return stepstarts[static_cast<std::size_t>(note.step - 1)];
    };
    // 60 * rate / tempo is the length of a quarter in frames, 24000 at tempo 120 and rate 48000,
    // which is then shared among its ticks.
    const double framespertick = 60.0 * rate / (miditicksperquarter * tempo);
    std::vector<BarNote> placed;
    placed.reserve(notes.size());
    for (const MidiNote& note : notes) {
        const auto next = std::find_if(notes.begin(), notes.end(),
                                       [&](const MidiNote& n) { return n.start == note.end; });
        // The bar's end is tested first, so a note reaching it gets untilbarline and no converted
        // tick.
        const std::int64_t off = note.end >= miditicksperbar ? untilbarline
                                 : next != notes.end()       ? onframe(*next)
                                                       : std::llround(note.end * framespertick);
        placed.push_back({onframe(note), off, note.key, note.velocity});
    }
    return placed;
}

} // namespace plectora::lv2
