/*
 * Checks the keyboard edits against the mouse and dialog edits they correspond to. For cursor
 * moves and the step switch, the key acts on one riff model and the matching click on a second,
 * and both must end in the same Shown state. Note and damping changes are held against tables of
 * expected values, while the other steps must stay as they were. The last tests go through the
 * keyedits table itself, on a model without a cursor and against the keyboard list.
 */
#include "commands/keyedits.h"
#include "editor/editing.h"
#include "manipulate/patterntools.h"
#include "riffmodel.h"
#include "support/casename.h"
#include <gtest/gtest.h>

namespace plectora {
namespace {

struct CursorCase {
    const char* name;
    int from;
    void (*move)(MainModel&);
    int to;
};

class CursorKeys : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorKeys, MoveTheCursorAsAClickOnTheStepNumber) {
    const CursorCase& c = GetParam();
    RiffModel keyed, clicked;
    keyed.m.setactivestep(static_cast<std::int16_t>(c.from));
    clicked.m.setactivestep(static_cast<std::int16_t>(c.from));
    // Opened by hand because Shown leaves the pop-up out; the move has to close it.
    keyed.m.view.dampenpopup.visible = true;

    c.move(keyed.m);
    gotostep(clicked.m, c.to);
    EXPECT_EQ(keyed.m.settings.currentstep, c.to);
    EXPECT_EQ(Shown(keyed.m), Shown(clicked.m));
    EXPECT_FALSE(keyed.m.view.dampenpopup.visible);
}

const CursorCase cursorcases[] = {
    {"BackFromOneWrapsToSixteen", 1, cursorback, 16},
    {"ForwardFromSixteenWrapsToOne", 16, cursorforward, 1},
    {"Back", 9, cursorback, 8},
    {"Forward", 4, cursorforward, 5},
};

INSTANTIATE_TEST_SUITE_P(Keys, CursorKeys, testing::ValuesIn(cursorcases), testsupport::CaseName());

struct NoteCase {
    const char* name;
    int step;
    std::int16_t semitones;
    std::uint16_t note; // afterwards
};

class NoteKeys : public testing::TestWithParam<NoteCase> {};

// The riff: step 2 a2 (47, plays), step 3 a3 hammer-on (48), step 5 off on E0, step 6 he5 (74).
TEST_P(NoteKeys, MoveTheNoteAsTransposeAndSwitchTheStepOn) {
    const NoteCase& c = GetParam();
    RiffModel r;
    MainModel& m = r.m;
    m.setactivestep(static_cast<std::int16_t>(c.step));
    // A copy of the record as it was; the reference taken after the move reads the live one.
    const TStepRec before = m.current();

    movecurrentnote(m, c.semitones);
    const TStepRec& after = m.current();
    // Both the shared shift and the table's own number must agree, so the key stops at the ends of
    // the range just as shiftnote does.
    EXPECT_EQ(after.note, shiftnote(before.note, c.semitones));
    EXPECT_EQ(after.note, c.note);
    EXPECT_EQ(after.level, levelon);
    EXPECT_EQ(after.hammer, before.hammer);
    EXPECT_EQ(after.damp, before.damp);
    EXPECT_EQ(m.view.label(c.step), pitchlabeltext(after));
    EXPECT_TRUE(m.view.fretfilled[static_cast<std::size_t>(c.note - firstfret)]);
    // A hammer-on is drawn grey and a plucked step black; as the move keeps the hammer-on, step 3
    // stays grey.
    EXPECT_EQ(r.m.view.block(c.step), after.hammer != 0 ? BlockFill::grey : BlockFill::black);
    for (int k = 1; k <= stepcount; ++k) {
        if (k != c.step) {
            EXPECT_EQ(m.pattern.step(k), RiffModel().m.pattern.step(k)) << k;
        }
    }
}

// From 47 an octave down would be 35, below the lowest position, so the note stops at 39; 74 stays
// 74 on the way up. Step 5 is already on 39 and cannot go lower, yet the key still switches it on.
const NoteCase notecases[] = {
    {"SemitoneUpAcrossTheString", 2, 1, 48},
    {"SemitoneDownKeepsTheHammerOn", 3, -1, 47},
    {"OctaveUp", 2, 12, 61},
    {"OctaveDownStopsAtTheLowestPosition", 2, -12, 39},
    {"SemitoneUpStopsAtTheHighestPosition", 6, 1, 74},
    {"SemitoneUpSwitchesTheStepOn", 5, 1, 40},
    {"SemitoneDownAtTheBottomSwitchesTheStepOn", 5, -1, 39},
};

INSTANTIATE_TEST_SUITE_P(Keys, NoteKeys, testing::ValuesIn(notecases), testsupport::CaseName());

TEST(StepSwitchKey, SwitchesAsALeftPressOnTheBlock) {
    // Steps 1 and 3 play, the latter as a hammer-on, and step 5 is off, so the switch is tried in
    // both directions.
    for (const int step : {1, 3, 5, 16}) {
        RiffModel keyed, pressed;
        keyed.m.setactivestep(static_cast<std::int16_t>(step));
        pressed.m.setactivestep(static_cast<std::int16_t>(step));
        switchcurrentstep(keyed.m);
        stepstate(pressed.m, step, MouseButton::left);
        EXPECT_EQ(Shown(keyed.m), Shown(pressed.m)) << "step " << step;
        EXPECT_NE(Shown(keyed.m), Shown(RiffModel().m)) << "step " << step;
    }
}

struct DampCase {
    const char* name;
    int step; // of the riff: step 2 damped 4, step 6 not at all
    std::int8_t before;
    int change;
    std::int8_t after;
};

class DampKeys : public testing::TestWithParam<DampCase> {};

TEST_P(DampKeys, MoveTheStepsDampingWithinNoneAndMost) {
    const DampCase& c = GetParam();
    RiffModel r;
    r.m.setactivestep(static_cast<std::int16_t>(c.step));
    // Written straight into the record, so that a case can start from a value beyond the bar, such
    // as 40.
    r.m.current().damp = c.before;
    const Pattern before = r.m.pattern;
    dampcurrentstep(r.m, c.change);
    EXPECT_EQ(r.m.current().damp, c.after);
    EXPECT_EQ(r.m.view.localdampbar, c.after) << "the pop-up's bar shows it";
    for (int k = 1; k <= stepcount; ++k) {
        if (k != c.step) {
            EXPECT_EQ(r.m.pattern.step(k), before.step(k)) << k;
        }
    }
}

// Damping stays within 0 and 16. From 40 one less is 39, still too much, so it comes back to 16,
// just as 16 and one more does.
const DampCase dampcases[] = {
    {"More", 2, 4, 1, 5},
    {"Less", 2, 4, -1, 3},
    {"LessAtNoneStays", 6, 0, -1, 0},
    {"MoreAtMostStays", 6, 16, 1, 16},
    {"BeyondTheBarComesBack", 6, 40, -1, 16},
};

INSTANTIATE_TEST_SUITE_P(Keys, DampKeys, testing::ValuesIn(dampcases), testsupport::CaseName());

// Before start-up there is no current step to edit.
TEST(KeyEdits, WithoutACursorChangeNothing) {
    for (const KeyEdit& key : keyedits) {
        FakeShell shell;
        // A bare model has 0 as its current step while steps count from 1, so each key has to
        // notice that and leave the pattern alone.
        MainModel m(shell);
        key.run(m);
        EXPECT_EQ(m.settings.currentstep, 0) << key.keys;
        EXPECT_EQ(m.pattern, Pattern()) << key.keys;
    }
}

TEST(KeyEdits, TheKeyboardListNamesEveryKey) {
    const std::string list = keyboardlist();
    for (const KeyEdit& key : keyedits)
        EXPECT_NE(list.find(std::string(key.keys) + ": " + std::string(key.does)),
                  std::string::npos)
            << key.keys;
    EXPECT_NE(list.find("Ctrl+Z: undo"), std::string::npos);
    EXPECT_NE(list.find("Ctrl+Shift+Z or Ctrl+Y: redo"), std::string::npos);
}

} // namespace
} // namespace plectora
