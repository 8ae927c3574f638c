#pragma once
// The raw sample file: signed 16-bit little-endian mono samples, no header.
#include "fileio/atomicfile.h"
#include "synth/samplesink.h"
#include <memory>
#include <string>

namespace plectora {

constexpr int samplerate = 44100;

// The file's byte order: out receives 2 * count bytes.
void littleendiansamples(const std::int16_t* samples, std::size_t count, std::uint8_t* out);

// Buffers samples in a reused block and writes each full block; written atomically.
class RawSampleFile : public SampleSink {
public:
    explicit RawSampleFile(const std::string& path);
    void write(const std::int16_t* samples, std::size_t count) override;
    // Flushes, closes and moves the file into place; throws FileError.
    void commit();

private:
    void flush();
    AtomicFile file_;
    std::unique_ptr<std::uint8_t[]> block_;
    std::size_t used_ = 0;
};

} // namespace plectora
