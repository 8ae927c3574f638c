#pragma once
// The Karplus-Strong string that renders the sixteen steps of a pattern.
#include "pattern/steprec.h"
#include "synth/damping.h"
#include "synth/samplebuffer.h"
#include "synth/samplesink.h"
#include "synth/steelspan.h"
#include "synth/steptiming.h"
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace plectora {

// The string's state that outlives one render: the two period buffers and the multiplier.
struct StringState {
    SampleBuffer prevbuf{};
    SampleBuffer curbuf{};
    DampMultiplier dampfactor = undamped;

    bool operator==(const StringState&) const = default;
};

// Renders the steps between the boundaries into sink, re-plucking from pluckbuf at every
// step that plays and is not a hammer-on. Note codes outside 39 to 74 are taken as the
// nearest of the two. Returns the number of samples written; every kernel writes the same.
std::size_t Karplus(const StepBoundaries& boundaries, const Pattern& pattern, bool nylon,
                    const SampleBuffer& pluckbuf, StringState& state, SampleSink& sink,
                    StringKernel kernel = fastestkernel());

// Where each step begins among the samples Karplus writes, without rendering: step k at
// index k - 1, and the number of samples at index 16.
using StepStarts = std::array<std::size_t, stepcount + 1>;
StepStarts renderstepstarts(const StepBoundaries& boundaries, const Pattern& pattern);

// The step sounding at position, 1 to 16, given where the steps begin and the bar ends (in
// samples, or in a host's frames); the last step past the end.
template <class Starts, class Position> int stepfrom(const Starts& starts, Position position) {
    const auto later = std::upper_bound(starts.begin() + 1, starts.begin() + stepcount, position);
    return static_cast<int>(later - starts.begin());
}

// The number of samples Karplus would write, without rendering: plectora-render and the
// plugin size their buffers by it, the tests and the fuzz target check a render against it.
std::size_t rendersamplecount(const StepBoundaries& boundaries, const Pattern& pattern);

} // namespace plectora
