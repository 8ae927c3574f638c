#pragma once
// The bar the benchmarks render: all sixteen steps playing, with mixed notes, damping and
// hammer-ons, at tempo 30 with the decay output type (about 1.41 million samples).
#include "pattern/steprec.h"
#include "synth/steptiming.h"

namespace plectora::bench {

constexpr std::int16_t decaytempo = 30;
constexpr std::int16_t decayshuffle = 0;

inline Pattern decaypattern() {
    constexpr std::uint16_t codes[stepcount] = {39, 46, 51, 58, 63, 69, 74, 66,
                                                57, 52, 45, 40, 62, 71, 55, 44};
    Pattern pattern;
    for (int k = 1; k <= stepcount; ++k) {
        TStepRec& step = pattern.step(k);
        step.note = codes[k - 1];
        step.level = levelon;
        step.hammer = (k % 4 == 2 || k % 4 == 3) ? 1 : 0;
        step.damp = static_cast<std::int8_t>((k * 5) % 17);
    }
    return pattern;
}

inline StepBoundaries decayboundaries() {
    return steptimes(decaytempo, decayshuffle, false);
}

} // namespace plectora::bench
