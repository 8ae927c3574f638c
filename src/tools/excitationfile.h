#pragma once
// A smoothed burst given as a file: 600 raw signed 16-bit little-endian samples.
#include "synth/samplebuffer.h"
#include <string>

namespace plectora {

constexpr std::size_t excitationfilesize = 2 * buflen;

// Throws FileError, or std::runtime_error for a file longer than 1200 bytes.
SampleBuffer readexcitationfile(const std::string& path);

} // namespace plectora
