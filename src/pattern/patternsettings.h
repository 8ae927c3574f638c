#pragma once
// What the settings carried by a pattern file become once loaded and validated.
#include "pattern/patternfile.h"
#include <cstdint>
#include <string>

namespace plectora {

struct PatternSettings {
    std::string speedtext; // the tempo field's text after validation
    std::int16_t tempo;
    std::string shuffletext; // the shuffle field's text after validation
    std::int16_t shuffle;
    int globaldamp; // limited to 0 to 16
    bool loopmode;
    bool nylon;
    std::int32_t advancemode; // a value above 2 is taken as off (0)
    FileVersion version;
};

PatternSettings applystoredsettings(const StoredSettings& stored);

// The two messages that loading a file of another version shows, or empty.
inline constexpr const char* oldversionmessage = "Plectora v1.0 loop imported!";
inline constexpr const char* newerversionmessage =
    "This file was created with a newer version of Plectora. Please download the latest version";

} // namespace plectora
