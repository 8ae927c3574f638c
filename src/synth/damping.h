#pragma once
// The damping multiplier of a step and the damping of one sample.
#include <cstdint>

namespace plectora {

// A multiplier m held exactly as m x 2^41 (m has a 40-bit significand and lies in (0.25, 1]).
using DampMultiplier = std::int64_t;
constexpr int dampshift = 41;
constexpr DampMultiplier undamped = DampMultiplier{1} << dampshift;

// m = (20 - d) x 0.006 + 0.9 in extended precision, rounded to 40 bits (halves away from
// zero); 1 for d = 0 and wherever it comes out above 1.
// m is the loop's gain per period, on top of the loop filter's: 20 log10 m dB every period,
// so f times that a second. Damp 0 to 3 leave m at 1 and the string rings on; damp 4 gives
// 0.996, -0.035 dB a period (3 dB a second at E2's 82 periods a second, 15 at A4's 439);
// damp 16 ("MAX") gives 0.924, -0.69 dB a period: 56 dB a second at E2, 300 at A4, so a
// damped low note still rings about a second and a high one a fifth of that.
DampMultiplier stepdamping(std::int8_t damp);

// m x s rounded to nearest, halves to even, without branching on the data.
inline std::int16_t dampsample(std::int32_t s, DampMultiplier m) {
    const std::int64_t p = m * s;
    const std::int64_t odd = (p >> dampshift) & 1;
    return static_cast<std::int16_t>((p + (std::int64_t{1} << (dampshift - 1)) - 1 + odd) >>
                                     dampshift);
}

// Whether m x s can lie exactly halfway between two whole numbers for a 16-bit s: a half needs
// exactly 40 trailing zero bits in the product, and s brings at most 15 of them. Where it
// cannot, rounding halves up gives the same result as dampsample.
constexpr bool canmakehalves(DampMultiplier m) {
    constexpr DampMultiplier low25 = (DampMultiplier{1} << 25) - 1;
    return m != undamped && (m & low25) == 0;
}

} // namespace plectora
