/*
 * Drives the edit handlers through EditHistory and checks the steps it records. Each row of a
 * first table must give one step that undoes to the state before and redoes to the state after;
 * each row of a second table must leave the history as it was. The single tests cover sequences: a
 * redo dropped by a new change, long walks back and forth, typing, and gestures that join records.
 * States are compared as Shown snapshots of the model, so the stored pattern and what the view
 * makes of it are checked together.
 */
#include "commands/edithistory.h"
#include "commands/editlabels.h"
#include "commands/keyedits.h"
#include "editor/editing.h"
#include "manipulate/patterntools.h"
#include "pattern/patternsettings.h"
#include "riffmodel.h"
#include "support/casename.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace plectora {
namespace {

struct Recorded : RiffModel {
    // The base is built first, so the history is handed a model that already holds the finished
    // riff.
    EditHistory history{m};

    // The handlers run as the window runs them: each recorded under its label.
    void edit(std::string_view label, const std::function<void()>& handler) {
        history.edit(label, handler);
    }
    // A fret press is two edits, the note and then nextstep. Both carry the same label and lie
    // inside one gesture, so they join into one step; otherwise a single undo could take back just
    // what nextstep changed.
    void enternote(std::uint16_t code, MouseButton button) {
        history.begingesture();
        edit(editlabels::noteentry, [&] { dofret(m, code, button); });
        edit(editlabels::noteentry, [&] { nextstep(m, code, button); });
        history.endgesture();
    }
    // Stands for a bar dragged with the mouse: each position is recorded as it comes, and the
    // gesture joins the records. Damping dragged from 4 over 5 and 6 to 9 thus goes back to 4 in
    // one undo.
    void drag(std::string_view label, void (*handler)(MainModel&, int),
              std::initializer_list<int> positions) {
        history.begingesture();
        for (int p : positions)
            edit(label, [&] { handler(m, p); });
        history.endgesture();
    }
    // Writes past the history, as keystrokes do before a field is validated; the handler that runs
    // next reads the text.
    void type(std::string& field, const char* text) { field = text; }
};

struct Operation {
    const char* name;
    // The caption expected after "Undo " or "Redo ". NoChange does not read it.
    std::string_view label;
    std::function<void(Recorded&)> prepare; // before the history starts
    std::function<void(Recorded&)> run;
};

// Googletest finds this through the argument's namespace and shows the row's name when a case
// fails, instead of the bytes of the struct.
void PrintTo(const Operation& op, std::ostream* os) {
    *os << op.name;
}

const auto nothing = [](Recorded&) {};
// The step is captured by value because the returned function runs long after this call has ended.
const auto oncursor = [](int step) {
    return [step](Recorded& r) { r.m.setactivestep(static_cast<std::int16_t>(step)); };
};
// Runs a row of keyedits under that row's own label. Rows are picked by position, so the order of
// that table matters here: 0 and 1 move the cursor, 2 to 5 shift the note, 6 switches the step and
// 7 changes the hammer-on.
const auto keyedit = [](std::size_t row) {
    return [row](Recorded& r) { r.edit(keyedits[row].label, [&] { keyedits[row].run(r.m); }); };
};

// Each row has to change something in the riff, where steps 1, 2, 3, 4 and 6 play and step 3 is a
// hammer-on; the cursor and the step numbers are chosen to suit.
const Operation operations[] = {
    {"NoteEntryPlucked", editlabels::noteentry, oncursor(5),
     [](Recorded& r) { r.enternote(48, MouseButton::left); }},
    {"NoteEntryHammerOnEachStep", editlabels::noteentry,
     [](Recorded& r) {
         r.m.settings.advancemode = advancemodes::eachstep;
         // The mode was set straight in the settings, so the lamps have to be redrawn here.
         // Otherwise the snapshot before would hold lamps that an undo, which redraws from the
         // state, does not give back.
         r.m.doadvleds();
         r.m.setactivestep(16);
     },
     [](Recorded& r) { r.enternote(60, MouseButton::right); }},
    {"NoteEntryOverAHammerOn", editlabels::noteentry, oncursor(3),
     [](Recorded& r) { r.enternote(39, MouseButton::left); }},
    {"StepSwitchedOn", editlabels::stepswitch, nothing,
     [](Recorded& r) {
         // The label is looked up from the button and held against the row's own: left and middle
         // must give the step switch, right the step cursor.
         r.edit(editlabels::stepblock(MouseButton::left),
                [&] { stepstate(r.m, 9, MouseButton::left); });
     }},
    {"StepSwitchedOff", editlabels::stepswitch, nothing,
     [](Recorded& r) {
         r.edit(editlabels::stepblock(MouseButton::middle),
                [&] { stepstate(r.m, 3, MouseButton::middle); });
     }},
    {"RightPressMovesTheCursor", editlabels::stepcursor, nothing,
     [](Recorded& r) {
         r.edit(editlabels::stepblock(MouseButton::right),
                [&] { stepstate(r.m, 4, MouseButton::right); });
     }},
    {"StepNumberClicked", editlabels::stepcursor, nothing,
     [](Recorded& r) { r.edit(editlabels::stepcursor, [&] { gotostep(r.m, 12); }); }},
    {"HammerOn", editlabels::hammeron, oncursor(2),
     [](Recorded& r) { r.edit(editlabels::hammeron, [&] { changehammer(r.m); }); }},
    {"StepDampingDragged", editlabels::stepdamping, oncursor(2),
     [](Recorded& r) {
         // The press lands on the step that is already current, so it adds no step and the drag is
         // the one to undo. With the cursor elsewhere it would record a cursor move first, and the
         // check for a single step would fail.
         r.edit(editlabels::stepblock(MouseButton::right),
                [&] { stepstate(r.m, 2, MouseButton::right); });
         r.drag(editlabels::stepdamping, localdamp, {5, 6, 9});
     }},
    {"GlobalDampingDragged", editlabels::globaldamping, nothing,
     [](Recorded& r) {
         r.drag(editlabels::globaldamping, globaldamp, {1, 2, 8, 12});
     }},
    {"TempoClamped", editlabels::tempo, nothing,
     [](Recorded& r) {
         // Typing happens after the snapshot before is taken, so the undo has to bring back the
         // old text of the field along with the old tempo.
         r.type(r.m.view.speedtext, "25");
         r.edit(editlabels::tempo, [&] { SpeedChange(r.m); });
     }},
    {"TempoAsTyped", editlabels::tempo, nothing,
     [](Recorded& r) {
         r.type(r.m.view.speedtext, "150bpm");
         r.edit(editlabels::tempo, [&] { SpeedChange(r.m); });
     }},
    {"ShuffleClamped", editlabels::shuffle, nothing,
     [](Recorded& r) {
         r.type(r.m.view.shuffletext, "75");
         r.edit(editlabels::shuffle, [&] { changeshuffle(r.m); });
     }},
    {"TempoFromTheHost", editlabels::temposync, nothing,
     [](Recorded& r) { r.edit(editlabels::temposync, [&] { dotemposync(r.m); }); }},
    {"Material", editlabels::material, nothing,
     [](Recorded& r) { r.edit(editlabels::material, [&] { changestringtype(r.m); }); }},
    {"OutputType", editlabels::outputtype, nothing,
     [](Recorded& r) { r.edit(editlabels::outputtype, [&] { changeendtype(r.m); }); }},
    {"AutoAdvance", editlabels::autoadvance, nothing,
     [](Recorded& r) { r.edit(editlabels::autoadvance, [&] { doadvance(r.m); }); }},
    {"Transpose", editlabels::transpose, oncursor(4),
     [](Recorded& r) {
         TransposeDialogModel d;
         // The dialog works on a model of its own, so choosing -5 is not recorded; the edit is
         // leave, which carries the choice over to the pattern.
         changeit(d, -5);
         r.edit(editlabels::transpose, [&] { leave(d, r.m); });
     }},
    {"RandomizeAll", editlabels::randomall, oncursor(6),
     [](Recorded& r) { r.edit(editlabels::randomall, [&] { RandomallClick(r.m); }); }},
    {"RandomizeOrder", editlabels::mixupnotes, oncursor(6),
     [](Recorded& r) { r.edit(editlabels::mixupnotes, [&] { mixupnotesClick(r.m); }); }},
    {"ClearPattern", editlabels::clear,
     [](Recorded& r) {
         // The stored shuffle and the text of its field are set as a pair, so the state to come
         // back to agrees with itself.
         r.m.settings.shuffle = 20;
         r.m.view.shuffletext = "20";
     },
     [](Recorded& r) { r.edit(editlabels::clear, [&] { clearClick(r.m); }); }},
    {"KeyCursorBackWraps", editlabels::stepcursor, nothing, keyedit(0)},
    {"KeyCursorForwardWraps", editlabels::stepcursor, oncursor(16), keyedit(1)},
    {"KeySemitoneUp", editlabels::semitoneup, oncursor(2), keyedit(2)},
    {"KeySemitoneDownSwitchesOn", editlabels::semitonedown, oncursor(10), keyedit(3)},
    {"KeyOctaveUp", editlabels::octaveup, oncursor(4), keyedit(4)},
    {"KeyOctaveDown", editlabels::octavedown, oncursor(4), keyedit(5)},
    {"KeyStepSwitch", editlabels::stepswitch, oncursor(4), keyedit(6)},
    {"KeyHammerOn", editlabels::hammeron, oncursor(5), keyedit(7)},
};

class EachOperation : public testing::TestWithParam<Operation> {};

TEST_P(EachOperation, IsOneStepThatUndoesToTheStateBeforeAndRedoesToTheStateAfter) {
    const Operation& op = GetParam();
    Recorded r;
    op.prepare(r);
    // The row's preparation went straight to the model, so the history is started afresh; what can
    // be undone then comes from run alone.
    r.history.clear();
    const Shown before(r.m);

    op.run(r);
    const Shown after(r.m);
    // Without this stop, a row that does nothing would pass the comparisons of states below.
    ASSERT_NE(after, before) << "the operation changed nothing";
    EXPECT_EQ(r.history.undocaption(), "Undo " + std::string(op.label));

    r.history.undo();
    EXPECT_EQ(Shown(r.m), before);
    EXPECT_FALSE(r.history.canundo()) << "more than one step";
    EXPECT_EQ(r.history.redocaption(), "Redo " + std::string(op.label));
    // Asked for by itself, since the snapshots do not hold the pop-up.
    EXPECT_FALSE(r.m.view.dampenpopup.visible);

    r.history.redo();
    EXPECT_EQ(Shown(r.m), after);
    EXPECT_FALSE(r.history.canredo());
    EXPECT_EQ(r.history.undocaption(), "Undo " + std::string(op.label));
}

INSTANTIATE_TEST_SUITE_P(Operations, EachOperation, testing::ValuesIn(operations),
                         testsupport::CaseName());

// Handlers that leave every edit state as it was.
const Operation noops[] = {
    {"HammerOnStepOne", editlabels::hammeron, nothing,
     [](Recorded& r) { r.edit(editlabels::hammeron, [&] { changehammer(r.m); }); }},
    {"TempoLeftAsItWas", editlabels::tempo, nothing,
     [](Recorded& r) { r.edit(editlabels::tempo, [&] { SpeedChange(r.m); }); }},
    {"CursorToItsOwnStep", editlabels::stepcursor, nothing,
     [](Recorded& r) { r.edit(editlabels::stepcursor, [&] { gotostep(r.m, 1); }); }},
    {"RightPressOnTheCurrentStep", editlabels::stepcursor, nothing,
     [](Recorded& r) {
         r.edit(editlabels::stepcursor, [&] { stepstate(r.m, 1, MouseButton::right); });
     }},
    {"SemitoneUpAtTheTop", editlabels::semitoneup, oncursor(6), keyedit(2)},
    {"SemitoneDownAtTheBottom", editlabels::semitonedown,
     [](Recorded& r) {
         // On a step that is off, the key would switch it on and so make a change. With the step
         // already on, stopping at the lowest position is the whole effect.
         r.m.pattern.step(16).level = levelon;
         r.m.colourblocks();
         r.m.setactivestep(16);
     },
     keyedit(3)},
    {"SameNoteEnteredAgain", editlabels::noteentry, nothing,
     [](Recorded& r) { r.enternote(45, MouseButton::left); }},
    {"DragBackToWhereItBegan", editlabels::globaldamping, [](Recorded& r) { globaldamp(r.m, 0); },
     [](Recorded& r) {
         // The drag starts from a state that globaldamp itself made with 0 and ends with 0 again.
         // The moves to 3 and 9 are real changes on the way, yet the gesture as a whole must leave
         // no step and must keep the redo.
         r.drag(editlabels::globaldamping, globaldamp, {3, 9, 0});
     }},
};

class NoChange : public testing::TestWithParam<Operation> {};

TEST_P(NoChange, AddsNoStep) {
    const Operation& op = GetParam();
    Recorded r;
    op.prepare(r);
    r.history.clear();
    r.edit(editlabels::material, [&] { changestringtype(r.m); });
    r.history.undo(); // a step to redo, which a no-op must keep
    const Shown before(r.m);

    op.run(r);
    EXPECT_EQ(Shown(r.m), before);
    // The material change has been undone, so a step found here could only come from the row.
    EXPECT_FALSE(r.history.canundo());
    EXPECT_EQ(r.history.redocaption(), "Redo String material");
}

INSTANTIATE_TEST_SUITE_P(Operations, NoChange, testing::ValuesIn(noops), testsupport::CaseName());

TEST(History, WithNothingDoneOffersNeitherUndoNorRedo) {
    Recorded r;
    const Shown before(r.m);
    EXPECT_EQ(r.history.undocaption(), "Undo");
    EXPECT_EQ(r.history.redocaption(), "Redo");
    r.history.undo();
    r.history.redo();
    EXPECT_EQ(Shown(r.m), before);
}

TEST(History, ANewChangeAfterAnUndoDropsTheRedo) {
    Recorded r;
    r.edit(editlabels::clear, [&] { clearClick(r.m); });
    r.edit(editlabels::transpose, [&] { transposeit(r.m, 2); });
    r.history.undo();
    ASSERT_TRUE(r.history.canredo());
    r.edit(editlabels::material, [&] { changestringtype(r.m); });
    EXPECT_FALSE(r.history.canredo());
    EXPECT_EQ(r.history.redocaption(), "Redo");
    EXPECT_EQ(r.history.undocaption(), "Undo String material");
    // The new change cut off the undone transpose, but the clear before it is still there to undo.
    r.history.undo();
    EXPECT_EQ(r.history.undocaption(), "Undo Clear pattern");
}

// Every randomize reads a new seed.
std::uint64_t seedcounter = 0;
// The riff model's own clock gives the same seed each time; a rising one lets successive throws
// differ, so that each makes a step. The counter runs on from test to test, so no test may count
// on a particular throw.
std::uint64_t countingclock() {
    return ++seedcounter;
}

// A long session of throws, walked all the way back and forward again.
TEST(History, UndoWalksBackThroughEveryStepInTurn) {
    Recorded r;
    r.m.renderer.seedclock = countingclock;
    // Holds the start and the state after each throw, 501 in all; states[i] is the state after i
    // throws.
    std::vector<Shown> states{Shown(r.m)};
    for (int i = 0; i < 500; ++i) {
        r.edit(editlabels::randomall, [&] { RandomallClick(r.m); });
        states.emplace_back(r.m);
    }
    // The newest snapshot is the state the model is in now, so the walk back begins one before it.
    for (auto it = states.rbegin() + 1; it != states.rend(); ++it) {
        r.history.undo();
        ASSERT_EQ(Shown(r.m), *it);
    }
    // 500 undos reached the start and used up the history, so it has to hold at least that many
    // steps.
    EXPECT_FALSE(r.history.canundo());
    for (std::size_t i = 1; i < states.size(); ++i) {
        r.history.redo();
        ASSERT_EQ(Shown(r.m), states[i]);
    }
}

// A throw that pleased, one more, and back to the first.
TEST(History, RandomizeAllTwiceAndOneUndoGivesTheFirstThrow) {
    Recorded r;
    r.m.renderer.seedclock = countingclock;
    r.edit(editlabels::randomall, [&] { RandomallClick(r.m); });
    const Shown first(r.m);
    r.edit(editlabels::randomall, [&] { RandomallClick(r.m); });
    // If both throws were equal, the comparison after the undo would prove nothing.
    ASSERT_NE(Shown(r.m), first);
    r.history.undo();
    EXPECT_EQ(Shown(r.m), first);
    EXPECT_EQ(r.history.undocaption(), "Undo Randomize all");
}

// What is typed but not yet validated is no step of its own: it goes with the validation.
TEST(History, TypingBelongsToTheValidationThatFollows) {
    Recorded r;
    r.type(r.m.view.speedtext, "9");
    r.type(r.m.view.speedtext, "96");
    // The step recorded here starts from the last recorded state, with 120 in the field, and not
    // from the half-typed 9.
    r.edit(editlabels::tempo, [&] { SpeedChange(r.m); });
    r.history.undo();
    EXPECT_EQ(r.m.view.speedtext, "120");
    EXPECT_EQ(r.m.settings.tempo, 120);
    r.history.redo();
    EXPECT_EQ(r.m.view.speedtext, "96");
    EXPECT_EQ(r.m.settings.tempo, 96);
    EXPECT_EQ(r.m.pattern.step(1).setting, 96);
}

// Clear pattern sets record 1's setting to 0; the tempo field writes the tempo back there when
// it is merely entered, which Render and go would have done anyway.
TEST(History, EnteringTheTempoFieldAfterAClearAddsNoStep) {
    Recorded r;
    r.edit(editlabels::clear, [&] { clearClick(r.m); });
    ASSERT_EQ(r.m.pattern.step(1).setting, 0);
    r.edit(editlabels::tempo, [&] { SpeedChange(r.m); });
    EXPECT_EQ(r.m.pattern.step(1).setting, 120);
    EXPECT_EQ(r.history.undocaption(), "Undo Clear pattern");
    r.history.undo();
    EXPECT_EQ(Shown(r.m), Shown(RiffModel().m));
}

// A gesture joins only the records of its own label.
TEST(History, AnotherEditDuringAGestureIsAStepOfItsOwn) {
    Recorded r;
    r.history.begingesture();
    r.edit(editlabels::globaldamping, [&] { globaldamp(r.m, 4); });
    // This step lies between the two damping moves, so the second cannot join the first although
    // label and gesture are the same. Three steps result: damping 4, material, damping 6.
    r.edit(editlabels::material, [&] { changestringtype(r.m); });
    r.edit(editlabels::globaldamping, [&] { globaldamp(r.m, 6); });
    r.history.endgesture();
    EXPECT_EQ(r.history.undocaption(), "Undo Global damping");
    r.history.undo();
    EXPECT_EQ(r.m.view.globaldampbar, 4);
    EXPECT_EQ(r.history.undocaption(), "Undo String material");
}

// The drag ends with the release: the bar moved again afterwards (by its keys, with no mouse
// press) is a step of its own.
TEST(History, AMoveAfterADragIsAStepOfItsOwn) {
    Recorded r;
    r.drag(editlabels::globaldamping, globaldamp, {2, 5, 8});
    // No gesture is open any more, and the same label alone does not join two records.
    r.edit(editlabels::globaldamping, [&] { globaldamp(r.m, 9); });
    r.history.undo();
    EXPECT_EQ(r.m.view.globaldampbar, 8);
    EXPECT_EQ(r.m.pattern.step(3).damp, 8);
    r.history.undo();
    EXPECT_EQ(r.m.view.globaldampbar, RiffModel().m.view.globaldampbar);
    EXPECT_FALSE(r.history.canundo());
}

// Undo puts back the state before: the fields, the lamps and the blocks show what is stored.
TEST(History, UndoRedrawsFromTheStateAlone) {
    Recorded r;
    r.edit(editlabels::clear, [&] { clearClick(r.m); });
    r.m.view.label(5) = "130"; // a pitch label showing its number
    r.history.undo();
    // The 130 never reached the pattern, so the undo draws the label anew from step 5, which is
    // off.
    EXPECT_EQ(r.m.view.label(5), "-");
    EXPECT_EQ(r.m.view.label(4), "E3");
    EXPECT_EQ(r.m.view.block(3), BlockFill::grey);
    // Block and label numbers count from 1, fretfilled from firstfret and cursorshown from 0. The
    // fret is that of step 1, note 45, where the cursor stands.
    EXPECT_TRUE(r.m.view.fretfilled[45 - firstfret]);
    EXPECT_TRUE(r.m.view.cursorshown[0]);
    EXPECT_EQ(r.m.view.steelled, Lamp::lit);
}

} // namespace
} // namespace plectora
