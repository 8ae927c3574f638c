/*
 * Checks damping in two stages: the damp byte becomes a fixed-point multiplier with 41 fraction
 * bits, and the multiplier is then applied to a sample with rounding. Multipliers are compared
 * with listed values. Rounding is compared with a slower calculation over the whole 16-bit range,
 * so a shortcut in the fast path has to give the same result for each sample, negative ones and
 * exact halves included.
 */
#include "synth/damping.h"

#include "support/casename.h"
#include <gtest/gtest.h>

namespace plectora {
namespace {

struct DampCase {
    const char* name;
    std::int8_t damp;
    DampMultiplier fortybits; // m x 2^40 where that is whole, else 0
    DampMultiplier expected;  // m x 2^41
};

class StepDampingTest : public testing::TestWithParam<DampCase> {};

TEST_P(StepDampingTest, MultiplierIsExact) {
    const DampCase c = GetParam();
    EXPECT_EQ(stepdamping(c.damp), c.expected);
    // A zero marks a case without a 40-bit value, for which this cross-check is skipped.
    if (c.fortybits != 0) {
        EXPECT_EQ(c.expected, 2 * c.fortybits);
    }
}

// The values follow 1.02 - 0.006 x damp, capped at 1. Damp 3 would give 1.002 and so counts as
// undamped, damp 4 gives 0.996 and damp 16 gives 0.924.
INSTANTIATE_TEST_SUITE_P(EditorSettings, StepDampingTest,
                         testing::Values(DampCase{"Damp0", 0, 1099511627776, undamped},
                                         DampCase{"Damp1", 1, 1099511627776, undamped},
                                         DampCase{"Damp2", 2, 1099511627776, undamped},
                                         DampCase{"Damp3", 3, 1099511627776, undamped},
                                         DampCase{"Damp4", 4, 1095113581265, 2190227162530},
                                         DampCase{"Damp5", 5, 1088516511498, 2177033022996},
                                         DampCase{"Damp6", 6, 1081919441732, 2163838883464},
                                         DampCase{"Damp7", 7, 1075322371965, 2150644743930},
                                         DampCase{"Damp8", 8, 1068725302198, 2137450604396},
                                         DampCase{"Damp9", 9, 1062128232432, 2124256464864},
                                         DampCase{"Damp10", 10, 1055531162665, 2111062325330},
                                         DampCase{"Damp11", 11, 1048934092898, 2097868185796},
                                         DampCase{"Damp12", 12, 1042337023132, 2084674046264},
                                         DampCase{"Damp13", 13, 1035739953365, 2071479906730},
                                         DampCase{"Damp14", 14, 1029142883598, 2058285767196},
                                         DampCase{"Damp15", 15, 1022545813832, 2045091627664},
                                         DampCase{"Damp16", 16, 1015948744065, 2031897488130}),
                         testsupport::CaseName());

// Bytes only a damaged file holds: negative ones clamp at 1, large ones fall below 0.5.
INSTANTIATE_TEST_SUITE_P(DamagedBytes, StepDampingTest,
                         testing::Values(DampCase{"MinusOne", -1, 0, undamped},
                                         DampCase{"Lowest", -128, 0, undamped},
                                         DampCase{"JustAbove16", 17, 0, 2018703348596},
                                         DampCase{"Hundred", 100, 0, 923589767332},
                                         DampCase{"Highest", 127, 0, 567347999932}),
                         testsupport::CaseName());

// m x s / 2^41 to nearest, halves to even, worked out by division and remainder.
std::int16_t referencedamp(std::int32_t s, DampMultiplier m) {
    // The product stays within 2^41 x 2^15 = 2^56 in size, which fits 64 bits.
    const std::int64_t p = m * s;
    const std::int64_t one = std::int64_t{1} << dampshift;
    std::int64_t q = p / one;
    std::int64_t r = p % one;
    // Division truncates toward zero, so a negative product is moved to the quotient below with a
    // positive remainder. For -92.4 that turns -92 and -0.4 into -93 and 0.6, which then rounds up
    // to -92.
    if (r < 0) {
        r += one;
        --q;
    }
    // With a multiplier of one half, sample 1 gives 0.5 and stays at 0, while sample 3 gives 1.5
    // and goes to 2.
    if (2 * r > one || (2 * r == one && q % 2 != 0)) ++q;
    return static_cast<std::int16_t>(q);
}

void expectreference(DampMultiplier m) {
    // The counter is wider than a sample because a 16-bit one could not pass 32767 to end the
    // loop. A failed assertion leaves just this helper, so the caller goes on to the next
    // multiplier.
    for (std::int32_t s = -32768; s <= 32767; ++s)
        ASSERT_EQ(dampsample(s, m), referencedamp(s, m)) << "m " << m << " s " << s;
}

TEST(DampSample, AgreesWithDivisionForEverySample) {
    for (int d = -128; d <= 127; ++d)
        expectreference(stepdamping(static_cast<std::int8_t>(d)));
    // 1/2 and 3/4 give exact halves, which the damp bytes never do.
    for (const DampMultiplier m : {undamped / 2, undamped / 2 + undamped / 4, undamped - 1})
        expectreference(m);
}

TEST(DampSample, HalvesComeOnlyFromMultipliersThatCanMakeThem) {
    // 45 is the one damp byte whose multiplier, 0.75, makes exact halves.
    EXPECT_TRUE(canmakehalves(stepdamping(45)));
    for (int d = -128; d <= 127; ++d) {
        const DampMultiplier m = stepdamping(static_cast<std::int8_t>(d));
        // Rounding half up and rounding half to even differ on exact halves: 0.75 x 6 = 4.5 gives
        // 5 one way and 4 the other. Such multipliers are left out here.
        if (canmakehalves(m)) continue;
        for (std::int32_t s = -32768; s <= 32767; ++s) {
            const std::int64_t halfup = (m * s + (std::int64_t{1} << (dampshift - 1))) >> dampshift;
            ASSERT_EQ(dampsample(s, m), halfup) << "damp " << d << " s " << s;
        }
    }
}

struct SampleCase {
    const char* name;
    std::int8_t damp;
    std::int32_t sample;
    std::int16_t expected;
};

class DampedValueTest : public testing::TestWithParam<SampleCase> {};

TEST_P(DampedValueTest, RoundsToNearest) {
    const SampleCase c = GetParam();
    EXPECT_EQ(dampsample(c.sample, stepdamping(c.damp)), c.expected);
}

// At damp 16 the factor is 0.924, so 100 gives 92.4 and -6 gives -5.544, which rounds back to -6.
// That is why a small negative sample does not die away.
INSTANTIATE_TEST_SUITE_P(Worked, DampedValueTest,
                         testing::Values(SampleCase{"Positive", 16, 100, 92},
                                         SampleCase{"Negative", 16, -100, -92},
                                         SampleCase{"SmallNegativeStays", 16, -6, -6},
                                         SampleCase{"UndampedLowest", 0, -32768, -32768},
                                         SampleCase{"UndampedHigh", 0, 32766, 32766},
                                         SampleCase{"DampedHigh", 16, 32766, 30276}),
                         testsupport::CaseName());

} // namespace
} // namespace plectora
