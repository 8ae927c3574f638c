#pragma once
// One bar from its settings: the step boundaries, then the string.
#include "pattern/steprec.h"
#include "synth/karplus.h"
#include <cstddef>
#include <cstdint>

namespace plectora {

struct BarSettings {
    std::int16_t tempo;   // validated, 30 to 303
    std::int16_t shuffle; // validated, 0 to 50
    bool loopmode;
    bool nylon;

    bool operator==(const BarSettings&) const = default;
};

// The one way a set of validated settings (the window's or a loaded file's) becomes a bar.
template <class Validated> BarSettings barsettings(const Validated& s) {
    return {s.tempo, s.shuffle, s.loopmode, s.nylon};
}

// Returns the number of samples written.
std::size_t renderbar(const BarSettings& settings, const Pattern& pattern,
                      const SampleBuffer& pluckbuf, StringState& string, SampleSink& sink);

} // namespace plectora
