#pragma once
// The bar as a Standard MIDI File: format 0, one track, one note for each step that plays.
#include "pattern/steprec.h"
#include "synth/renderbar.h"
#include <cstdint>
#include <string>
#include <vector>

namespace plectora {

constexpr int miditicksperquarter = 480;
constexpr int miditicksperbar = 4 * miditicksperquarter;
constexpr std::uint8_t pluckvelocity = 100;
constexpr std::uint8_t hammervelocity = 80;
constexpr std::uint8_t releasevelocity = 64;

// One note of the bar, in ticks from its start.
struct MidiNote {
    int step; // 1 to 16
    int start;
    int end;
    std::uint8_t key;
    std::uint8_t velocity;
    bool operator==(const MidiNote&) const = default;
};

// The bar's notes, one for each step that plays, in order: each starts where the renderer
// starts its step (ticks rounded to nearest) and lasts until the next note starts, a hammer-on
// overlapping the note before it by one tick; the last one lasts to the end of the bar (loop)
// or of the ring-out (decay). A step damped at d of 4 or more lasts at most 17 - d sixteenths.
std::vector<MidiNote> midinotes(const Pattern& pattern, const BarSettings& settings);

// Tempo, 4/4, the track name and the string's program, then midinotes()'s notes. The track
// ends at the end of the bar, or of the four bars of decay.
std::vector<std::uint8_t> midifile(const Pattern& pattern, const BarSettings& settings,
                                   const std::string& trackname);

// Writes midifile()'s bytes atomically; throws FileError.
void savemidifile(const std::string& path, const Pattern& pattern, const BarSettings& settings,
                  const std::string& trackname);

} // namespace plectora
