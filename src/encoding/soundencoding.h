#pragma once
// Rendered samples as the bytes of a file: raw, or 16-bit mono audio through libsndfile.
#include "encoding/outputformat.h"
#include "synth/loadedbar.h"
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

// A whole 16-bit mono file of format (wav, flac or aiff), encoded in memory, where libsndfile
// may seek back to finish its headers whatever the target is. Throws std::runtime_error with
// libsndfile's message.
std::vector<std::uint8_t> encodesound(const std::vector<std::int16_t>& samples,
                                      OutputFormat format);

// The loaded bar rendered from pluckbuf and encoded as a whole file of format (wav, flac or
// aiff): what plectora-render writes, and what "Export audio..." writes.
std::vector<std::uint8_t> rendersound(const LoadedBar& bar, const SampleBuffer& pluckbuf,
                                      OutputFormat format);

} // namespace plectora
