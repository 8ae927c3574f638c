/*
 * Renders a bar or a single note into memory by running Karplus into a vector. Both functions take
 * their step lengths from the same tempo, shuffle and loop settings, so a note lasts as its step
 * does in the bar.
 */
#include "synth/audition.h"

#include "synth/steptiming.h"
#include "synth/stringwalk.h"
#include "synth/vectorsink.h"
#include <algorithm>

namespace plectora {

AuditionBar renderaudition(const BarSettings& settings, const Pattern& pattern,
                           const SampleBuffer& pluckbuf, StringState string) {
    AuditionBar bar;
    bar.loop = settings.loopmode;
    const StepBoundaries boundaries =
        steptimes(settings.tempo, settings.shuffle, settings.loopmode);
    bar.stepstarts = renderstepstarts(boundaries, pattern);
    // The entry after the last step's start is the bar's total, wrap samples included, so the
    // vector need not grow while rendering.
    bar.samples.reserve(bar.stepstarts[stepcount]);
    VectorSink sink(bar.samples);
    Karplus(boundaries, pattern, settings.nylon, pluckbuf, string, sink);
    return bar;
}

std::vector<std::int16_t> rendernote(const BarSettings& settings, const Pattern& pattern, int k,
                                     const SampleBuffer& pluckbuf, StringState& string) {
    const StepBoundaries bar = steptimes(settings.tempo, settings.shuffle, settings.loopmode);
    // Karplus adds one sample per wrap to this count: 1000 counted samples at period 100 come out
    // as 1010.
    const auto length = static_cast<std::int32_t>(stringwalk::countedsamples(bar, k));
    Pattern note;
    note.step(1) = pattern.step(k);
    note.step(1).level = levelon;
    StepBoundaries alone{};
    // Boundary 0 stays 0 and the rest equal length, so step 1 spans the whole note and the later
    // steps span nothing.
    std::fill(alone.begin() + 1, alone.end(), length);
    std::vector<std::int16_t> samples;
    VectorSink sink(samples);
    Karplus(alone, note, settings.nylon, pluckbuf, string, sink);
    return samples;
}

} // namespace plectora
