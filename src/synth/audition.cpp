#include "synth/audition.h"

#include "synth/steptiming.h"
#include "synth/stringwalk.h"
#include <algorithm>

namespace plectora {

namespace {

class VectorSink : public SampleSink {
public:
    explicit VectorSink(std::vector<std::int16_t>& samples) : samples_(samples) {}
    void write(const std::int16_t* samples, std::size_t count) override {
        samples_.insert(samples_.end(), samples, samples + count);
    }

private:
    std::vector<std::int16_t>& samples_;
};

} // namespace

AuditionBar renderaudition(const BarSettings& settings, const Pattern& pattern,
                           const SampleBuffer& pluckbuf, StringState string) {
    AuditionBar bar;
    bar.loop = settings.loopmode;
    const StepBoundaries boundaries =
        steptimes(settings.tempo, settings.shuffle, settings.loopmode);
    bar.stepstarts = renderstepstarts(boundaries, pattern);
    bar.samples.reserve(bar.stepstarts[stepcount]);
    VectorSink sink(bar.samples);
    Karplus(boundaries, pattern, settings.nylon, pluckbuf, string, sink);
    return bar;
}

std::vector<std::int16_t> rendernote(const BarSettings& settings, const Pattern& pattern, int k,
                                     const SampleBuffer& pluckbuf, StringState& string) {
    const StepBoundaries bar = steptimes(settings.tempo, settings.shuffle, settings.loopmode);
    const auto length = static_cast<std::int32_t>(stringwalk::countedsamples(bar, k));
    Pattern note;
    note.step(1) = pattern.step(k);
    note.step(1).level = levelon;
    StepBoundaries alone{};
    std::fill(alone.begin() + 1, alone.end(), length);
    std::vector<std::int16_t> samples;
    VectorSink sink(samples);
    Karplus(alone, note, settings.nylon, pluckbuf, string, sink);
    return samples;
}

} // namespace plectora
