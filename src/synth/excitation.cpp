/*
 * Makes a pluck's noise burst: drawexcitation fills a buffer from the random generator, moving it
 * on with each call, and smoothbuffer filters it in place.
 */
#include "synth/excitation.h"

namespace plectora {

void smoothbuffer(const SampleBuffer& source, std::int8_t n, SampleBuffer& destination) {
    SampleBuffer work = source;
    for (int pass = 0; pass <= n; ++pass) {
        // Position 1 leans on position 600 as it stands before this pass.
        std::int16_t before = work.back();
        for (auto& sample : work) {
            // Halving before adding keeps the sum within 16 bits: 1000 after 600 gives 500 + 300 =
            // 800.
            sample = static_cast<std::int16_t>(sar1(sample) + sar1(before));
            before = sample;
        }
    }
    destination = work;
}

SampleBuffer drawexcitation(Random& random) {
    SampleBuffer burst{};
    for (auto& sample : burst)
        sample = rawsample(random(32767));
    smoothbuffer(burst, 3, burst);
    return burst;
}

} // namespace plectora
