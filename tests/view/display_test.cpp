/*
 * Checks how the display routines turn the pattern and the settings into what the view shows: step
 * blocks, fretboard, pitch labels, cursor and lamps. Each test builds its own DisplayModel, sets
 * model fields, calls one or more routines on its member m and reads the view back. Many first put
 * the view into a wrong or unusual state, so that a routine that does nothing, or too much, is
 * noticed. Steps are numbered from 1, while the cursor array is indexed from 0. Several tests also
 * check that drawing leaves the pattern unchanged.
 */
#include <gtest/gtest.h>

#include "support/casename.h"
#include "support/displaymodel.h"

namespace plectora {
namespace {

struct BlockCase {
    const char* name;
    int step;
    std::uint8_t level;
    std::uint8_t hammer;
    BlockFill fill;
};

class ColourBlocks : public testing::TestWithParam<BlockCase> {};

// The level is decided first: 0 gives light green even with the hammer flag set. For a step that
// is on, any nonzero hammer byte, 255 as well as 1, gives grey, and 0 gives black.
TEST_P(ColourBlocks, FillFollowsLevelAndHammer) {
    const BlockCase& c = GetParam();
    DisplayModel d;
    d.m.pattern.step(c.step).level = c.level;
    d.m.pattern.step(c.step).hammer = c.hammer;
    d.m.colourblocks();
    EXPECT_EQ(d.m.view.block(c.step), c.fill);
    // colouring never changes the model
    EXPECT_EQ(d.m.pattern.step(c.step).hammer, c.hammer);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ColourBlocks,
    testing::Values(BlockCase{"HammerOnIsGrey", 5, 100, 1, BlockFill::grey},
                    BlockCase{"OffIsLightGreen", 5, 0, 1, BlockFill::lightgreen},
                    BlockCase{"AnyLevelIsOn", 9, 50, 0, BlockFill::black},
                    BlockCase{"PluckedIsBlack", 16, 100, 0, BlockFill::black},
                    BlockCase{"AnyHammerByteIsGrey", 16, 100, 255, BlockFill::grey}),
    testsupport::CaseName());

TEST(ColourBlocks, RecoloursEveryBlock) {
    DisplayModel d;
    // Starts with all blocks black, so the fifteen steps that are off must really be repainted;
    // step 3 must stay black.
    d.m.view.blockfill.fill(BlockFill::black);
    d.play(3, 48);
    d.m.colourblocks();
    for (int k = 1; k <= 16; ++k)
        EXPECT_EQ(d.m.view.block(k), k == 3 ? BlockFill::black : BlockFill::lightgreen) << k;
}

// The codes do not count semitones: 48 is C3, but 60, twelve higher, is A#3, only ten semitones
// up. A label therefore cannot be worked out from the code by adding.
struct FretboardCase {
    const char* name;
    std::uint8_t level;
    std::uint16_t note;
    int filled;        // the code filled, or 0 for none
    const char* label; // the current step's pitch label afterwards
};

class UpdateFretboard : public testing::TestWithParam<FretboardCase> {};

// Codes 39 to 74 have a place on the fretboard. The cases just outside, 38 and 75, and code 0 must
// give "-" and no filled fret, as a step that is off does.
TEST_P(UpdateFretboard, ShowsOnlyTheCurrentStepsNote) {
    const FretboardCase& c = GetParam();
    DisplayModel d;
    d.m.settings.currentstep = 4;
    d.m.pattern.step(4).level = c.level;
    d.m.pattern.step(4).note = c.note;
    // All frets start filled, so a count of 1 or 0 afterwards proves that the old marks were
    // cleared.
    d.m.view.fretfilled.fill(true);
    // The labels on either side of step 4 must survive, whatever text they hold.
    d.m.view.label(3) = "C3";
    d.m.view.label(5) = "130";
    // The popup starts visible and enabled, so that switching both off can be seen.
    d.m.view.dampenpopup = {true, true, 200, 70};
    d.m.updatefretboard();
    EXPECT_EQ(d.m.view.label(4), c.label);
    EXPECT_EQ(d.filledcount(), c.filled != 0 ? 1 : 0);
    // 0 means that no fret is expected, so there is no code to look up; the count above covers
    // that case.
    if (c.filled != 0) {
        EXPECT_TRUE(d.filled(static_cast<std::uint16_t>(c.filled)));
    }
    EXPECT_EQ(d.m.view.label(3), "C3");
    EXPECT_EQ(d.m.view.label(5), "130");
    EXPECT_FALSE(d.m.view.dampenpopup.visible);
    EXPECT_FALSE(d.m.view.dampenpopup.enabled);
}

INSTANTIATE_TEST_SUITE_P(Steps, UpdateFretboard,
                         testing::Values(FretboardCase{"on", 100, 48, 48, "C3"},
                                         FretboardCase{"lowest", 100, 39, 39, "E2"},
                                         FretboardCase{"highest", 100, 74, 74, "A4"},
                                         FretboardCase{"off", 0, 48, 0, "-"},
                                         FretboardCase{"codezero", 100, 0, 0, "-"},
                                         FretboardCase{"belowtable", 100, 38, 0, "-"},
                                         FretboardCase{"abovetable", 100, 75, 0, "-"}),
                         testsupport::CaseName());

TEST(SetActiveStep, MovesTheOnlyCursorAndRefreshesTheStep) {
    DisplayModel d;
    d.play(6, 48, 1);
    // Puts the cursor on another step first, so the count of 1 below shows that the old cursor was
    // removed.
    d.m.setactivestep(2);
    // Set after the first move, because a move hides the popup.
    d.m.view.dampenpopup.visible = true;
    d.m.setactivestep(6);
    EXPECT_EQ(d.m.settings.currentstep, 6);
    EXPECT_EQ(d.cursorcount(), 1);
    // Index 5 is step 6.
    EXPECT_TRUE(d.m.view.cursorshown[5]);
    EXPECT_EQ(d.m.view.hammerled, Lamp::lit);
    EXPECT_TRUE(d.filled(48));
    EXPECT_EQ(d.m.view.label(6), "C3");
    EXPECT_FALSE(d.m.view.dampenpopup.visible);
}

TEST(SetActiveStep, SameStepKeepsItsCursorAndRefreshes) {
    DisplayModel d;
    d.play(7, 60);
    d.m.setactivestep(7);
    // Label, fretboard and popup are spoiled on purpose after the first call. Selecting the same
    // step again must repair them, so the routine may not return early when the step has not
    // changed.
    d.m.view.label(7) = "132";
    d.m.view.fretfilled.fill(false);
    d.m.view.dampenpopup.visible = true;
    d.m.setactivestep(7);
    EXPECT_EQ(d.cursorcount(), 1);
    EXPECT_TRUE(d.m.view.cursorshown[6]);
    EXPECT_EQ(d.m.view.label(7), "A#3");
    EXPECT_TRUE(d.filled(60));
    EXPECT_FALSE(d.m.view.dampenpopup.visible);
}

// Covers the case with no earlier cursor to remove: a new view shows none, and the first move must
// show exactly one.
TEST(SetActiveStep, FirstMoveShowsOneCursor) {
    DisplayModel d;
    ASSERT_EQ(d.cursorcount(), 0);
    d.m.setactivestep(1);
    EXPECT_EQ(d.cursorcount(), 1);
    EXPECT_TRUE(d.m.view.cursorshown[0]);
}

struct HammerCase {
    const char* name;
    int step;
    // A byte used as a flag: 7 lights the lamp just as 1 does.
    std::uint8_t hammer;
    Lamp lamp;
};

class UpdateHammer : public testing::TestWithParam<HammerCase> {};

// The display routines only show: that step 1 is plucked is the pattern's rule, kept where a
// pattern comes in and by the edits (their own tests).
TEST_P(UpdateHammer, LampShowsTheFlagAndLeavesThePatternAlone) {
    const HammerCase& c = GetParam();
    DisplayModel d;
    d.m.settings.currentstep = c.step;
    d.m.pattern.step(c.step).hammer = c.hammer;
    // A copy of the whole pattern, so a change to any step is noticed, not just to the current
    // one.
    const Pattern before = d.m.pattern;
    d.m.updatehammer();
    EXPECT_EQ(d.m.pattern, before);
    EXPECT_EQ(d.m.view.hammerled, c.lamp);
}

INSTANTIATE_TEST_SUITE_P(Steps, UpdateHammer,
                         testing::Values(HammerCase{"StepOnePlucked", 1, 0, Lamp::dark},
                                         HammerCase{"HammerOnLit", 2, 1, Lamp::lit},
                                         HammerCase{"PluckedDark", 2, 0, Lamp::dark},
                                         HammerCase{"AnyByteLit", 16, 7, Lamp::lit}),
                         testsupport::CaseName());

TEST(UpdateHammer, MovingTheCursorToStepOneLeavesThePatternAlone) {
    DisplayModel d;
    // Sets a flag that step 1 should not have. Moving the cursor there must leave it in place,
    // since correcting it is not the display's task.
    d.m.pattern.step(1).hammer = 1;
    d.m.setactivestep(1);
    EXPECT_EQ(d.m.pattern.step(1).hammer, 1);
}

// Mode 0 darkens both lamps, 1 lights the first and 2 the second. With other values, such as 3 or
// -1, the first is lit and the second keeps what it showed.
struct AdvCase {
    const char* name;
    std::int32_t mode;
    Lamp all;
    Lamp mark;
};

class AdvLeds : public testing::TestWithParam<AdvCase> {};

// The lamps start lit and empty, so that "unchanged" shows.
TEST_P(AdvLeds, ShowTheMode) {
    DisplayModel d;
    d.m.view.advledall = Lamp::lit;
    // A state that no mode from 0 to 2 produces, so finding it afterwards means the lamp was not
    // touched.
    d.m.view.advledmark = Lamp::empty;
    d.m.settings.advancemode = GetParam().mode;
    d.m.doadvleds();
    EXPECT_EQ(d.m.view.advledall, GetParam().all);
    EXPECT_EQ(d.m.view.advledmark, GetParam().mark);
}

INSTANTIATE_TEST_SUITE_P(Modes, AdvLeds,
                         testing::Values(AdvCase{"Off", 0, Lamp::dark, Lamp::dark},
                                         AdvCase{"EachStep", 1, Lamp::lit, Lamp::dark},
                                         AdvCase{"Checked", 2, Lamp::dark, Lamp::lit},
                                         AdvCase{"UnknownLeavesMark", 3, Lamp::lit, Lamp::empty},
                                         AdvCase{"NegativeLeavesMark", -1, Lamp::lit, Lamp::empty}),
                         testsupport::CaseName());

TEST(SettingLamps, OneOfEachPairIsLit) {
    DisplayModel d;
    // Both passes use the same model, so the second must also darken the lamps that the first one
    // lit.
    for (bool on : {true, false}) {
        d.m.settings.nylon = on;
        d.m.settings.loopmode = on;
        d.m.dostringleds();
        d.m.doendleds();
        EXPECT_EQ(d.m.view.nylonled, on ? Lamp::lit : Lamp::dark);
        EXPECT_EQ(d.m.view.steelled, on ? Lamp::dark : Lamp::lit);
        EXPECT_EQ(d.m.view.loopled, on ? Lamp::lit : Lamp::dark);
        EXPECT_EQ(d.m.view.decayled, on ? Lamp::dark : Lamp::lit);
    }
}

} // namespace
} // namespace plectora
