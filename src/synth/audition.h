#pragma once
// The bar and single notes rendered into memory for listening. Each render works on a string
// of its own, so that what Render and go writes afterwards stays what it would have been.
#include "pattern/steprec.h"
#include "synth/karplus.h"
#include "synth/renderbar.h"
#include "synth/samplebuffer.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plectora {

// What Render and go would write for the same settings, pattern and string.
struct AuditionBar {
    std::vector<std::int16_t> samples;
    StepStarts stepstarts{}; // into samples
    bool loop = true;        // a loop repeats until stopped; a decay bar plays once
};

// string is a copy: the program's own string is left as it is.
AuditionBar renderaudition(const BarSettings& settings, const Pattern& pattern,
                           const SampleBuffer& pluckbuf, StringState string);

// The step sounding at a sample of the bar, 1 to 16; the last step past the end.
inline int stepat(const AuditionBar& bar, std::size_t sample) {
    return stepfrom(bar.stepstarts, sample);
}

// Step k on its own, for as long as it lasts in the bar and played whatever its level:
// plucked from pluckbuf, or for a hammer-on taken up from string as it is. The render starts
// the string afresh at position 1 and leaves string as the note ends, ready for the next one.
std::vector<std::int16_t> rendernote(const BarSettings& settings, const Pattern& pattern, int k,
                                     const SampleBuffer& pluckbuf, StringState& string);

} // namespace plectora
