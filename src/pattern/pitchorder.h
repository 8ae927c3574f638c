#pragma once
// The fret positions in the order of their pitches: a note moved by semitones along the
// fretboard, and the pitch a position sounds.
#include <cstdint>
#include <optional>

namespace plectora {

// Code moved by amount semitones, up for a positive amount, jumping over the positions that
// repeat a pitch at a change of string, then kept within the table; code 0 stays 0.
std::uint16_t shiftnote(std::uint16_t code, std::int16_t amount);

// The MIDI note number a fret position sounds (40, E2, to 69, A4); nothing for a code that
// names no fret position.
std::optional<int> pitchof(std::uint16_t code);
inline constexpr int lowestpitch = 40;  // E0
inline constexpr int highestpitch = 69; // he5

} // namespace plectora
