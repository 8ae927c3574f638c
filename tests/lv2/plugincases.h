#pragma once
// The patterns the plugin tests play, written with the program's own pattern writer.
#include "lv2/expectedbars.h"
#include "support/testsupport.h"
#include <string>

namespace plectora::testsupport {

struct PatternCase {
    const char* name;
    StoredSettings settings;
    int lowest; // note code of the lowest fret position the riff uses
};

// Material, tempo, shuffle, global damping, output type, version, advance mode.
inline const PatternCase patterncases[] = {
    // High notes wrap often: the loop is longer than the host's bar.
    {"HighSteelLoopLongerThanBar", {0, 120, 0, 0, 0, 1, 0}, 69},
    // The shuffle shortens the loop: step 16 rings on to the bar line.
    {"ShuffledNylonLoopShorterThanBar", {1, 120, 50, 0, 0, 1, 0}, 39},
    // Stored for decay, at a tempo whose bar is not a whole number of frames.
    {"DecayTypeAt130", {0, 130, 20, 0, 1, 1, 0}, 51},
};

// Sixteen steps from the lowest code up: rests, hammer-ons and damping among them.
inline std::string writecase(const testsupport::ScratchFolder& folder, const PatternCase& c,
                             const std::string& name = "pattern.ptn") {
    std::vector<StepSpec> steps;
    for (int k = 0; k < stepcount; ++k)
        steps.push_back({static_cast<std::uint16_t>(c.lowest + (k * 5) % 12), k % 4 != 2,
                         k % 5 == 3, static_cast<std::int8_t>((k * 3) % 17)});
    const std::string path = folder.path(name);
    writepattern(path, steps, c.settings);
    return path;
}

} // namespace plectora::testsupport
