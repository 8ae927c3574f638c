// Step blocks, the hammer-on button, the damping pop-up and the global damping bar.
#include "editor/editing.h"
#include "startedmodel.h"
#include "support/casename.h"
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace plectora {
namespace {

constexpr std::uint16_t d4 = 55; // "F#3"

// on is the state before the press; fill and level are what the press must leave. hammer is stored
// beforehand and shows in the block only while the step is on, which is why LeftOff has hammer 1
// and still ends lightgreen.
struct SwitchCase {
    const char* name;
    int step;
    MouseButton button;
    bool on;
    std::uint8_t hammer;
    BlockFill fill;
    std::uint8_t level;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class StepSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(StepSwitch, TogglesByTheBlockFill) {
    const SwitchCase& c = GetParam();
    StartedModel s;
    MainModel& m = s.m;
    TStepRec& step = m.pattern.step(c.step);
    step.note = d4;
    step.hammer = c.hammer;
    // switchon also recolours, so the press meets a fill that agrees with the level. An off step
    // needs no recolouring, as the constructor coloured the blocks while it was off.
    if (c.on) s.switchon({c.step});
    stepstate(m, c.step, c.button);

    EXPECT_EQ(m.settings.currentstep, c.step);
    EXPECT_EQ(m.view.block(c.step), c.fill);
    EXPECT_EQ(step.level, c.level);
    // The fret display and the label must follow the switch: an on step fills d4 and no other
    // position and shows its note, an off step fills none and shows a dash.
    const bool nowon = c.level != 0;
    EXPECT_EQ(s.filled(d4), nowon);
    EXPECT_EQ(s.filledcount(), nowon ? 1 : 0);
    EXPECT_EQ(m.view.label(c.step), nowon ? "F#3" : "-");
}

// StepOne presses the block the cursor is already on, so a press there must toggle the step and
// not merely select it.
const SwitchCase switchcases[] = {
    {"LeftOnPlucked", 6, MouseButton::left, false, 0, BlockFill::black, levelon},
    {"LeftOnHammerOn", 6, MouseButton::left, false, 1, BlockFill::grey, levelon},
    {"LeftOff", 6, MouseButton::left, true, 1, BlockFill::lightgreen, 0},
    {"MiddleOn", 6, MouseButton::middle, false, 0, BlockFill::black, levelon},
    {"MiddleOff", 6, MouseButton::middle, true, 0, BlockFill::lightgreen, 0},
    {"StepOne", 1, MouseButton::left, false, 0, BlockFill::black, levelon},
};

INSTANTIATE_TEST_SUITE_P(Buttons, StepSwitch, testing::ValuesIn(switchcases),
                         testsupport::CaseName());

// A loaded level other than 100 still counts as on.
TEST(StepSwitch, AnyLevelCountsAsOn) {
    // Writing the level directly leaves the fill as it was, so colourblocks has to run before the
    // press. If 50 were taken as off, the press would set levelon; taken as on, it clears the
    // level to 0.
    StartedModel s;
    s.m.pattern.step(8).level = 50;
    s.m.colourblocks();
    stepstate(s.m, 8, MouseButton::left);
    EXPECT_EQ(s.m.pattern.step(8).level, 0);
    EXPECT_EQ(s.m.view.block(8), BlockFill::lightgreen);
}

// A tool that left the blocks stale: the fill, not the level, decides the switch.
TEST(StepSwitch, DecidesByTheBlockFill) {
    // colourblocks is left out on purpose: the block is still lightgreen while the level is
    // already levelon. A switch by the level would end at 0; a switch by the fill turns the step
    // on and repaints it black.
    StartedModel s;
    s.m.pattern.step(4).level = levelon;
    stepstate(s.m, 4, MouseButton::left);
    EXPECT_EQ(s.m.pattern.step(4).level, levelon);
    EXPECT_EQ(s.m.view.block(4), BlockFill::black);
}

// left and top are where the pop-up must appear for that step. The printed value gives the step
// number, not the name.
struct PopupCase {
    const char* name;
    int step;
    int left;
    int top;
};

void PrintTo(const PopupCase& c, std::ostream* os) {
    *os << "step " << c.step;
}

class DampenPopup : public testing::TestWithParam<PopupCase> {};

// The damping is stored before the press because opening the pop-up loads it into the local bar. A
// right press moves the cursor but must not toggle, so level and fill stay those of an on step.
TEST_P(DampenPopup, RightPressOpensItUnderTheBlock) {
    const PopupCase& c = GetParam();
    StartedModel s;
    MainModel& m = s.m;
    s.switchon({c.step});
    m.pattern.step(c.step).damp = 11;
    stepstate(m, c.step, MouseButton::right);

    EXPECT_EQ(m.settings.currentstep, c.step);
    EXPECT_TRUE(m.view.dampenpopup.visible);
    EXPECT_TRUE(m.view.dampenpopup.enabled);
    EXPECT_EQ(m.view.dampenpopup.left, c.left);
    EXPECT_EQ(m.view.dampenpopup.top, c.top);
    EXPECT_EQ(m.view.localdampbar, 11);
    EXPECT_EQ(m.pattern.step(c.step).level, levelon);
    EXPECT_EQ(m.view.block(c.step), BlockFill::black);
}

// The blocks are not evenly spaced: a pitch of 21 fits step 3 (131 + 2 * 21 = 173) and step 16
// (131 + 15 * 21 = 446), but gives 299 for step 9, where 298 is expected.
INSTANTIATE_TEST_SUITE_P(Steps, DampenPopup,
                         testing::Values(PopupCase{"FirstStep", 1, 131, 70},
                                         PopupCase{"ThirdStep", 3, 173, 70},
                                         PopupCase{"NinthStep", 9, 298, 70},
                                         PopupCase{"LastStep", 16, 446, 70}),
                         testsupport::CaseName());

struct HideCase {
    const char* name;
    void (*act)(MainModel&);
    bool stillshown;
};

void PrintTo(const HideCase& c, std::ostream* os) {
    *os << c.name;
}

class PopupHiding : public testing::TestWithParam<HideCase> {};

// The pop-up is opened on step 3, with step 9 switched on beforehand. Each action then runs on
// that same start, and visible and enabled must change together.
TEST_P(PopupHiding, EveryCursorMoveHidesIt) {
    const HideCase& c = GetParam();
    StartedModel s;
    s.switchon({9});
    stepstate(s.m, 3, MouseButton::right);
    c.act(s.m);
    EXPECT_EQ(s.m.view.dampenpopup.visible, c.stillshown);
    EXPECT_EQ(s.m.view.dampenpopup.enabled, c.stillshown);
}

// The mode is set before the press and release because it decides whether the entry moves the
// cursor: the cases below expect the pop-up to stay with 0 and to go with 1 and 2.
void entry(MainModel& m, std::int32_t mode) {
    m.settings.advancemode = mode;
    enter(m, d4, MouseButton::left);
}

// SameStepNumber goes to step 3, where the cursor already is, so hiding must not depend on the
// step number changing. LocalBar must leave the pop-up open, since that bar is used while it is
// shown.
const HideCase hidecases[] = {
    {"StepNumber", [](MainModel& m) { gotostep(m, 5); }, false},
    {"SameStepNumber", [](MainModel& m) { gotostep(m, 3); }, false},
    {"LeftPressOnBlock", [](MainModel& m) { stepstate(m, 5, MouseButton::left); }, false},
    {"EachStepEntry", [](MainModel& m) { entry(m, 1); }, false},
    {"CheckedStepsEntry", [](MainModel& m) { entry(m, 2); }, false},
    {"OwnFace", [](MainModel& m) { hidepopup(m); }, false},
    {"EntryWithAdvanceOff", [](MainModel& m) { entry(m, 0); }, true},
    {"LocalBar", [](MainModel& m) { localdamp(m, 4); }, true},
};

INSTANTIATE_TEST_SUITE_P(Actions, PopupHiding, testing::ValuesIn(hidecases),
                         testsupport::CaseName());

// The second press comes with the pop-up still open. It must move from step 3's place (173) to
// step 12's (361) and load step 12's damping instead of keeping the value shown before.
TEST(DampenPopup, RightPressOnAnotherBlockMovesItAndLoadsThatStep) {
    StartedModel s;
    s.m.pattern.step(12).damp = 3;
    stepstate(s.m, 3, MouseButton::right);
    stepstate(s.m, 12, MouseButton::right);
    EXPECT_TRUE(s.m.view.dampenpopup.visible);
    EXPECT_EQ(s.m.view.dampenpopup.left, 361);
    EXPECT_EQ(s.m.view.localdampbar, 3);
}

// localdamp takes no step number: the right press makes step 3 current, and that is the step it
// changes. Setting all steps to 2 first makes a stray write to another step visible.
TEST(Damping, LocalBarDampsOnlyTheCurrentStep) {
    StartedModel s;
    globaldamp(s.m, 2);
    stepstate(s.m, 3, MouseButton::right);
    localdamp(s.m, 9);
    for (int k = 1; k <= stepcount; ++k)
        EXPECT_EQ(s.m.pattern.step(k).damp, k == 3 ? 9 : 2) << k;
    EXPECT_EQ(s.m.view.localdampbar, 9);
    EXPECT_EQ(s.m.view.globaldampbar, 2);
}

// The steps start with different values, 1 for step 1 and so on, so each step except 5 has to
// change for the check to pass.
TEST(Damping, GlobalBarOverwritesEveryStep) {
    StartedModel s;
    for (int k = 1; k <= stepcount; ++k)
        s.m.pattern.step(k).damp = static_cast<std::int8_t>(k);
    globaldamp(s.m, 5);
    for (int k = 1; k <= stepcount; ++k)
        EXPECT_EQ(s.m.pattern.step(k).damp, 5) << k;
    EXPECT_EQ(s.m.view.globaldampbar, 5);
}

struct HammerCase {
    const char* name;
    int step;
    bool on;
    std::uint8_t before;
    std::uint8_t after;
    Lamp lamp;
    BlockFill fill;
};

void PrintTo(const HammerCase& c, std::ostream* os) {
    *os << c.name;
}

class HammerButton : public testing::TestWithParam<HammerCase> {};

// changehammer acts on the current step, so gotostep must come first. before and after are whole
// stored values, not just on or off.
TEST_P(HammerButton, FlipsTheCurrentStep) {
    const HammerCase& c = GetParam();
    StartedModel s;
    if (c.on) s.switchon({c.step});
    gotostep(s.m, c.step);
    s.m.pattern.step(c.step).hammer = c.before;
    changehammer(s.m);
    EXPECT_EQ(s.m.pattern.step(c.step).hammer, c.after);
    EXPECT_EQ(s.m.view.hammerled, c.lamp);
    EXPECT_EQ(s.m.view.block(c.step), c.fill);
}

// The button flips bit 0 and keeps the rest: 2 becomes 3, which counts as hammered and turns the
// block grey. Step 1 refuses the flip and stays at 0. An off step does take the flag and lights
// the lamp, but its block stays lightgreen.
const HammerCase hammercases[] = {
    {"OnStepTurnsGrey", 2, true, 0, 1, Lamp::lit, BlockFill::grey},
    {"OnStepTurnsBack", 2, true, 1, 0, Lamp::dark, BlockFill::black},
    {"OffStepStaysGreen", 2, false, 0, 1, Lamp::lit, BlockFill::lightgreen},
    {"OnlyTheLowestBit", 5, true, 2, 3, Lamp::lit, BlockFill::grey},
    {"StepOneStaysPlucked", 1, true, 0, 0, Lamp::dark, BlockFill::black},
};

INSTANTIATE_TEST_SUITE_P(Steps, HammerButton, testing::ValuesIn(hammercases),
                         testsupport::CaseName());

// The flag goes from 0 to 1 while the step is off and is kept; the later left press reads it and
// paints grey instead of black.
TEST(HammerButton, FlagSetWhileOffShowsWhenSwitchedOn) {
    StartedModel s;
    gotostep(s.m, 2);
    changehammer(s.m);
    stepstate(s.m, 2, MouseButton::left);
    EXPECT_EQ(s.m.view.block(2), BlockFill::grey);
    EXPECT_EQ(s.m.view.hammerled, Lamp::lit);
}

} // namespace
} // namespace plectora
