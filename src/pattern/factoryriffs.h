#pragma once
// The factory patterns: riffs in distinct styles, offered as the plugin's presets and installed
// as pattern files that the editor opens.
#include "pattern/patternfile.h"
#include <span>
#include <string_view>

namespace plectora {

struct FactoryRiff {
    std::string_view id;    // the file's name without ".pat", and the preset's URI fragment
    std::string_view label; // what a host's preset menu shows
    std::uint16_t tempo;
    std::uint16_t shuffle;
    bool nylon;
    // Sixteen steps: a fret position's name ("a3"), "~" before it for a hammer-on, "." for a
    // step that does not play; ":N" after either damps the string by N (0 to 16).
    std::string_view steps;
};

std::span<const FactoryRiff> factoryriffs();

// The riff's sixteen steps; throws std::invalid_argument naming a step not written as above.
Pattern factorypattern(const FactoryRiff& riff);
// Its settings: a loop, global damping 0, auto-advance off.
StoredSettings factorysettings(const FactoryRiff& riff);

} // namespace plectora
