/*
 * Checks shiftnote, which moves one note code by semitones, and transposeit, which applies it to a
 * whole pattern and updates the view. A sweep compares pitches with a separate calculation, and a
 * table of cases then fixes which code is chosen where two positions share a pitch. The fixture
 * tests work on a pattern that mixes playing steps, silent steps and a damaged one, to show which
 * fields and labels may change.
 */
#include "manipulate/patterntools.h"
#include "pattern/notetable.h"
#include "support/casename.h"
#include "support/displaymodel.h"
#include <cstdint>
#include <gtest/gtest.h>

namespace plectora {
namespace {

// Semitones above E2 in standard tuning, worked out from string and fret alone.
int pitchofcode(int code) {
    constexpr int openstring[] = {0, 5, 10, 15, 19, 24};
    const int position = code - 39;
    return openstring[position / 6] + position % 6;
}

TEST(Shiftnote, EveryCodeMovesByExactlyTheAmountUnlessItLeavesTheFretboard) {
    const int lowest = pitchofcode(39);
    const int highest = pitchofcode(74);
    // The sweep covers 36 codes with 25 amounts each, amount 0 included. Pitches are compared and
    // not codes, because a pitch such as 20 has two codes, 62 and 64.
    for (int code = 39; code <= 74; ++code) {
        for (int amount = -12; amount <= 12; ++amount) {
            const int moved =
                shiftnote(static_cast<std::uint16_t>(code), static_cast<std::int16_t>(amount));
            const int target = pitchofcode(code) + amount;
            SCOPED_TRACE(testing::Message() << "code " << code << " amount " << amount);
            if (target < lowest)
                EXPECT_EQ(moved, 39);
            else if (target > highest)
                EXPECT_EQ(moved, 74);
            else
                EXPECT_EQ(pitchofcode(moved), target) << "moved to " << moved;
        }
    }
}

struct Move {
    const char* name;
    std::uint16_t code;
    std::int16_t amount;
    std::uint16_t expected;
};

// GoogleTest finds this through argument-dependent lookup when it prints a parameter, so it has to
// stay in the namespace of Move.
void PrintTo(const Move& c, std::ostream* os) {
    *os << c.code << " by " << c.amount << " gives " << c.expected;
}

class ShiftnoteCase : public testing::TestWithParam<Move> {};

TEST_P(ShiftnoteCase, GivesTheExpectedCode) {
    const Move& c = GetParam();
    EXPECT_EQ(shiftnote(c.code, c.amount), c.expected);
}

// Expected codes follow from the pitch: 39 up 12 is pitch 12, the D string at fret 2, so 39 + 12 +
// 2 = 53. Code 70 up 5 would be pitch 30, one above the highest, and stops at 74.
INSTANTIATE_TEST_SUITE_P(
    Moves, ShiftnoteCase,
    testing::Values(Move{"LowEUpAnOctave", 39, 12, 53}, Move{"HighADownAnOctave", 74, -12, 59},
                    // string changes jump over the positions that repeat a pitch
                    Move{"e5UpSkipsA0", 44, 1, 46}, Move{"a0Up", 45, 1, 46},
                    Move{"a0DownToe4", 45, -1, 43}, Move{"a1Down", 46, -1, 45},
                    Move{"g5UpSkipsB0AndB1", 62, 1, 65}, Move{"b0DownToG3", 63, -1, 60},
                    Move{"b1Down", 64, -1, 63}, Move{"g4Up", 61, 1, 62},
                    Move{"b5UpSkipsHighE0", 68, 1, 70}, Move{"HighE0Down", 69, -1, 67},
                    // one clamp after all the moves
                    Move{"ClampedOnceAtTheTop", 70, 5, 74},
                    Move{"ClampedOnceAtTheBottom", 40, -3, 39},
                    // no fret position stays none
                    Move{"NoneUpAnOctave", 0, 12, 0}, Move{"NoneDownAnOctave", 0, -12, 0},
                    Move{"NoneUpOne", 0, 1, 0},
                    // damaged codes are moved by the same rules and clamped, never wrapped
                    Move{"DamagedBelowUp", 38, 1, 39}, Move{"DamagedAboveDown", 75, -1, 74},
                    Move{"DamagedOneDown", 1, -12, 39}, Move{"DamagedLargestUp", 65535, 1, 74},
                    Move{"DamagedHighDown", 300, -5, 74}),
    testsupport::CaseName());

struct TransposeFixture : testing::Test {
    DisplayModel d;
    MainModel& m = d.m;

    void SetUp() override {
        d.play(1, 39);
        d.play(2, 44, 1);
        d.play(3, 63);
        m.pattern.step(4).note = 0; // from a damaged file, switched on
        m.pattern.step(4).level = levelon;
        m.pattern.step(5).note = 50; // off
        m.pattern.step(6).note = 70; // off, showing its component number
        // A text that no note name would produce, so a rewrite of this silent step's label would
        // show.
        m.view.label(6) = "131";
        // Distinct values in the other fields reveal a transposition that touches more than the
        // note.
        for (int k = 1; k <= stepcount; ++k) {
            m.pattern.step(k).damp = static_cast<std::int8_t>(k);
            m.pattern.step(k).setting = static_cast<std::uint16_t>(100 + k);
            m.pattern.step(k).spare = static_cast<std::uint8_t>(200 + k);
        }
        m.colourblocks();
        m.setactivestep(3);
    }
};

TEST_F(TransposeFixture, MovesOnlyTheNotesAndShowsThePlayingStepsNewNames) {
    const Pattern before = m.pattern;
    // This array counts from 0, so labelsbefore[4] below belongs to step 5.
    const auto labelsbefore = m.view.pitchlabel;
    transposeit(m, 3);

    for (int k = 1; k <= stepcount; ++k) {
        SCOPED_TRACE(k);
        const TStepRec& was = before.step(k);
        TStepRec expected = was;
        // Silent steps are moved too, and note 0 on step 4 stays 0.
        expected.note = shiftnote(was.note, 3);
        EXPECT_EQ(m.pattern.step(k), expected);
    }
    EXPECT_EQ(m.pattern.step(1).note, 42);
    EXPECT_EQ(m.pattern.step(4).note, 0);
    EXPECT_EQ(m.view.label(1), "G2");
    // Code 44 has pitch 5; three more make 8 semitones above E2, which is C3.
    EXPECT_EQ(m.view.label(2), "C3");
    EXPECT_EQ(m.view.label(3), "D4");
    EXPECT_EQ(m.view.label(4), "-");
    EXPECT_EQ(m.view.label(5), labelsbefore[4]);
    EXPECT_EQ(m.view.label(6), "131");
    EXPECT_EQ(m.settings.currentstep, 3);
    EXPECT_EQ(d.filledcount(), 1);
    // Step 3 is still current, so the single highlight has followed its note from 63 to 66.
    EXPECT_TRUE(d.filled(66));
}

TEST_F(TransposeFixture, ACurrentStepThatIsOffShowsNoHighlight) {
    m.setactivestep(5);
    transposeit(m, -1);
    // The note of a silent step moves from 50 to 49, although neither a highlight nor a label
    // shows it.
    EXPECT_EQ(m.pattern.step(5).note, 49);
    EXPECT_EQ(d.filledcount(), 0);
    EXPECT_EQ(m.view.label(5), "-");
}

} // namespace
} // namespace plectora
