/*
 * Follows the pluck burst from a raw draw to the finished buffer. A draw becomes a signed sample,
 * smoothing passes average neighbours around the ring of 600 positions, and the finished burst is
 * checked for range and for dependence on its seed. The random source beneath it is tested for
 * even spread and for repeating after a reseed.
 */
#include "synth/excitation.h"

#include "support/casename.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace plectora {
namespace {

struct RawCase {
    const char* name;
    std::uint32_t draw;
    std::int16_t sample;
};

class RawSampleTest : public testing::TestWithParam<RawCase> {};

TEST_P(RawSampleTest, OddDrawsAreNegated) {
    EXPECT_EQ(rawsample(GetParam().draw), GetParam().sample);
}

INSTANTIATE_TEST_SUITE_P(Draws, RawSampleTest,
                         testing::Values(RawCase{"Zero", 0, 0}, RawCase{"OneIsNegative", 1, -1},
                                         RawCase{"TwoIsPositive", 2, 2},
                                         RawCase{"LargestOddDraw", 32765, -32765},
                                         RawCase{"LargestEvenDraw", 32766, 32766}),
                         testsupport::CaseName());

// Positions count from 1, as in the worked cases, and the listed samples replace the fill value.
SampleBuffer filled(std::int16_t value,
                    std::initializer_list<std::pair<int, std::int16_t>> at = {}) {
    SampleBuffer buffer;
    buffer.fill(value);
    for (const auto& [position, sample] : at)
        buffer[static_cast<std::size_t>(position - 1)] = sample;
    return buffer;
}

struct PassCase {
    const char* name;
    SampleBuffer before;
    SampleBuffer after; // after one pass
};

// Test output shows the case name through this instead of two whole buffers.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class SmoothPassTest : public testing::TestWithParam<PassCase> {};

TEST_P(SmoothPassTest, OnePass) {
    SampleBuffer result{};
    smoothbuffer(GetParam().before, 0, result);
    EXPECT_EQ(result, GetParam().after);
}

// Each sample is its own old half plus half of the sample just written before it, and each half is
// rounded down before adding. A constant 3 therefore gives 1 + 1 = 2, and -1 gives -1 - 1 = -2.
INSTANTIATE_TEST_SUITE_P(
    HandWorked, SmoothPassTest,
    testing::Values(PassCase{"EvenConstantStays", filled(1000), filled(1000)},
                    PassCase{"OddConstantDrops", filled(3), filled(2)},
                    PassCase{"MinusOneDrops", filled(-1), filled(-2)},
                    // Halves round down, so a negative tail settles at -1 instead of 0.
                    PassCase{"HalvesRoundDown", filled(0, {{1, 7}, {2, -7}, {3, 5}, {4, -5}}),
                             filled(-1, {{1, 3}, {2, -3}, {3, 0}, {4, -3}, {5, -2}})},
                    // Position 1 takes position 600 as it was before the pass.
                    PassCase{"RingStartsFromTheEnd", filled(0, {{600, 1000}}),
                             filled(0, {{1, 500},
                                        {2, 250},
                                        {3, 125},
                                        {4, 62},
                                        {5, 31},
                                        {6, 15},
                                        {7, 7},
                                        {8, 3},
                                        {9, 1},
                                        {600, 500}})}),
    testsupport::CaseName());

TEST(SmoothBuffer, MakesOneMorePassThanAsked) {
    const SampleBuffer burst = filled(0, {{1, 16000}, {300, -9001}});
    for (const std::int8_t n : {-128, -1, 0, 1, 3}) {
        SampleBuffer expected = burst;
        // For n = -1 and n = -128 this loop does not run, so the burst must come back unchanged; n
        // = 3 makes four passes.
        for (int pass = 0; pass <= n; ++pass)
            smoothbuffer(expected, 0, expected);
        // Input and output are the same buffer here, so smoothing must also work in place.
        SampleBuffer result = burst;
        smoothbuffer(result, n, result);
        EXPECT_EQ(result, expected) << "n " << int{n};
    }
}

TEST(DrawExcitation, StaysInRangeAndDependsOnTheSeed) {
    Random first(1);
    Random second(2);
    const SampleBuffer a = drawexcitation(first);
    const SampleBuffer b = drawexcitation(second);
    EXPECT_NE(a, b);
    for (const SampleBuffer& burst : {a, b}) {
        const auto [low, high] = std::minmax_element(burst.begin(), burst.end());
        // The bound is one below the largest negated draw: two neighbours of -32765 average to
        // -16383 - 16383 = -32766.
        EXPECT_GE(*low, -32766);
        EXPECT_LE(*high, 32766);
        EXPECT_LT(*low, 0);
        EXPECT_GT(*high, 0);
    }
}

TEST(RandomDraws, AreUnbiased) {
    // With n = 3 x 2^30 a plain modulo would put half of all draws below 2^30.
    for (const std::uint32_t n : {6u, 3u << 30}) {
        Random random(42);
        constexpr int draws = 60000;
        int below = 0;
        for (int i = 0; i < draws; ++i) {
            const std::uint32_t v = random(n);
            ASSERT_LT(v, n);
            // A fair draw falls in the lowest third with chance 1/3. Over 60000 draws the standard
            // deviation is about 0.002, so the tolerance of 0.01 is some five of them.
            below += v < n / 3 ? 1 : 0;
        }
        EXPECT_NEAR(static_cast<double>(below) / draws, 1.0 / 3, 0.01) << "n " << n;
    }
}

TEST(RandomDraws, ReseedingRepeatsTheSequence) {
    Random random(7);
    const std::uint64_t first = random.next64();
    // Moves the generator further on, so that the reseed has progress to discard.
    random.next64();
    random.reseed(7);
    EXPECT_EQ(random.next64(), first);
    // A bound of 1 leaves 0 as the one possible result.
    EXPECT_EQ(Random(5)(1), 0u);
}

} // namespace
} // namespace plectora
