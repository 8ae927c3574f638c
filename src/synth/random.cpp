/*
 * Expands one seed into four state words, steps them to draw 64 bits at a time, and scales the
 * upper half of a draw to a range.
 */
#include "synth/random.h"

#include <chrono>

namespace plectora {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

void Random::reseed(std::uint64_t seed) {
    // splitmix64 advances seed by reference, so the words differ and cannot all be zero, a state
    // next64() would never leave.
    for (auto& word : state_)
        word = splitmix64(seed);
}

std::uint64_t Random::next64() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

// Lemire's multiply-and-reject: a 32-bit draw scaled by n, redrawn only in the biased sliver.
std::uint32_t Random::operator()(std::uint32_t n) {
    std::uint64_t product = (next64() >> 32) * n;
    auto low = static_cast<std::uint32_t>(product);
    if (low < n) {
        // This is 2^32 mod n, always below n, so the outer test skips the division for most small
        // n. For n = 6 it is 4: a low half of 0 to 3 is redrawn.
        const std::uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            product = (next64() >> 32) * n;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

// Milliseconds since midnight, UTC.
std::uint64_t clockseed() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // From 0 to 86399999, so the same time on another day gives the same seed.
    const auto sincemidnight = now - floor<days>(now);
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(sincemidnight).count());
}

} // namespace plectora
