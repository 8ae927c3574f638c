#pragma once
// The notes Export MIDI writes for a bar, placed on the frames the plugin plays it at, for the
// MIDI output.
#include "pattern/steprec.h"
#include "synth/midifile.h"
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace plectora::lv2 {

// A note that lasts to the end of the bar: the host's bar line ends it.
inline constexpr std::int64_t untilbarline = std::numeric_limits<std::int64_t>::max();

// One note, in frames from the bar's start.
struct BarNote {
    std::int64_t on;
    std::int64_t off; // or untilbarline
    std::uint8_t key;
    std::uint8_t velocity;
};

// Each note-on falls where its step begins (stepstarts, step k at k - 1). A note-off on the
// tick another note starts falls on that note's frame, so that the two keep their order; any
// other is its tick converted at tempo and rate, rounded to the nearest frame (halves up).
std::vector<BarNote> barnotes(const std::vector<MidiNote>& notes,
                              const std::array<std::int64_t, stepcount + 1>& stepstarts,
                              std::int16_t tempo, double rate);

} // namespace plectora::lv2
