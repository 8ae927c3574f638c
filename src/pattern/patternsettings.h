#pragma once
// What the settings carried by a pattern file become once loaded and validated.
#include "pattern/patternfile.h"
#include <cstdint>
#include <string>

namespace plectora {

// The auto-advance modes, as the setting and the pattern file hold them.
namespace advancemodes {
inline constexpr std::int32_t off = 0;
inline constexpr std::int32_t eachstep = 1;     // the cursor moves on after each note
inline constexpr std::int32_t checkedsteps = 2; // the cursor jumps to the next step that plays
} // namespace advancemodes

struct PatternSettings {
    std::string speedtext; // the tempo field's text after validation
    std::int16_t tempo;
    std::string shuffletext; // the shuffle field's text after validation
    std::int16_t shuffle;
    int globaldamp; // limited to 0 to 16
    bool loopmode;
    bool nylon;
    std::int32_t advancemode; // a value beyond the modes is taken as off
    FileVersion version;
};

PatternSettings applystoredsettings(const StoredSettings& stored);

// The two messages that loading a file of another version shows, or empty.
inline constexpr const char* oldversionmessage = "Plectora v1.0 loop imported!";
inline constexpr const char* newerversionmessage =
    "This file was created with a newer version of Plectora. Please download the latest version";

} // namespace plectora
