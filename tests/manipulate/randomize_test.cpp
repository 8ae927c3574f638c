/*
 * Checks the two randomize operations over many seeds, and pickstep, which chooses a source step
 * for one target position. The fixture fills the pattern with records that can be told apart and
 * installs a clock that yields a new seed at each reading, so repeated runs see different draws.
 * After each run the tests compare the pattern with the known starting values and the labels in
 * the view with the pattern. A parameterised test at the end swaps in a constant clock to show
 * that the result depends on the seed alone.
 */
#include "manipulate/patterntools.h"
#include "manipulate/stepshuffle.h"
#include "operations.h"
#include "pattern/notetable.h"
#include "support/casename.h"
#include "support/displaymodel.h"
#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>

namespace plectora {
namespace {

// The clock the randomize operations read: a new seed at every reading.
std::uint64_t seedcounter = 0;
// The counter is shared by the fixture's tests and not reset between them, so the seeds a test
// gets depend on what ran before it in the same process.
std::uint64_t countingclock() {
    return ++seedcounter;
}

constexpr int runs = 400;

// Sixteen distinguishable records: each carries its own step number in setting and spare.
struct RandomizeFixture : testing::Test {
    DisplayModel d;
    MainModel& m = d.m;

    void SetUp() override {
        m.renderer.seedclock = countingclock;
        // The values differ between steps on purpose: notes run from 41 to 71, odd steps carry a
        // hammer, and steps 3, 6, 9, 12 and 15 are off.
        for (int k = 1; k <= stepcount; ++k) {
            TStepRec& s = m.pattern.step(k);
            s.hammer = static_cast<std::uint8_t>(k % 2);
            s.note = static_cast<std::uint16_t>(39 + 2 * k);
            s.level = k % 3 == 0 ? 0 : levelon;
            s.setting = static_cast<std::uint16_t>(k);
            s.damp = static_cast<std::int8_t>(k);
            s.spare = static_cast<std::uint8_t>(k);
        }
        m.colourblocks();
        m.setactivestep(1);
    }
};

// Both operations must refresh the labels as well as the pattern, so each label is recomputed from
// its step and compared.
void expectlabelsfollowthesteps(MainModel& m) {
    for (int k = 1; k <= stepcount; ++k)
        EXPECT_EQ(m.view.label(k), pitchlabeltext(m.pattern.step(k))) << "step " << k;
}

TEST_F(RandomizeFixture, RandomizeAllDrawsEveryPositionAndLeavesDampingSettingAndSpare) {
    std::array<bool, fretpositioncount> drawn{};
    std::array<int, 2> hammers{}, levels{};
    for (int run = 0; run < runs; ++run) {
        RandomallClick(m);
        for (int k = 1; k <= stepcount; ++k) {
            const TStepRec& s = m.pattern.step(k);
            ASSERT_GE(s.note, firstfret);
            ASSERT_LE(s.note, lastfret);
            // The note code becomes a zero-based index, so firstfret lands in slot 0 and lastfret
            // in the last slot.
            drawn[static_cast<std::size_t>(s.note - firstfret)] = true;
            ASSERT_TRUE(s.level == 0 || s.level == levelon);
            ASSERT_LE(s.hammer, 1);
            ++levels[s.level == 0 ? 0 : 1];
            // Step 1 is left out of the hammer count, which therefore covers 15 draws a run and
            // not 16.
            if (k > 1) ++hammers[s.hammer];
            // The pattern is not restored between runs, so these three checks would also catch a
            // change that builds up slowly.
            ASSERT_EQ(s.damp, k);
            ASSERT_EQ(s.setting, k);
            ASSERT_EQ(s.spare, k);
        }
        expectlabelsfollowthesteps(m);
    }
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), false), 0);
    // The rarer value must exceed a third of the draws: 2000 of 6000 for the hammer, and 2133 of
    // 6400 for the level below.
    EXPECT_GT(std::min(hammers[0], hammers[1]), runs * 15 / 3);
    EXPECT_GT(std::min(levels[0], levels[1]), runs * 16 / 3);
}

TEST_F(RandomizeFixture, RandomizeOrderMovesWholeRecordsAndNeverPutsStepSixteenFirst) {
    const Pattern original = m.pattern;
    std::array<bool, stepcount + 1> firstsource{};
    bool orderchanged = false;
    for (int run = 0; run < runs; ++run) {
        const Pattern before = m.pattern;
        mixupnotesClick(m);
        std::array<bool, stepcount + 1> seen{};
        for (int k = 1; k <= stepcount; ++k) {
            // The setting word names the record's original step, so it tells where the record came
            // from after the move.
            const int source = m.pattern.step(k).setting;
            ASSERT_GE(source, 1);
            ASSERT_LE(source, stepcount);
            ASSERT_FALSE(seen[static_cast<std::size_t>(source)]) << "record " << source << " twice";
            seen[static_cast<std::size_t>(source)] = true;
            TStepRec expected = original.step(source);
            // Whichever record arrives first loses its hammer; its other fields must match the
            // original exactly.
            if (k == 1) expected.hammer = 0;
            ASSERT_EQ(m.pattern.step(k), expected) << "step " << k;
        }
        firstsource[static_cast<std::size_t>(m.pattern.step(1).setting)] = true;
        orderchanged = orderchanged || !(m.pattern == before);
        expectlabelsfollowthesteps(m);
        // Starting again from the original keeps a hammer cleared in one run from spoiling the
        // comparison in the next.
        m.pattern = original;
    }
    EXPECT_FALSE(firstsource[stepcount]);
    // Slot 0 is unused and slot 16 must stay false, so the range covers sources 1 to 15, each of
    // which has to come first at least once.
    EXPECT_EQ(std::count(firstsource.begin() + 1, firstsource.end() - 1, false), 0);
    EXPECT_TRUE(orderchanged);
}

// The hammer here is 0 because the operation clears it on step 1; a 1 would make the patterns
// differ even though the records are alike.
TEST_F(RandomizeFixture, RandomizeOrderLeavesAPatternOfLikeStepsAsItWas) {
    for (int k = 1; k <= stepcount; ++k)
        m.pattern.step(k) = TStepRec{0, 57, levelon, 3, 4, 5};
    const Pattern before = m.pattern;
    mixupnotesClick(m);
    EXPECT_EQ(m.pattern, before);
}

TEST(Pickstep, TheLastTargetTakesTheOneSourceLeftWithoutMarkingIt) {
    Pattern sources;
    for (int k = 1; k <= stepcount; ++k)
        sources.step(k).setting = static_cast<std::uint16_t>(k);
    for (int left = 1; left <= stepcount; ++left) {
        StepShuffle work(sources);
        work.taken.fill(true);
        // Marks are zero-based while steps count from 1, so source step left has its mark at left
        // - 1.
        work.taken[static_cast<std::size_t>(left - 1)] = false;
        const auto marks = work.taken;
        Random random(7);
        EXPECT_EQ(pickstep(work, random, 16).setting, left);
        EXPECT_EQ(work.taken, marks);
    }
}

TEST(Pickstep, ASearchPastStepSixteenWrapsToStepOne) {
    Pattern sources;
    for (int k = 1; k <= stepcount; ++k)
        sources.step(k).setting = static_cast<std::uint16_t>(k);
    StepShuffle work(sources);
    work.taken.fill(true);
    work.taken[0] = false; // only source 1 is free: every start from 2 to 15 must wrap
    Random random(11);
    EXPECT_EQ(pickstep(work, random, 15).setting, 1);
    // Target 15 marks the source it takes, unlike target 16 in the test above, which leaves the
    // marks untouched.
    EXPECT_TRUE(work.taken[0]);
}

// Each randomize operation reseeds from the clock, so the same clock reading gives the
// same result whatever the generator held before.
class Reseeding : public testing::TestWithParam<NamedOperation> {};

std::uint64_t fixedclock() {
    return 2002;
}

TEST_P(Reseeding, TheSameClockReadingGivesTheSameResult) {
    std::array<Pattern, 2> results;
    for (std::size_t i = 0; i < results.size(); ++i) {
        DisplayModel d;
        for (int k = 1; k <= stepcount; ++k)
            d.play(k, static_cast<std::uint16_t>(39 + 2 * k));
        d.m.renderer.seedclock = fixedclock;
        d.m.renderer.random.reseed(i); // a different state before the operation
        // One draw after the reseed moves the generator on, so the two passes enter the operation
        // in different states.
        d.m.renderer.random(100);
        GetParam().run(d.m);
        results[i] = d.m.pattern;
    }
    EXPECT_EQ(results[0], results[1]);
}

INSTANTIATE_TEST_SUITE_P(RandomizeOperations, Reseeding,
                         testing::Values(NamedOperation{"RandomizeAll", &RandomallClick},
                                         NamedOperation{"RandomizeOrder", &mixupnotesClick}),
                         testsupport::CaseName());

} // namespace
} // namespace plectora
