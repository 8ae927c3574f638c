#pragma once
// Step lengths and the 17 step boundaries of one bar, in samples at 2646000 a minute.
#include <array>
#include <cstdint>

namespace plectora {

constexpr std::int32_t samplesperminute = 2646000;

struct StepLength {
    std::int32_t step;     // L: a sixteenth note
    std::int32_t fourbars; // B: sixteen beats, rounded from the beat length itself
};

// Boundary k and k + 1 enclose step k; stored at index k - 1.
using StepBoundaries = std::array<std::int32_t, 17>;

// Tempo 30 to 303; halves round to even.
StepLength steplength(std::int16_t tempo);
// S = (L x 0.01) x shuffle in 80-bit extended precision, rounded half to even.
std::int32_t shuffleoffset(std::int32_t steplength, std::int16_t shuffle);
StepBoundaries steptimes(std::int16_t tempo, std::int16_t shuffle, bool loopmode);

} // namespace plectora
