#pragma once
// The pluck excitation: a burst of 600 random samples, smoothed by a one-pole low-pass. Each
// pass is y[n] = (x[n] + y[n-1]) / 2, gain 1 at 0 Hz and 1/3 (-9.5 dB) at 22050 Hz; the four
// passes together are 3 dB down at about 2.2 kHz and 38 dB down at 22050 Hz, so the pluck
// starts soft, more a finger than a pick. The string takes the first period of it.
#include "synth/random.h"
#include "synth/samplebuffer.h"
#include <cstdint>

namespace plectora {

// n + 1 passes over a copy of source (none for a negative n), stored in destination;
// source and destination may be the same buffer. The buffer is treated as a ring.
void smoothbuffer(const SampleBuffer& source, std::int8_t n, SampleBuffer& destination);

// A draw of Random(32767) as a raw burst sample: odd draws are negated.
constexpr std::int16_t rawsample(std::uint32_t draw) {
    const auto v = static_cast<std::int16_t>(draw);
    return (v % 2 != 0) ? static_cast<std::int16_t>(-v) : v;
}

// 600 draws of Random(32767), odd draws negated, then four smoothing passes.
SampleBuffer drawexcitation(Random& random);

} // namespace plectora
