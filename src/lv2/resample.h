#pragma once
// Sample-rate conversion through libsamplerate.
#include <vector>

namespace plectora::lv2 {

// input at inrate converted to outrate, aligned in time (output frame 0 is input frame 0).
// Throws std::runtime_error with libsamplerate's message.
std::vector<float> resample(const std::vector<float>& input, double inrate, double outrate);

} // namespace plectora::lv2
