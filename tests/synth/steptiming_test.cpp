/*
 * Checks the step lengths, the shuffle offset and the step boundaries in whole samples. The offset
 * is compared with an integer calculation over every tempo from 30 to 303 and every shuffle from 0
 * to 50, with a table of pairs that must come out one lower. The boundary cases, worked at tempo
 * 120, combine both results for loop and decay.
 */
#include "synth/steptiming.h"

#include "support/casename.h"
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <utility>

namespace plectora {
namespace {

// At 44100 samples a second a quarter beat is 661500 / tempo: tempo 40 gives 16537.5, rounded up
// to the even 16538, and tempo 56 gives 11812.5, rounded down to 11812.
struct LengthCase {
    const char* name;
    std::int16_t tempo;
    std::int32_t step;
    std::int32_t fourbars;
};

class StepLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(StepLengthTest, RoundsQuarterAndSixteenBeatsHalfToEven) {
    const LengthCase c = GetParam();
    const StepLength length = steplength(c.tempo);
    EXPECT_EQ(length.step, c.step);
    // The four bars are rounded on their own, not taken as 64 steps: at tempo 120 they are 352800
    // samples, while 64 x 5512 is 352768.
    EXPECT_EQ(length.fourbars, c.fourbars);
}

// 40, 56, 72, 120, 168, 200, 216 and 280 are the tempos whose quarter beat is an exact half.
INSTANTIATE_TEST_SUITE_P(
    Tempos, StepLengthTest,
    testing::Values(
        LengthCase{"Tempo30", 30, 22050, 1411200}, LengthCase{"Tempo40", 40, 16538, 1058400},
        LengthCase{"Tempo56", 56, 11812, 756000}, LengthCase{"Tempo60", 60, 11025, 705600},
        LengthCase{"Tempo72", 72, 9188, 588000}, LengthCase{"Tempo96", 96, 6891, 441000},
        LengthCase{"Tempo120", 120, 5512, 352800}, LengthCase{"Tempo168", 168, 3938, 252000},
        LengthCase{"Tempo200", 200, 3308, 211680}, LengthCase{"Tempo216", 216, 3062, 196000},
        LengthCase{"Tempo280", 280, 2362, 151200}, LengthCase{"Tempo303", 303, 2183, 139723}),
    testsupport::CaseName());

// The pairs where the extended-precision product falls just below an exact half.
constexpr std::array<std::pair<int, int>, 22> lowpairs{{
    {51, 50},  {57, 30},  {58, 30},  {95, 50},  {96, 50},  {113, 25}, {117, 25}, {122, 25},
    {162, 50}, {182, 50}, {183, 10}, {183, 50}, {188, 50}, {194, 15}, {197, 25}, {211, 50},
    {226, 50}, {234, 50}, {241, 30}, {244, 50}, {251, 50}, {297, 50},
}};

// L x shuffle / 100 in whole numbers, an exact half to the even neighbour.
std::int32_t exactoffset(std::int32_t step, int shuffle) {
    // Whole numbers avoid the floating-point error that the low pairs are about. Step and shuffle
    // must not be negative, since the remainder would then be negative too.
    const std::int64_t hundredths = std::int64_t{step} * shuffle;
    std::int64_t q = hundredths / 100;
    const std::int64_t r = hundredths % 100;
    // Exactly 50 hundredths round up only from an odd quotient: 6891 x 50 = 344550 gives 3445 and
    // remainder 50, so the result is 3446.
    if (r > 50 || (r == 50 && q % 2 != 0)) ++q;
    return static_cast<std::int32_t>(q);
}

TEST(ShuffleOffset, MatchesExactRoundingExceptTheLowPairs) {
    for (int tempo = 30; tempo <= 303; ++tempo) {
        const std::int32_t step = steplength(static_cast<std::int16_t>(tempo)).step;
        for (int shuffle = 0; shuffle <= 50; ++shuffle) {
            // A pair missing from the table fails as surely as one listed wrongly, because every
            // other pair must match the exact value.
            const bool low = std::find(lowpairs.begin(), lowpairs.end(),
                                       std::pair{tempo, shuffle}) != lowpairs.end();
            const std::int32_t exact = exactoffset(step, shuffle);
            EXPECT_EQ(shuffleoffset(step, static_cast<std::int16_t>(shuffle)),
                      exact - (low ? 1 : 0))
                << "tempo " << tempo << " shuffle " << shuffle;
            if (low) {
                // Guards the table itself: each pair in it must be a true half, otherwise the
                // lower result would have another cause.
                EXPECT_EQ(std::int64_t{step} * shuffle % 100, 50) << "not a half: " << tempo;
            }
        }
    }
}

TEST(ShuffleOffset, TempoNinetySixAtFullShuffleRoundsDown) {
    // The exact offset is 3445.5, which half to even would make 3446; the pair 96 and 50 is in the
    // low table, so 3445 is expected.
    EXPECT_EQ(shuffleoffset(6891, 50), 3445);
}

// Holds the 17 boundaries expected for one setting. Shuffle moves the even entries below 16 later
// by the offset, entry 0 included: with shuffle 50 the offset is 2756, so entry 2 goes from 11024
// to 13780. Odd entries stay in place. The last entry is not shifted; it is 16 steps for a loop
// and the four bars, 352800, for a decay.
struct BoundaryCase {
    const char* name;
    std::int16_t shuffle;
    bool loopmode;
    StepBoundaries expected;
};

// GoogleTest finds this by the type's namespace and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const BoundaryCase& c, std::ostream* os) {
    *os << c.name;
}

class StepTimesTest : public testing::TestWithParam<BoundaryCase> {};

TEST_P(StepTimesTest, TempoOneTwenty) {
    const BoundaryCase c = GetParam();
    EXPECT_EQ(steptimes(120, c.shuffle, c.loopmode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Worked, StepTimesTest,
    testing::Values(BoundaryCase{"Loop",
                                 0,
                                 true,
                                 {0, 5512, 11024, 16536, 22048, 27560, 33072, 38584, 44096, 49608,
                                  55120, 60632, 66144, 71656, 77168, 82680, 88192}},
                    BoundaryCase{"Decay",
                                 0,
                                 false,
                                 {0, 5512, 11024, 16536, 22048, 27560, 33072, 38584, 44096, 49608,
                                  55120, 60632, 66144, 71656, 77168, 82680, 352800}},
                    BoundaryCase{"ShuffledLoop",
                                 50,
                                 true,
                                 {2756, 5512, 13780, 16536, 24804, 27560, 35828, 38584, 46852,
                                  49608, 57876, 60632, 68900, 71656, 79924, 82680, 88192}},
                    BoundaryCase{"ShuffledDecay",
                                 50,
                                 false,
                                 {2756, 5512, 13780, 16536, 24804, 27560, 35828, 38584, 46852,
                                  49608, 57876, 60632, 68900, 71656, 79924, 82680, 352800}},
                    BoundaryCase{"QuarterShuffle",
                                 25,
                                 true,
                                 {1378, 5512, 12402, 16536, 23426, 27560, 34450, 38584, 45474,
                                  49608, 56498, 60632, 67522, 71656, 78546, 82680, 88192}}),
    testsupport::CaseName());

} // namespace
} // namespace plectora
