// Note entry on the fretboard, the three auto-advance modes and the mode button.
#include "editor/editing.h"
#include "pattern/patternsettings.h"
#include "startedmodel.h"
#include "support/casename.h"
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace plectora {
namespace {

// The constant names are not the labels: a step holding a3 shows "C3", one holding g2 shows "A3"
// and one holding he5 shows "A4". The quoted texts are what the view is expected to display.
constexpr std::uint16_t a3 = 48;  // "C3"
constexpr std::uint16_t g2 = 59;  // "A3"
constexpr std::uint16_t he5 = 74; // "A4"
// Compared in full against the recorded shell event, so a change of wording in the editor must be
// made here as well.
constexpr std::string_view checkedstepsmessage = "The checked steps auto advance mode requires "
                                                 "at least 1 note to be selected in the note grid.";

// The hammer value in hammerbefore is put into the step before the entry. The fields after it are
// what the entry must leave behind.
struct ButtonCase {
    const char* name;
    int step;
    MouseButton button;
    std::uint8_t hammerbefore;
    std::uint8_t hammer;
    BlockFill fill;
    Lamp lamp;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as the type. Without it a failing case would be printed as raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class NoteEntryButton : public testing::TestWithParam<ButtonCase> {};

TEST_P(NoteEntryButton, StoresTheNoteAndChoosesPluckOrHammerOn) {
    const ButtonCase& c = GetParam();
    StartedModel s;
    MainModel& m = s.m;
    gotostep(m, c.step);
    // Written straight into the pattern after the cursor has moved, so no redraw follows it. The
    // lamp and the block fill checked below therefore come from the entry itself.
    m.pattern.step(c.step).hammer = c.hammerbefore;
    enter(m, a3, c.button);

    const TStepRec& step = m.pattern.step(c.step);
    EXPECT_EQ(step.note, a3);
    EXPECT_EQ(step.hammer, c.hammer);
    EXPECT_EQ(step.level, levelon);
    EXPECT_EQ(m.view.block(c.step), c.fill);
    EXPECT_EQ(m.view.hammerled, c.lamp);
    EXPECT_EQ(m.view.label(c.step), "C3");
    EXPECT_TRUE(s.filled(a3));
    EXPECT_EQ(s.filledcount(), 1);
    // No advance mode is set in this test, so it relies on the model's default mode leaving the
    // cursor where it was.
    EXPECT_EQ(m.settings.currentstep, c.step);
}

// The middle button acts like the left one. A right press stores hammer 1 on step 4, but on step 1
// it stores 0 and the block turns black, not grey.
const ButtonCase buttoncases[] = {
    {"LeftPlucks", 4, MouseButton::left, 0, 0, BlockFill::black, Lamp::dark},
    {"RightHammersOn", 4, MouseButton::right, 0, 1, BlockFill::grey, Lamp::lit},
    {"MiddlePlucks", 4, MouseButton::middle, 0, 0, BlockFill::black, Lamp::dark},
    {"LeftPlucksAHammerOn", 4, MouseButton::left, 1, 0, BlockFill::black, Lamp::dark},
    {"RightNeverHammersStepOne", 1, MouseButton::right, 0, 0, BlockFill::black, Lamp::dark},
};

INSTANTIATE_TEST_SUITE_P(Buttons, NoteEntryButton, testing::ValuesIn(buttoncases),
                         testsupport::CaseName());

// The steps in on are switched on before the entry. The level in startlevel is the one expected on
// the start step afterwards, and message tells whether the shell must have been asked to show the
// text above.
struct AdvanceCase {
    const char* name;
    std::int32_t mode;
    std::vector<int> on;
    int start;
    int cursor; // after the entry
    std::uint8_t startlevel;
    bool message;
};

void PrintTo(const AdvanceCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoAdvance : public testing::TestWithParam<AdvanceCase> {};

TEST_P(AutoAdvance, MovesTheCursorByMode) {
    const AdvanceCase& c = GetParam();
    StartedModel s;
    MainModel& m = s.m;
    // Does the work of switchon by hand, because that takes an initializer list and cannot be
    // given this vector. The blocks are coloured after the levels are set so that both agree.
    for (int k : c.on)
        m.pattern.step(k).level = levelon;
    m.colourblocks();
    m.settings.advancemode = c.mode;
    gotostep(m, c.start);
    enter(m, g2, MouseButton::left);

    EXPECT_EQ(m.pattern.step(c.start).note, g2);
    EXPECT_EQ(m.pattern.step(c.start).level, c.startlevel);
    EXPECT_EQ(m.settings.currentstep, c.cursor);
    // Looks at the whole row, so a mark left behind on the start step fails as well as a missing
    // one. Steps count from 1 and the array from 0.
    for (int k = 1; k <= stepcount; ++k)
        EXPECT_EQ(m.view.cursorshown[static_cast<std::size_t>(k - 1)], k == c.cursor) << k;
    // The complete event list is compared, so an unexpected event fails the cases that want
    // silence.
    std::vector<ShellRecord> expected;
    if (c.message) expected.push_back({ShellEvent::message, std::string(checkedstepsmessage)});
    EXPECT_EQ(s.shell.events, expected);
}

// In mode 2 the search goes upwards and wraps: with steps 3 and 9 on, an entry on 3 moves to 9 and
// one on 9 moves back to 3. With step 7 alone it comes round to 7 again. The note is stored in
// each case here, but modes 2 and 3 leave an off step at level 0.
const AdvanceCase advancecases[] = {
    {"OffStays", 0, {}, 4, 4, levelon, false},
    {"EachStepMoves", 1, {}, 4, 5, levelon, false},
    {"EachStepWrapsToOne", 1, {}, 16, 1, levelon, false},
    {"CheckedFindsNext", 2, {3, 9}, 3, 9, levelon, false},
    {"CheckedWrapsRound", 2, {3, 9}, 9, 3, levelon, false},
    {"CheckedOnlyStepComesBack", 2, {7}, 7, 7, levelon, false},
    {"CheckedLeavesAnOffStepOff", 2, {9}, 5, 9, 0, false},
    {"CheckedNoneOnComplains", 2, {}, 5, 5, 0, true},
    {"UnknownModeDoesNothing", 3, {}, 5, 5, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Modes, AutoAdvance, testing::ValuesIn(advancecases),
                         testsupport::CaseName());

TEST(CheckedSteps, NamesTheNoteUnderAStepThatStaysOff) {
    StartedModel s;
    // Gives the search a step to land on. With no step on, this entry would bring up the message
    // instead.
    s.switchon({9});
    s.m.settings.advancemode = advancemodes::checkedsteps;
    gotostep(s.m, 5);
    enter(s.m, g2, MouseButton::left);
    // The completed entry names the note although the level stays 0. A press without the release
    // leaves "-" on such a step, as the highlight test below shows.
    EXPECT_EQ(s.m.view.label(5), "A3");
    EXPECT_EQ(s.m.view.block(5), BlockFill::lightgreen);
}

TEST(NoteEntry, DoubleClickEntersTwice) {
    StartedModel s;
    s.m.settings.advancemode = advancemodes::eachstep;
    gotostep(s.m, 2);
    enter(s.m, he5, MouseButton::left);
    // The first entry has already moved the cursor from 2 to 3, so this one fills step 3 and
    // leaves the cursor on 4.
    enter(s.m, he5, MouseButton::left);
    EXPECT_EQ(s.m.pattern.step(2).note, he5);
    EXPECT_EQ(s.m.pattern.step(3).note, he5);
    EXPECT_EQ(s.m.pattern.step(3).level, levelon);
    EXPECT_EQ(s.m.settings.currentstep, 4);
}

TEST(FretHighlight, MovesOnPressEvenOnAStepThatIsOff) {
    StartedModel s;
    gotostep(s.m, 6);
    // The press alone, without nextstep: the highlight moves, while the label and the level of the
    // off step stay untouched.
    dofret(s.m, a3, MouseButton::left);
    EXPECT_TRUE(s.filled(a3));
    EXPECT_EQ(s.filledcount(), 1);
    EXPECT_EQ(s.m.view.label(6), "-");
    EXPECT_EQ(s.m.pattern.step(6).level, 0);
}

// The view is read back: a press on a filled position redraws nothing.
TEST(FretHighlight, RedrawnOnlyWhenNotAlreadyFilled) {
    StartedModel s;
    // Marks a position as filled behind the editor's back. Two at once make a redraw visible,
    // since a redraw leaves a single one.
    auto fill = [&](std::uint16_t code) {
        s.m.view.fretfilled[static_cast<std::size_t>(code - firstfret)] = true;
    };
    fill(a3);
    fill(g2);
    dofret(s.m, a3, MouseButton::left);
    // The press on a3 found it filled, so the second mark survives. The press on he5 finds it
    // empty and clears both old marks.
    EXPECT_TRUE(s.filled(g2));
    dofret(s.m, he5, MouseButton::left);
    EXPECT_TRUE(s.filled(he5));
    EXPECT_EQ(s.filledcount(), 1);
}

TEST(NoteEntry, PressOnAStepThatIsOnNamesTheNoteAtOnce) {
    StartedModel s;
    s.switchon({3});
    gotostep(s.m, 3);
    dofret(s.m, he5, MouseButton::left);
    EXPECT_EQ(s.m.view.label(3), "A4");
}

// The mode is given before and after one click, with the two lamps expected after it.
struct ModeCase {
    const char* name;
    std::int32_t before;
    std::int32_t after;
    Lamp all;
    Lamp mark;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << "mode " << c.before;
}

class AdvanceButton : public testing::TestWithParam<ModeCase> {};

TEST_P(AdvanceButton, CyclesTheModeAndItsLamps) {
    const ModeCase& c = GetParam();
    StartedModel s;
    s.m.settings.advancemode = c.before;
    doadvance(s.m);
    EXPECT_EQ(s.m.settings.advancemode, c.after);
    EXPECT_EQ(s.m.view.advledall, c.all);
    EXPECT_EQ(s.m.view.advledmark, c.mark);
}

// One click takes 0 to 1, 1 to 2 and 2 back to 0. A value outside that cycle, here 7, is kept and
// lights neither lamp.
INSTANTIATE_TEST_SUITE_P(Cycle, AdvanceButton,
                         testing::Values(ModeCase{"OffToEachStep", 0, 1, Lamp::lit, Lamp::dark},
                                         ModeCase{"EachStepToChecked", 1, 2, Lamp::dark, Lamp::lit},
                                         ModeCase{"CheckedToOff", 2, 0, Lamp::dark, Lamp::dark},
                                         ModeCase{"UnknownStays", 7, 7, Lamp::dark, Lamp::dark}),
                         testsupport::CaseName());

} // namespace
} // namespace plectora
