#include "synth/steptiming.h"

#include <cmath>

namespace plectora {

namespace {

// numerator / denominator for positive operands, an exact half going to the even neighbour.
std::int32_t dividehalfeven(std::int32_t numerator, std::int32_t denominator) {
    const std::int32_t quotient = numerator / denominator;
    const std::int32_t twiceremainder = 2 * (numerator % denominator);
    if (twiceremainder > denominator || (twiceremainder == denominator && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

} // namespace

StepLength steplength(std::int16_t tempo) {
    return {dividehalfeven(samplesperminute / 4, tempo),
            dividehalfeven(samplesperminute * 16, tempo)};
}

// The two products are rounded in the 80-bit format on purpose: in 22 pairs of tempo and
// shuffle the exact result is a half that the extended product falls just below.
std::int32_t shuffleoffset(std::int32_t steplength, std::int16_t shuffle) {
    const long double fraction = static_cast<long double>(steplength) * 0.01L;
    return static_cast<std::int32_t>(std::rint(fraction * static_cast<long double>(shuffle)));
}

StepBoundaries steptimes(std::int16_t tempo, std::int16_t shuffle, bool loopmode) {
    const StepLength length = steplength(tempo);
    const std::int32_t offset = shuffleoffset(length.step, shuffle);
    StepBoundaries boundaries{};
    for (std::size_t j = 0; j < boundaries.size(); ++j) {
        boundaries[j] = static_cast<std::int32_t>(j) * length.step;
        // Boundaries 1, 3, ..., 15 (even indices below 16) start late by the shuffle.
        if (j % 2 == 0 && j < boundaries.size() - 1) boundaries[j] += offset;
    }
    if (!loopmode) boundaries.back() = length.fourbars;
    return boundaries;
}

} // namespace plectora
