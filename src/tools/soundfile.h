#pragma once
// Audio files through libsndfile: 16-bit mono at the sample rate of the raw sample file.
#include "fileio/atomicfile.h"
#include "synth/samplesink.h"
#include <exception>
#include <optional>
#include <string>

// libsndfile's own types, declared as its header names them, so that only soundfile.cpp
// includes it.
struct sf_private_tag;
struct SF_VIRTUAL_IO;

namespace plectora {

// The libsndfile format that a name ending in .wav, .flac or .aiff (any case) asks for.
std::optional<int> soundfileformat(const std::string& path);

// Written atomically: libsndfile writes through an AtomicFile, so a failure leaves an
// existing target as it was. Failures throw FileError, or std::runtime_error with
// libsndfile's own message.
class SoundFile : public SampleSink {
public:
    SoundFile(const std::string& path, int format);
    ~SoundFile() override;
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    void write(const std::int16_t* samples, std::size_t count) override;
    void commit();

private:
    static SF_VIRTUAL_IO virtualio();
    [[noreturn]] void fail(int error);
    AtomicFile file_;
    std::exception_ptr writefailure_; // what the write callback caught
    sf_private_tag* sndfile_ = nullptr;
};

} // namespace plectora
