#pragma once
// The program's own seeded pseudo-random generator (xoshiro256**, seeded through splitmix64).
#include <array>
#include <cstdint>

namespace plectora {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { reseed(seed); }
    void reseed(std::uint64_t seed);
    // A whole number from 0 to n - 1, each equally likely; n must be at least 1.
    std::uint32_t operator()(std::uint32_t n);
    // The raw draw that operator() scales; public only for the tests of the sequence.
    std::uint64_t next64();

private:
    std::array<std::uint64_t, 4> state_{};
};

// A seed from the time of day, to the millisecond.
std::uint64_t clockseed();

} // namespace plectora
