// The conversion of the 44100 Hz bar to the host's rate.
#include "lv2/resample.h"
#include "support/casename.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace {

using plectora::lv2::resample;

std::vector<float> sine(double frequency, double rate, std::size_t frames) {
    std::vector<float> out(frames);
    for (std::size_t n = 0; n < frames; ++n)
        out[n] = static_cast<float>(
            0.5 * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(n) / rate));
    return out;
}

// Output frame 0 is input frame 0: the converted sine is the sine at the new rate, with no
// delay, and as long as the input lasts.
TEST(Resample, KeepsTimeAndPitch) {
    const std::vector<float> output = resample(sine(1000.0, 44100.0, 44100), 44100.0, 48000.0);
    ASSERT_EQ(output.size(), 48000u);
    const std::vector<float> expected = sine(1000.0, 48000.0, 48000);
    for (std::size_t n = 1000; n < 47000; ++n)
        ASSERT_NEAR(output[n], expected[n], 1e-5) << "at frame " << n;
}

struct RateCase {
    const char* name;
    double inrate;
    double outrate;
};

const RateCase unusablerates[] = {
    {"NaN", 44100.0, std::numeric_limits<double>::quiet_NaN()},
    {"NaNInput", std::numeric_limits<double>::quiet_NaN(), 48000.0},
    {"Negative", 44100.0, -48000.0},
    {"Zero", 44100.0, 0.0},
    {"ZeroInput", 0.0, 48000.0},
    {"Infinite", 44100.0, std::numeric_limits<double>::infinity()},
    {"Huge", 44100.0, 1e300},
};

class UnusableRate : public testing::TestWithParam<RateCase> {};

// Refused before any size is computed from it.
TEST_P(UnusableRate, IsRefused) {
    EXPECT_THROW(resample(sine(1000.0, 44100.0, 4410), GetParam().inrate, GetParam().outrate),
                 std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Rates, UnusableRate, testing::ValuesIn(unusablerates),
                         plectora::testsupport::CaseName());

} // namespace
