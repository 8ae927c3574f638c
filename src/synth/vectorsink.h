#pragma once
// A sink that keeps every sample in memory.
#include "synth/samplesink.h"
#include <cstdint>
#include <vector>

namespace plectora {

// Appends to a vector of the caller's, which may have been reserved to the render's length.
class VectorSink : public SampleSink {
public:
    explicit VectorSink(std::vector<std::int16_t>& samples) : samples_(samples) {}
    void write(const std::int16_t* samples, std::size_t count) override {
        samples_.insert(samples_.end(), samples, samples + count);
    }

private:
    std::vector<std::int16_t>& samples_;
};

} // namespace plectora
