/*
 * Compares the string renderer sample by sample with a slow reference, over patterns chosen for
 * their edge cases. Every bar is rendered as steel and as nylon from the same fixed burst, and its
 * length is checked too where the case gives one. A second table needs no reference: it renders
 * damaged records beside their valid likenesses and expects equal samples.
 */
#include "synth/karplus.h"

#include "referencestring.h"
#include "rendercase.h"
#include "support/casename.h"
#include "synth/excitation.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace plectora {
namespace {

Pattern allsteps(std::uint16_t code, bool plays) {
    Pattern pattern;
    for (int k = 1; k <= stepcount; ++k) {
        pattern.step(k) =
            TStepRec{0, code, static_cast<std::uint8_t>(plays ? levelon : 0), 0, 0, 0};
    }
    return pattern;
}

// Every kind of step: plucks, hammer-ons up and down, silences, damping.
Pattern mixed() {
    Pattern pattern;
    const std::uint16_t codes[stepcount] = {41, 74, 39, 60, 60, 45, 70, 39,
                                            52, 66, 43, 74, 58, 63, 48, 55};
    // Steps 2, 5, 8, 11 and 14 are hammer-ons: step 2 goes up from 41 to 74, step 11 down from 66
    // to 43. Steps 3, 8 and 13 have level 0, so step 8 is a hammer-on that is silent.
    for (int k = 1; k <= stepcount; ++k) {
        TStepRec& step = pattern.step(k);
        step.note = codes[k - 1];
        step.level = (k % 5 == 3) ? 0 : levelon;
        step.hammer = (k % 3 == 2) ? 1 : 0;
        step.damp = static_cast<std::int8_t>(k);
    }
    return pattern;
}

// The generator is made anew from a fixed seed, so every call returns the same burst. Tests that
// call this once for each render they compare depend on it.
SampleBuffer seededburst() {
    Random random(2024);
    return drawexcitation(random);
}

struct CountCase {
    const char* name;
    Pattern pattern;
    std::int16_t tempo;
    std::int16_t shuffle;
    bool loopmode;
    std::size_t samples; // 0: only that the count and the render agree
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderBarTest : public testing::TestWithParam<CountCase> {};

TEST_P(RenderBarTest, MatchesTheReferenceAndTheCount) {
    const CountCase& c = GetParam();
    const StepBoundaries boundaries = steptimes(c.tempo, c.shuffle, c.loopmode);
    const SampleBuffer pluckbuf = seededburst();
    for (const bool nylon : {false, true}) {
        const auto samples = testsupport::render(boundaries, c.pattern, nylon, pluckbuf);
        EXPECT_EQ(samples, testsupport::referencerender(boundaries, c.pattern, nylon, pluckbuf))
            << (nylon ? "nylon" : "steel");
        if (c.samples != 0) {
            EXPECT_EQ(samples.size(), c.samples);
        }
    }
}

Pattern withevery(const Pattern& pattern, std::uint16_t code, std::int8_t damp) {
    Pattern result = pattern;
    for (int k = 1; k <= stepcount; ++k) {
        result.step(k).note = code;
        result.step(k).damp = damp;
    }
    return result;
}

// A string damped hard until it holds one value, ringing on through silent steps, then
// hammered to a longer period, whose cycle reaches samples the settled one never used, then
// plucked again.
Pattern settling() {
    Pattern pattern = allsteps(74, false);
    pattern.step(1) = TStepRec{0, 74, levelon, 0, 16, 0};
    // A hammer-on does not refill the string. The period grows from 100 to 535 samples, so the
    // cycle now reads positions 101 to 535, which still hold the burst of step 1.
    pattern.step(9) = TStepRec{1, 39, levelon, 0, 14, 0};
    pattern.step(13) = TStepRec{0, 52, levelon, 0, 16, 0};
    return pattern;
}

Pattern damaged() {
    Pattern pattern = mixed();
    const std::uint16_t codes[] = {0, 1, 38, 75, 65535};
    for (int k = 1; k <= stepcount; ++k) {
        pattern.step(k).note = codes[k % 5];
        // Even steps get -126 up to -112 and odd ones 126 down to 112, all outside the 0 to 16 of
        // a valid record.
        pattern.step(k).damp = static_cast<std::int8_t>(k % 2 == 0 ? -128 + k : 127 - k);
    }
    return pattern;
}

// The second term counts the extra sample written at the end of each cycle: N samples of steps
// with period P give (N - 1) / (P - 1) more, rounded down. Code 39 fits P = 535, as 88191 / 534
// gives 165; code 74 fits P = 100, as 88191 / 99 gives 890. When no step plays, the period is the
// code itself, so 88191 / 38 gives 2320.
INSTANTIATE_TEST_SUITE_P(
    Bars, RenderBarTest,
    testing::Values(CountCase{"LowELoop", allsteps(39, true), 120, 0, true, 88192 + 165},
                    CountCase{"LowEDecay", allsteps(39, true), 120, 0, false, 352800 + 660},
                    CountCase{"HighALoop", allsteps(74, true), 120, 0, true, 88192 + 890},
                    CountCase{"HighADecay", allsteps(74, true), 120, 0, false, 352800 + 3563},
                    CountCase{"SilentAtCode39", allsteps(39, false), 120, 0, true, 88192 + 2320},
                    CountCase{"MixedShuffled", mixed(), 96, 50, true, 0},
                    CountCase{"MixedSlowDecay", mixed(), 30, 17, false, 0},
                    CountCase{"MixedFast", mixed(), 303, 33, true, 0},
                    CountCase{"Damaged", damaged(), 57, 30, false, 0},
                    CountCase{"SettlingDecay", settling(), 30, 0, false, 0},
                    CountCase{"HalvingDamp", withevery(mixed(), 44, 45), 183, 10, true, 0}),
    testsupport::CaseName());

// No step plucks, so the burst must never reach the output. An empty output would pass here as
// well; the case SilentAtCode39 fixes the length for the same pattern and tempo.
TEST(Karplus, SilentPatternWritesZeros) {
    StringState state;
    testsupport::CollectingSink sink;
    Karplus(steptimes(120, 0, true), allsteps(39, false), true, seededburst(), state, sink);
    EXPECT_TRUE(std::all_of(sink.samples().begin(), sink.samples().end(),
                            [](std::int16_t s) { return s == 0; }));
}

// Records only a damaged file holds, and the records they render like.
struct DamagedCase {
    const char* name;
    std::uint16_t code;
    std::int8_t damp;
    std::uint16_t likecode;
    std::int8_t likedamp;
};

class DamagedRecordTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedRecordTest, RendersLikeTheNearestValidRecord) {
    const DamagedCase c = GetParam();
    const StepBoundaries boundaries = steptimes(120, 50, false);
    // The silent base matters because there the code of step 1 alone sets the period, while in the
    // mixed one the steps that play set it.
    for (const Pattern& base : {mixed(), allsteps(0, false)}) {
        for (const bool nylon : {false, true}) {
            const auto damaged = testsupport::render(boundaries, withevery(base, c.code, c.damp),
                                                     nylon, seededburst());
            const auto like = testsupport::render(
                boundaries, withevery(base, c.likecode, c.likedamp), nylon, seededburst());
            EXPECT_EQ(damaged, like);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, DamagedRecordTest,
                         testing::Values(DamagedCase{"CodeZero", 0, 4, 39, 4},
                                         DamagedCase{"CodeOne", 1, 4, 39, 4},
                                         DamagedCase{"CodeBelowTable", 38, 4, 39, 4},
                                         DamagedCase{"CodeAboveTable", 75, 4, 74, 4},
                                         DamagedCase{"CodeLargest", 65535, 4, 74, 4},
                                         DamagedCase{"DampLowest", 50, -128, 50, 0},
                                         // No valid twin: it only has to stay in bounds.
                                         DamagedCase{"DampHighest", 50, 127, 50, 127}),
                         testsupport::CaseName());

} // namespace
} // namespace plectora
