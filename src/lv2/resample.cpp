#include "lv2/resample.h"

#include "synth/samplefile.h"
#include <cmath>
#include <cstdint>
#include <limits>
#include <soxr.h>
#include <stdexcept>

namespace plectora::lv2 {

namespace {

// Far more than any bar at any rate a host runs at, and small enough for every size type.
constexpr double maxframes = std::numeric_limits<std::int32_t>::max();

bool usablerate(double rate) {
    return std::isfinite(rate) && rate > 0.0;
}

} // namespace

std::vector<float> resample(const std::vector<float>& input, double inrate, double outrate) {
    if (!usablerate(inrate) || !usablerate(outrate))
        throw std::invalid_argument("sample rate not a finite positive number");
    const double frames = std::ceil(static_cast<double>(input.size()) * (outrate / inrate));
    if (!(frames <= maxframes)) throw std::invalid_argument("resampled bar too long");
    std::vector<float> output(static_cast<std::size_t>(frames));
    // High quality (20-bit) is far below the 16-bit bar's own noise; one thread, as the host's
    // worker runs it.
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    std::size_t done = 0;
    if (const soxr_error_t error =
            soxr_oneshot(inrate, outrate, 1, input.data(), input.size(), nullptr, output.data(),
                         output.size(), &done, &io, &quality, &runtime))
        throw std::runtime_error(error);
    output.resize(done);
    return output;
}

std::vector<float> hostframes(const std::vector<std::int16_t>& samples, double rate) {
    std::vector<float> frames;
    frames.reserve(samples.size());
    for (const std::int16_t s : samples)
        frames.push_back(static_cast<float>(s) / 32768.0f);
    return rate == samplerate ? frames : resample(frames, samplerate, rate);
}

} // namespace plectora::lv2
