// The peer: STK's plucked string, given the same steps and the same number of samples.
#include "decaybar.h"
#include "pattern/notetable.h"
#include "synth/karplus.h"
#include "synth/samplefile.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <stk/Plucked.h>
#include <vector>

namespace plectora::bench {
namespace {

void stkpluckeddecaybar(benchmark::State& state) {
    const Pattern pattern = decaypattern();
    const StepBoundaries boundaries = decayboundaries();
    const std::size_t count = rendersamplecount(boundaries, pattern);
    // Set before the string is made, since STK turns a frequency into a delay length by this
    // global rate.
    stk::Stk::setSampleRate(samplerate);
    std::vector<std::int16_t> out(count);
    for (auto _ : state) {
        // A new string each iteration, so that none starts with the ringing of the one before.
        stk::Plucked string(20.0);
        std::size_t n = 0;
        for (int k = 1; k <= stepcount; ++k) {
            const TStepRec& step = pattern.step(k);
            // A string length in samples becomes a frequency: 100 samples at 44100 Hz would be 441
            // Hz.
            string.noteOn(static_cast<stk::StkFloat>(samplerate) / stringlength(step.note), 0.9);
            // The peer has no wrap samples: the last step takes what is left.
            const std::size_t end =
                k == stepcount
                    ? count
                    : n + static_cast<std::size_t>(boundaries[static_cast<std::size_t>(k)] -
                                                   boundaries[static_cast<std::size_t>(k - 1)]);
            for (; n < end; ++n) {
                // Clamped before the narrowing: a tick of 1.2 would scale to about 39320, which 16
                // bits can't hold, and is stored as 32767.
                const stk::StkFloat v = std::clamp(string.tick() * 32767.0, -32768.0, 32767.0);
                out[n] = static_cast<std::int16_t>(std::lrint(v));
            }
        }
        // Together with the clobber this makes the stores to out count as used, so they can't be
        // optimized away.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

} // namespace
} // namespace plectora::bench

BENCHMARK(plectora::bench::stkpluckeddecaybar)->Unit(benchmark::kMillisecond);
