#pragma once
// Sample-rate conversion through libsoxr.
#include <cstdint>
#include <vector>

namespace plectora::lv2 {

// input at inrate converted to outrate, aligned in time (output frame 0 is input frame 0).
// Throws std::invalid_argument for a rate that is not a finite positive number or a result
// too long to hold, std::runtime_error with libsoxr's message.
std::vector<float> resample(const std::vector<float>& input, double inrate, double outrate);

// The renderer's 16-bit samples at 44100 Hz as the host's frames: floats of full scale 1, at
// its rate. Throws as resample does.
std::vector<float> hostframes(const std::vector<std::int16_t>& samples, double rate);

} // namespace plectora::lv2
