/*
 * Checks the texts that spoken() derives from the model for assistive technology. Riff prepares a
 * model with plucked, hammered, damped and silent steps, and said() describes it as it stands at
 * that moment. The first test compares one step block per case; the second changes the model,
 * refreshes its lamps and asks again.
 */
#include "support/casename.h"
#include "support/displaymodel.h"
#include "view/accessible.h"
#include <gtest/gtest.h>

namespace plectora {
namespace {

// Step 1 a0 (A2) current, step 3 d0 (D3) a hammer-on, step 5 a3 (C3) damped 7, step 7 off
// on a code that names no fret position.
struct Riff {
    DisplayModel d;
    Riff() {
        // Codes count fret positions, not semitones: 48 (C3, A string, fret 3) and 51 (D3, the
        // open D string) are three codes but only two semitones apart.
        d.play(1, 45);
        d.play(3, 51, 1);
        d.play(5, 48);
        d.m.pattern.step(5).damp = 7;
        d.m.pattern.step(7).note = 200;
        // The fields above were written directly, so the block colours have to be brought up to
        // date before anything is read.
        d.m.colourblocks();
        d.m.setactivestep(1);
    }
    MainSpoken said() const { return spoken(d.m); }
};

struct BlockCase {
    const char* name;
    int step;
    const char* said;
};

class StepBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(StepBlocks, SayTheStepItsNoteWhetherItPlaysAndItsDamping) {
    const Riff r;
    // Steps count from 1 and the array from 0.
    EXPECT_EQ(r.said().stepblocks[static_cast<std::size_t>(GetParam().step - 1)].name,
              GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepBlocks,
    testing::Values(BlockCase{"Plucked", 1, "Step 1, A2, plays, damping 0"},
                    BlockCase{"HammerOn", 3, "Step 3, D3, plays, hammer-on, damping 0"},
                    BlockCase{"Damped", 5, "Step 5, C3, plays, damping 7"},
                    BlockCase{"Silent", 2, "Step 2, E2, silent, damping 0"},
                    BlockCase{"NoFretPosition", 7, "Step 7, no note, silent, damping 0"}),
    testsupport::CaseName());

// What the window shows follows the model: a switched step, the cursor, the held position
// and the lamps are said as they are drawn.
TEST(Spoken, FollowsTheViewAsItChanges) {
    Riff r;
    MainSpoken s = r.said();
    // The array starts at firstfret, so a code's index is the code less firstfret. Code 45 is held
    // because it is the note of step 1, the current step.
    EXPECT_EQ(s.frets[45 - firstfret].name, "A2, A string, open, held");
    EXPECT_EQ(s.frets[48 - firstfret].name, "C3, A string, fret 3");
    EXPECT_EQ(s.frets[74 - firstfret].name, "A4, high E string, fret 5");
    EXPECT_EQ(s.cursors[0].name, "Step 1 cursor, shown");
    EXPECT_EQ(s.steptexts[0].description, "The current step");
    EXPECT_EQ(s.pitchlabels[0].name, "Step 1 note, A2");
    EXPECT_EQ(s.hammerled.name, "Hammer on lamp, dark");
    EXPECT_EQ(s.localdampbar.name, "Step 1 damping");

    // Step 5 plays 48, so the held position moves from 45 to 48 along with the cursor.
    r.d.m.setactivestep(5);
    r.d.m.settings.nylon = true;
    // Changing a setting does not update the lamps by itself; this call and doadvleds() below do.
    r.d.m.dostringleds();
    r.d.m.settings.advancemode = 2;
    r.d.m.doadvleds();
    // s is a copy of the earlier state and has to be fetched again after the changes.
    s = r.said();
    EXPECT_EQ(s.frets[45 - firstfret].name, "A2, A string, open");
    EXPECT_EQ(s.frets[48 - firstfret].name, "C3, A string, fret 3, held");
    EXPECT_EQ(s.cursors[0].name, "Step 1 cursor, not shown");
    EXPECT_EQ(s.cursors[4].name, "Step 5 cursor, shown");
    EXPECT_EQ(s.nylonled.name, "Nylon lamp, lit");
    EXPECT_EQ(s.steelled.name, "Steel lamp, dark");
    EXPECT_EQ(s.advledmark.name, "Checked Steps lamp, lit");
    EXPECT_EQ(s.smallbuttons[static_cast<std::size_t>(PictureButtonId::advbutton)].description,
              "Now Checked Steps; cycles off, Each Step, Checked Steps");
    EXPECT_EQ(s.localdampbar.name, "Step 5 damping");
}

} // namespace
} // namespace plectora
