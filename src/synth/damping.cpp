#include "synth/damping.h"

#include <cmath>

namespace plectora {

namespace {

constexpr int multiplierbits = 40;

// The nearest value with a 40-bit significand, an exact half away from zero.
long double toforty(long double x) {
    int exponent = 0;
    const long double fraction = std::frexp(x, &exponent);
    const long double significand = std::round(std::ldexp(fraction, multiplierbits));
    return std::ldexp(significand, exponent - multiplierbits);
}

} // namespace

DampMultiplier stepdamping(std::int8_t damp) {
    if (damp == 0) return undamped;
    const long double m = toforty(static_cast<long double>(20 - damp) * 0.006L + 0.9L);
    if (m > 1.0L) return undamped;
    return static_cast<DampMultiplier>(std::ldexp(m, dampshift));
}

} // namespace plectora
