// Export MIDI's notes of a bar, each with the step it comes from, as the file and the plugin's
// MIDI output take them: ticks worked out by hand from the step boundaries.
#include "synth/midifile.h"

#include "pattern/patternfile.h"
#include "support/casename.h"
#include <gtest/gtest.h>

namespace plectora {

// Found by the test's messages beside the type.
void PrintTo(const MidiNote& n, std::ostream* os) {
    *os << "{" << n.step << ", " << n.start << ", " << n.end << ", " << int(n.key) << ", "
        << int(n.velocity) << "}";
}

namespace {

struct Step {
    int k;
    std::uint16_t note;
    std::uint8_t hammer = 0;
    std::int8_t damp = 0;
};

struct NotesCase {
    const char* name;
    std::vector<Step> steps;
    BarSettings settings;
    std::vector<MidiNote> expected;
};

void PrintTo(const NotesCase& c, std::ostream* os) {
    *os << c.name;
}

class MidiNotes : public testing::TestWithParam<NotesCase> {};

TEST_P(MidiNotes, AreTheStepsThatPlayInTicks) {
    const NotesCase& c = GetParam();
    Pattern pattern;
    defaultpattern(pattern);
    for (const Step& s : c.steps)
        pattern.step(s.k) = {s.hammer, s.note, levelon, 0, s.damp, 0};
    EXPECT_EQ(midinotes(pattern, c.settings), c.expected);
}

// Tempo 120: a step is 5512 samples, 119.98 ticks. Tempo 60: 11025 samples, 120 ticks.
INSTANTIATE_TEST_SUITE_P(
    Table, MidiNotes,
    testing::Values(
        // Hammer-ons overlap the note before by a tick, but not on the same key (45 twice).
        NotesCase{"HammerOnsInALoop",
                  {{1, 39}, {2, 41, 1}, {3, 43, 1}, {5, 45}, {6, 44, 1}},
                  {120, 0, true, false},
                  {{1, 0, 121, 40, 100},
                   {2, 120, 241, 42, 80},
                   {3, 240, 480, 44, 80},
                   {5, 480, 600, 45, 100},
                   {6, 600, 1920, 45, 80}}},
        // Damp 8 lasts 9 sixteenths; the undamped note before rings to the next.
        NotesCase{"DampedInTheDecay",
                  {{1, 39}, {9, 74}, {16, 69, 0, 8}},
                  {60, 0, false, true},
                  {{1, 0, 960, 40, 100}, {9, 960, 1800, 69, 100}, {16, 1800, 2880, 64, 100}}}),
    testsupport::CaseName());

} // namespace
} // namespace plectora
