#pragma once
// The 600-sample buffers of the excitation and the string.
#include <array>
#include <cstdint>

namespace plectora {

constexpr int buflen = 600;
// Positions 1 to 600 are indices 0 to 599.
using SampleBuffer = std::array<std::int16_t, buflen>;

// Halving rounded towards minus infinity.
constexpr std::int16_t sar1(std::int16_t x) {
    return static_cast<std::int16_t>(x >> 1);
}

} // namespace plectora
