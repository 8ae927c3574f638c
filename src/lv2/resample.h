#pragma once
// Sample-rate conversion through libsoxr.
#include <vector>

namespace plectora::lv2 {

// input at inrate converted to outrate, aligned in time (output frame 0 is input frame 0).
// Throws std::invalid_argument for a rate that is not a finite positive number or a result
// too long to hold, std::runtime_error with libsoxr's message.
std::vector<float> resample(const std::vector<float>& input, double inrate, double outrate);

} // namespace plectora::lv2
