#pragma once
// The bar as a Standard MIDI File: format 0, one track, one note for each step that plays.
#include "pattern/steprec.h"
#include "synth/renderbar.h"
#include <cstdint>
#include <string>
#include <vector>

namespace plectora {

constexpr int miditicksperquarter = 480;
constexpr std::uint8_t pluckvelocity = 100;
constexpr std::uint8_t hammervelocity = 80;

// Tempo, 4/4, the track name and the string's program, then the notes: each starts where the
// renderer starts its step (ticks rounded to nearest) and lasts until the next note starts, a
// hammer-on overlapping the note before it by one tick; the last one lasts to the end of the
// bar (loop) or of the ring-out (decay). A step damped at d of 4 or more lasts at most 17 - d
// sixteenths. The track ends at the end of the bar, or of the four bars of decay.
std::vector<std::uint8_t> midifile(const Pattern& pattern, const BarSettings& settings,
                                   const std::string& trackname);

// Writes midifile()'s bytes atomically; throws FileError.
void savemidifile(const std::string& path, const Pattern& pattern, const BarSettings& settings,
                  const std::string& trackname);

} // namespace plectora
