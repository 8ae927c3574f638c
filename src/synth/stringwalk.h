#pragma once
// How the string's position and period move through the steps, shared by the renderer and
// the sample count so that both agree on every wrap.
#include "pattern/notetable.h"
#include "pattern/steprec.h"
#include "synth/steptiming.h"
#include <algorithm>
#include <cstdint>

namespace plectora::stringwalk {

// Until the first step that plays, the period is step 1's code itself, not a string length.
inline int initialperiod(const Pattern& pattern) {
    return clampcode(pattern.step(1).note);
}

inline int stepperiod(const TStepRec& step) {
    return stringlength(step.note);
}

// Step k's counted samples; a boundary that runs backwards counts none.
inline std::int64_t countedsamples(const StepBoundaries& boundaries, int k) {
    const auto index = static_cast<std::size_t>(k);
    return std::max<std::int64_t>(0, std::int64_t{boundaries[index]} - boundaries[index - 1]);
}

// Counted samples from position up to and including the one after which the string wraps:
// one alone when a shorter period has left the position beyond its end.
inline std::int64_t untilwrap(int position, int period) {
    return std::max(period - position + 1, 1);
}

} // namespace plectora::stringwalk
