#pragma once
// libsndfile, loaded only when a sound file is encoded: a raw render, what the host asks for,
// maps none of its codec libraries.
#include <sndfile.h>

namespace plectora {

// libsndfile.so.1 opened for as long as this lives, and the functions the encoder calls.
// Throws std::runtime_error, naming the library, when it cannot be loaded.
class SndfileLibrary {
public:
    SndfileLibrary();
    ~SndfileLibrary();
    SndfileLibrary(const SndfileLibrary&) = delete;
    SndfileLibrary& operator=(const SndfileLibrary&) = delete;

    decltype(&::sf_open_virtual) open_virtual = nullptr;
    decltype(&::sf_write_short) write_short = nullptr;
    decltype(&::sf_close) close = nullptr;
    decltype(&::sf_strerror) strerror = nullptr;

private:
    void* handle_;
};

} // namespace plectora
