#include "lv2/resample.h"

#include "synth/samplefile.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <soxr.h>
#include <stdexcept>

namespace plectora::lv2 {

namespace {

// Far more than any bar at any rate a host runs at, and small enough for every size type.
constexpr double maxframes = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t sliceframes = 16384;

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
    soxr_error_t error = nullptr;
    const std::unique_ptr<soxr, void (*)(soxr_t)> converter(
        soxr_create(inrate, outrate, 1, &error, &io, &quality, &runtime), soxr_delete);
    if (error) throw std::runtime_error(error);
    // Fed a slice at a time: given the whole bar at once, libsoxr grows buffers of its own as
    // large as the output, reallocated as they grow. That doubled the memory and tripled the
    // time at 768 kHz, and under AddressSanitizer one bar took minutes.
    std::size_t read = 0, done = 0;
    for (;;) {
        const bool flushing = read == input.size();
        const std::size_t slice = std::min(sliceframes, input.size() - read);
        std::size_t taken = 0, made = 0;
        if ((error = soxr_process(converter.get(), flushing ? nullptr : input.data() + read, slice,
                                  &taken, output.data() + done, output.size() - done, &made)))
            throw std::runtime_error(error);
        read += taken;
        done += made;
        if (done == output.size() || (flushing && made == 0)) break;
    }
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
