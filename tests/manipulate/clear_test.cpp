/*
 * Checks clearClick field by field, then puts clearing and the two randomizing operations through
 * one parameterised test of the end state they share. Both tests bring the MainModel of a
 * DisplayModel into a state unlike the expected one, run the operation once and compare pattern,
 * settings and view.
 */
#include "manipulate/patterntools.h"
#include "operations.h"
#include "pattern/patternsettings.h"
#include "support/casename.h"
#include "support/displaymodel.h"
#include <gtest/gtest.h>

namespace plectora {
namespace {

TEST(Clear, SilencesEveryStepOnTheOpenLowEAndResetsOnlyTheShuffle) {
    DisplayModel d;
    MainModel& m = d.m;
    for (int k = 1; k <= stepcount; ++k) {
        // No field but the last may already hold its cleared value, or a field that clearing
        // missed would pass: the notes run from 41 to 56, never 39.
        m.pattern.step(k) = TStepRec{1,  static_cast<std::uint16_t>(40 + k), levelon, 9,
                                     12, static_cast<std::uint8_t>(k)};
        m.view.label(k) = "x";
    }
    m.settings.shuffle = 25;
    m.view.shuffletext = "25";
    m.view.speedtext = "140";
    m.settings.tempo = 140;
    m.settings.nylon = true;
    m.settings.loopmode = false;
    m.settings.advancemode = advancemodes::checkedsteps;
    m.view.globaldampbar = 7;

    clearClick(m);

    for (int k = 1; k <= stepcount; ++k) {
        // The last field keeps its k, so clearing must write the other fields one by one and not
        // replace the whole record.
        const TStepRec expected{0, 39, 0, 0, 0, static_cast<std::uint8_t>(k)};
        EXPECT_EQ(m.pattern.step(k), expected) << "step " << k;
        EXPECT_EQ(m.view.label(k), "-") << "step " << k;
    }
    EXPECT_EQ(m.settings.shuffle, 0);
    EXPECT_EQ(m.view.shuffletext, "0");
    EXPECT_EQ(m.view.speedtext, "140");
    EXPECT_EQ(m.settings.tempo, 140);
    EXPECT_TRUE(m.settings.nylon);
    EXPECT_FALSE(m.settings.loopmode);
    EXPECT_EQ(m.settings.advancemode, 2);
    EXPECT_EQ(m.view.globaldampbar, 7);
}

// Every whole-pattern operation ends with the blocks redrawn and the cursor on step 1.
class EndsOnStepOne : public testing::TestWithParam<NamedOperation> {};

// Stands still, so that a seed taken from it is the same on every run.
std::uint64_t fixedclock() {
    return 1;
}

TEST_P(EndsOnStepOne, WithStepOneNotAHammerOnAndTheBlocksInLine) {
    DisplayModel d;
    MainModel& m = d.m;
    m.renderer.seedclock = fixedclock;
    // hammer-ons everywhere but on step 1, which is always plucked
    for (int k = 1; k <= stepcount; ++k)
        d.play(k, static_cast<std::uint16_t>(39 + 2 * k), k > 1 ? 1 : 0);
    // Cursor and popup start away from the expected end, so only the operation can bring them
    // there.
    m.setactivestep(7);
    m.view.dampenpopup.visible = true;

    GetParam().run(m);

    EXPECT_EQ(m.settings.currentstep, 1);
    EXPECT_EQ(m.pattern.step(1).hammer, 0);
    EXPECT_EQ(d.cursorcount(), 1);
    EXPECT_TRUE(m.view.cursorshown[0]);
    EXPECT_FALSE(m.view.dampenpopup.visible);
    // The copy is coloured afresh from the same pattern; equal fills mean the operation had
    // already redrawn its blocks.
    MainModel redrawn(m);
    redrawn.colourblocks();
    EXPECT_EQ(m.view.blockfill, redrawn.view.blockfill);
}

INSTANTIATE_TEST_SUITE_P(WholePatternOperations, EndsOnStepOne,
                         testing::Values(NamedOperation{"RandomizeAll", &RandomallClick},
                                         NamedOperation{"RandomizeOrder", &mixupnotesClick},
                                         NamedOperation{"ClearPattern", &clearClick}),
                         testsupport::CaseName());

} // namespace
} // namespace plectora
