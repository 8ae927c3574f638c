#pragma once
// One bar from its settings: the step boundaries, then the string.
#include <cstddef>
#include <cstdint>
#include "pattern/steprec.h"
#include "synth/karplus.h"

namespace plectora {

struct BarSettings {
    std::int16_t tempo;   // validated, 30 to 303
    std::int16_t shuffle; // validated, 0 to 50
    bool loopmode;
    bool nylon;
};

// Returns the number of samples written.
std::size_t renderbar(const BarSettings& settings, const Pattern& pattern,
                      const SampleBuffer& pluckbuf, StringState& string, SampleSink& sink);

} // namespace plectora
