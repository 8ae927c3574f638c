#include "lv2/hostbar.h"

#include "lv2/resample.h"
#include "synth/karplus.h"
#include "synth/midifile.h"
#include "synth/samplefile.h"
#include "synth/steptiming.h"
#include "synth/vectorsink.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace plectora::lv2 {

namespace {

// The host's bar at 44100 Hz and one beat more, for bars a little longer than the request.
std::int32_t ringlength(const BarRequest& request, std::int16_t tempo) {
    const double bpm = std::clamp(request.bpm > 0.0 ? request.bpm : tempo, 20.0, 1000.0);
    const double beats = std::clamp(request.beatsperbar, 1.0, 16.0) + 1.0;
    return static_cast<std::int32_t>(std::ceil(beats * 60.0 * samplerate / bpm));
}

} // namespace

int stepat(const HostBar& bar, std::int64_t frame) {
    return stepfrom(bar.stepstarts, frame);
}

std::int16_t rendertempo(const BarRequest& request, const LoadedBar& bar) {
    if (request.bpm <= 0.0) return bar.settings.tempo;
    return static_cast<std::int16_t>(std::clamp<long long>(std::llround(request.bpm), 30, 303));
}

HostBar renderhostbar(const LoadedBar& loaded, const SampleBuffer& pluckbuf,
                      const BarRequest& request, double rate, const std::optional<Key>& chord) {
    LoadedBar bar = loaded;
    const std::optional<Key> own = riffkey(bar.pattern, request.key);
    if (chord && own) bar.pattern = movedtochord(bar.pattern, *own, *chord);
    const std::int16_t tempo = rendertempo(request, bar);
    // The loop's boundaries, whatever output type the pattern was stored with; only step 16
    // is longer, which leaves every sample before its end as the loop has it.
    const StepBoundaries loop = steptimes(tempo, bar.settings.shuffle, true);
    StepBoundaries boundaries = loop;
    boundaries.back() =
        std::max(boundaries.back(), boundaries.front() + ringlength(request, tempo));
    std::vector<std::int16_t> samples;
    samples.reserve(rendersamplecount(boundaries, bar.pattern));
    VectorSink sink(samples);
    StringState string;
    Karplus(boundaries, bar.pattern, bar.settings.nylon, pluckbuf, string, sink);

    HostBar result;
    result.request = request;
    result.ownkey = chord && own ? chord : own;
    result.patterntempo = bar.settings.tempo;
    result.frames = hostframes(samples, rate);
    // From the first boundary, where the samples begin: with a shuffle it lies after 0.
    for (std::size_t k = 0; k < loop.size(); ++k)
        result.stepstarts[k] =
            std::llround(static_cast<double>(loop[k] - loop[0]) * rate / samplerate);
    const BarSettings asloop{tempo, bar.settings.shuffle, true, bar.settings.nylon};
    result.notes = barnotes(midinotes(bar.pattern, asloop), result.stepstarts, tempo, rate);
    return result;
}

} // namespace plectora::lv2
