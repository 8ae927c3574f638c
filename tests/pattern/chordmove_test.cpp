// A riff moved into the chord held: key names, the riff's own key, and the move of each note.
#include "pattern/chordmove.h"
#include "pattern/factoryriffs.h"
#include "pattern/notetable.h"
#include "pattern/pitchorder.h"
#include "support/casename.h"
#include <gtest/gtest.h>

namespace plectora {
namespace {

TEST(KeyNames, AreReadWithSharpsFlatsAndMinor) {
    EXPECT_EQ(keynamed("C"), (Key{0, false}));
    EXPECT_EQ(keynamed("Am"), (Key{9, true}));
    EXPECT_EQ(keynamed("F#m"), (Key{6, true}));
    EXPECT_EQ(keynamed("Gb"), (Key{6, false}));
    EXPECT_EQ(keynamed("Bb"), (Key{10, false}));
    EXPECT_EQ(keynamed("B"), (Key{11, false}));
    for (const char* bad : {"", "m", "H", "c", "Cmm", "C#b", "E#", "A m", "Am7"})
        EXPECT_EQ(keynamed(bad), std::nullopt) << bad;
    for (int root = 0; root < 12; ++root)
        for (const bool minor : {false, true})
            EXPECT_EQ(keynamed(keyname({root, minor})), (Key{root, minor}));
}

Pattern pattern(std::initializer_list<std::pair<std::uint16_t, bool>> steps) {
    Pattern p;
    defaultpattern(p);
    int k = 0;
    for (const auto& [code, plays] : steps) {
        p.step(++k).note = code;
        p.step(k).level = plays ? levelon : 0;
    }
    return p;
}

TEST(OwnKey, IsTheLowestSoundingNoteMajor) {
    // C3 (a3) plays below E3 (d2); the lower E2 does not play.
    EXPECT_EQ(ownkey(pattern({{53, true}, {48, true}, {39, false}})), (Key{0, false}));
    EXPECT_EQ(ownkey(pattern({{59, true}})), (Key{9, false}));
    EXPECT_EQ(ownkey(pattern({{48, false}})), std::nullopt);
}

struct MoveCase {
    const char* name;
    const char* own;
    const char* chord;
    std::uint16_t code; // the note's fret position
    int pitch;          // the MIDI note of the moved one
};
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class NoteMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(NoteMoves, ToThePitchOfTheChord) {
    const MoveCase& c = GetParam();
    const Pattern moved =
        movedtochord(pattern({{c.code, true}}), *keynamed(c.own), *keynamed(c.chord));
    EXPECT_EQ(pitchof(moved.step(1).note), c.pitch);
}

const MoveCase movecases[] = {
    {"RootDownThreeToA", "C", "Am", 48, 45},         // C3 to A2
    {"MajorThirdToMinor", "C", "Am", 53, 48},        // E3, -3 and a semitone: C3
    {"MajorSixthToMinor", "C", "Am", 59, 53},        // A3 to F3
    {"FifthKeepsItsInterval", "C", "Am", 57, 52},    // G3 to E3
    {"UpFiveToF", "C", "F", 48, 53},                 // C3 to F3
    {"DownFiveToG", "C", "G", 48, 43},               // C3 to G2, the nearest way
    {"TritoneGoesDown", "C", "F#", 48, 42},          // -6, not +6
    {"MinorThirdToMajor", "Am", "C", 48, 52},        // C3, +3 and a semitone: E3
    {"MinorSixthToMajor", "Am", "C", 54, 57},        // F3 to A3
    {"BelowTheRangeUpAnOctave", "E", "D", 39, 50},   // E2 would be D2: D3
    {"AboveTheRangeDownAnOctave", "A", "C", 74, 60}, // A4 would be C5: C4
    {"SameKeySameNote", "E", "E", 74, 69},
    {"MinorChordOfAMinorRiff", "Am", "Dm", 48, 53}, // qualities equal: C3 + 5
};
INSTANTIATE_TEST_SUITE_P(Table, NoteMoves, testing::ValuesIn(movecases), testsupport::CaseName());

TEST(ChordMove, KeepsEverythingButTheNotes) {
    Pattern p = pattern({{48, true}, {0, true}, {100, true}, {53, false}});
    p.step(1).damp = 7;
    p.step(4).hammer = 1;
    p.step(4).spare = 9;
    const Pattern moved = movedtochord(p, {0, false}, {9, true});
    EXPECT_EQ(moved.step(1), (TStepRec{0, 45, levelon, 0, 7, 0})); // A2, the open A string
    EXPECT_EQ(moved.step(2), p.step(2));                           // no fret position
    EXPECT_EQ(moved.step(3), p.step(3));
    EXPECT_EQ(moved.step(4).note, 48); // a step that does not play moves too: E3 to C3
    EXPECT_EQ(moved.step(4).hammer, 1);
    EXPECT_EQ(moved.step(4).spare, 9);
}

// Every factory riff into every chord: the notes stay on the fretboard, each moved by the
// roots' interval (octaves aside) or a semitone more or less, and its own key changes nothing.
TEST(ChordMove, EveryFactoryRiffIntoEveryChord) {
    for (const FactoryRiff& riff : factoryriffs()) {
        const Pattern p = factorypattern(riff);
        const Key own = *ownkey(p);
        EXPECT_EQ(movedtochord(p, own, own), p) << riff.id;
        for (int root = 0; root < 12; ++root)
            for (const bool minor : {false, true}) {
                const Pattern moved = movedtochord(p, own, {root, minor});
                for (int k = 1; k <= stepcount; ++k) {
                    const int before = *pitchof(p.step(k).note);
                    const int after = *pitchof(moved.step(k).note);
                    const int interval = (((after - before) - (root - own.root)) % 12 + 12) % 12;
                    EXPECT_TRUE(interval == 0 || interval == 1 || interval == 11)
                        << riff.id << " step " << k << " into " << keyname({root, minor});
                }
            }
    }
}

} // namespace
} // namespace plectora
