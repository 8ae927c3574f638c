#pragma once
// Where rendered samples go.
#include <cstddef>
#include <cstdint>

namespace plectora {

// Receives rendered samples a block at a time.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    virtual void write(const std::int16_t* samples, std::size_t count) = 0;
};

} // namespace plectora
