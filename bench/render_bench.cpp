// The renderer on the decay bar, into memory and through the raw sample file.
#include "decaybar.h"
#include "synth/excitation.h"
#include "synth/karplus.h"
#include "synth/samplefile.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace plectora::bench {
namespace {

class MemorySink : public SampleSink {
public:
    explicit MemorySink(std::size_t capacity) : samples_(capacity) {}
    void write(const std::int16_t* samples, std::size_t count) override {
        std::memcpy(samples_.data() + used_, samples, count * sizeof *samples);
        used_ += count;
    }
    void rewind() { used_ = 0; }
    std::int16_t last() const { return samples_[used_ - 1]; }

private:
    std::vector<std::int16_t> samples_;
    std::size_t used_ = 0;
};

SampleBuffer benchburst() {
    Random random(12345);
    return drawexcitation(random);
}

// Arguments: nylon, and whether the span may take AVX2 (the processor's best kernel) or must
// go a sample at a time.
void renderdecaybartomemory(benchmark::State& state) {
    const bool nylon = state.range(0) != 0;
    const StringKernel kernel = state.range(1) != 0 ? fastestkernel() : StringKernel::scalar;
    if (state.range(1) != 0 && kernel != StringKernel::avx2) state.SetLabel("no AVX2");
    const Pattern pattern = decaypattern();
    const StepBoundaries boundaries = decayboundaries();
    const SampleBuffer pluckbuf = benchburst();
    const std::size_t count = rendersamplecount(boundaries, pattern);
    MemorySink sink(count);
    for (auto _ : state) {
        sink.rewind();
        StringState string;
        benchmark::DoNotOptimize(
            Karplus(boundaries, pattern, nylon, pluckbuf, string, sink, kernel));
        benchmark::DoNotOptimize(sink.last());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

void renderdecaybartofile(benchmark::State& state) {
    const Pattern pattern = decaypattern();
    const StepBoundaries boundaries = decayboundaries();
    const SampleBuffer pluckbuf = benchburst();
    const std::string path = "/tmp/plectora-bench-" + std::to_string(::getpid()) + ".raw";
    std::size_t count = 0;
    for (auto _ : state) {
        RawSampleFile file(path);
        StringState string;
        count = Karplus(boundaries, pattern, true, pluckbuf, string, file);
        file.commit();
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

} // namespace
} // namespace plectora::bench

// Nylon's samples each wait for the one before: it has no AVX2 span.
BENCHMARK(plectora::bench::renderdecaybartomemory)
    ->ArgNames({"nylon", "avx2"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);
// Real time: the kernel writes part of the file after the process has asked for it.
BENCHMARK(plectora::bench::renderdecaybartofile)->Unit(benchmark::kMillisecond)->UseRealTime();
