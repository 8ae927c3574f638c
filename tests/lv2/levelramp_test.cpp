// The output level: untouched frames at 0 dB, a straight 20 ms move to a new level, and the
// level itself once there, whatever the blocks.
#include "lv2/levelramp.h"
#include "support/casename.h"
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace plectora::lv2 {
namespace {

// Frames no gain leaves as they are by chance: odd values, tiny ones, negative zero.
std::vector<float> noise(std::size_t frames) {
    std::vector<float> out(frames);
    std::uint32_t x = 12345;
    for (float& s : out) {
        x = x * 1664525u + 1013904223u;
        s = static_cast<float>(static_cast<std::int32_t>(x)) / 2147483648.0f;
    }
    out[3] = 1e-40f;
    out[5] = -0.0f;
    return out;
}

// frames through ramp in blocks of block.
std::vector<float> applied(LevelRamp& ramp, std::vector<float> frames, std::uint32_t block) {
    for (std::size_t at = 0; at < frames.size(); at += block)
        ramp.apply(frames.data() + at,
                   static_cast<std::uint32_t>(std::min<std::size_t>(block, frames.size() - at)));
    return frames;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(LevelRamp, AtZeroDecibelsLeavesEveryBit) {
    LevelRamp ramp(44100.0);
    const std::vector<float> input = noise(5000);
    EXPECT_TRUE(sameBits(applied(ramp, input, 97), input));
    ramp.target(0.0f);
    EXPECT_TRUE(sameBits(applied(ramp, input, 4096), input));
}

struct RampCase {
    const char* name;
    double rate;
    float from; // dB, reached before
    float to;
    std::uint32_t block;
};
void PrintTo(const RampCase& c, std::ostream* os) {
    *os << c.name;
}

const RampCase rampcases[] = {
    {"DownTo6dBBelow", 44100.0, 0.0f, -6.0f, 256},    {"UpToTheTop", 48000.0, 0.0f, 6.0f, 33},
    {"DownToTheBottom", 96000.0, 0.0f, -60.0f, 4096}, {"BackToZero", 44100.0, -20.0f, 0.0f, 1},
    {"BetweenTwoLevels", 22050.0, 3.0f, -3.0f, 100},
};

class LevelRamps : public testing::TestWithParam<RampCase> {};

// Frames of 1 show the gain itself: it moves from the old level to the new one over 20 ms in
// equal steps, and from then on is the new level exactly.
TEST_P(LevelRamps, MoveInAStraightLineToTheLevel) {
    const RampCase& c = GetParam();
    LevelRamp ramp(c.rate);
    const auto rampframes = static_cast<std::size_t>(c.rate * 0.020);
    const float from = static_cast<float>(std::pow(10.0, c.from / 20.0));
    const float to = c.to == 0.0f ? 1.0f : static_cast<float>(std::pow(10.0, c.to / 20.0));
    ramp.target(c.from);
    applied(ramp, std::vector<float>(rampframes, 1.0f), c.block);
    ramp.target(c.to);
    const std::vector<float> gain =
        applied(ramp, std::vector<float>(3 * rampframes, 1.0f), c.block);

    const float step = std::abs(to - from) / static_cast<float>(rampframes);
    float previous = from;
    for (std::size_t k = 0; k < rampframes; ++k) {
        ASSERT_LE(std::abs(gain[k] - previous), step * 1.001f) << "at frame " << k;
        ASSERT_EQ(gain[k] > previous, to > from) << "at frame " << k;
        previous = gain[k];
    }
    EXPECT_NEAR(gain[rampframes - 1], to, step) << "the move's last frame";
    for (std::size_t k = rampframes; k < gain.size(); ++k)
        ASSERT_EQ(gain[k], to) << "at frame " << k;
    if (c.to == 0.0f) {
        const std::vector<float> input = noise(1000);
        EXPECT_TRUE(sameBits(applied(ramp, input, c.block), input));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRamps, testing::ValuesIn(rampcases), testsupport::CaseName());

// A new level in the middle of a move goes on from where the gain is, without a jump.
TEST(LevelRamp, ANewLevelMidwayMovesOnFromTheGainReached) {
    LevelRamp ramp(44100.0);
    ramp.target(-40.0f);
    const std::vector<float> first = applied(ramp, std::vector<float>(400, 1.0f), 64);
    ramp.target(0.0f);
    const std::vector<float> second = applied(ramp, std::vector<float>(2000, 1.0f), 64);
    const float step = (1.0f - first.back()) / 882.0f;
    EXPECT_NEAR(second.front() - first.back(), step, step * 0.01f);
    EXPECT_EQ(second[882], 1.0f);
}

} // namespace
} // namespace plectora::lv2
