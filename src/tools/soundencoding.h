#pragma once
// Rendered samples as the bytes of a file: raw, or 16-bit mono audio through libsndfile.
#include "synth/karplus.h"
#include <cstdint>
#include <vector>

namespace plectora {

// The bytes of the raw sample file, collected as they are rendered.
class RawCollector : public SampleSink {
public:
    explicit RawCollector(std::size_t expected) { bytes_.reserve(2 * expected); }
    void write(const std::int16_t* samples, std::size_t count) override;
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// A whole file of the libsndfile format (SF_FORMAT_WAV | SF_FORMAT_PCM_16, ...), encoded in
// memory, where libsndfile may seek back to finish its headers whatever the target is.
// Throws std::runtime_error with libsndfile's message.
std::vector<std::uint8_t> encodesound(const std::vector<std::int16_t>& samples, int format);

} // namespace plectora
