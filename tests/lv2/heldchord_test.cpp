// The chord read from the notes held, with latch on and off, as tables of MIDI messages.
#include "lv2/heldchord.h"
#include "support/casename.h"
#include <gtest/gtest.h>
#include <vector>

namespace plectora::lv2 {
namespace {

// The status byte carries the channel in its low four bits, which is why a row can spell out 0x93
// or 0x9F itself to play on another channel.
struct Message {
    std::uint8_t status, data1, data2;
};
// The velocity must not be zero here, because a note-on of velocity 0 counts as a release.
Message on(std::uint8_t note) {
    return {0x90, note, 100};
}
Message off(std::uint8_t note) {
    return {0x80, note, 0};
}

// A row sends its messages in order to a fresh HeldChord and states the chord after the last of
// them; the chords in between are not checked.
struct ChordCase {
    const char* name;
    bool latch;
    std::vector<Message> messages;
    std::optional<Key> chord; // for a riff in C major; nothing: its own key
};
void PrintTo(const ChordCase& c, std::ostream* os) {
    *os << c.name;
}

class HeldChords : public testing::TestWithParam<ChordCase> {};

TEST_P(HeldChords, GiveTheChordInForce) {
    const ChordCase& c = GetParam();
    HeldChord held(c.latch);
    for (const Message& m : c.messages) {
        const std::uint8_t bytes[] = {m.status, m.data1, m.data2};
        held.midi(readnote(bytes, sizeof bytes));
    }
    // The riff's key passed here is C major, so a row whose notes hold no third, such as 57 alone
    // or 57 with 64, expects a major chord.
    EXPECT_EQ(held.chord({0, false}), c.chord);
}

// The number is the pitch class with C as 0: note 57 is 4 * 12 + 9, hence 9 for A. The flag is
// true for minor.
constexpr Key A{9, false};
constexpr Key Am{9, true};
constexpr Key F{5, false};

// clang-format off
const ChordCase chordcases[] = {
    {"NothingHeld", true, {}, std::nullopt},
    {"OneNoteKeepsTheRiffsQuality", true, {on(57)}, A},
    {"MinorTriad", true, {on(57), on(60), on(64)}, Am},
    {"MajorTriadInAnyOrder", true, {on(64), on(57), on(61)}, A},
    {"MinorThirdAnOctaveUp", true, {on(45), on(72)}, Am},
    {"BothThirdsAreMajor", true, {on(57), on(60), on(61)}, A},
    {"FifthAloneKeepsTheQuality", true, {on(57), on(64)}, A},
    {"LowestNoteIsTheRoot", true, {on(69), on(65), on(72)}, F},
    {"InversionReadsFromItsBass", true, {on(52), on(57), on(60)}, (Key{4, false})},
    {"OnAnyChannel", true, {{0x93, 57, 90}, {0x9F, 60, 90}}, Am},
    {"LatchedAfterRelease", true, {on(57), on(60), off(57), off(60)}, Am},
    {"ReleasesOneByOneKeepTheChord", true, {on(57), on(60), on(64), off(57), off(60)}, Am},
    {"UnlatchedReturnsToItsKey", false, {on(57), on(60), off(60), off(57)}, std::nullopt},
    {"UnlatchedIsWhatIsHeld", false, {on(57), on(60), on(65), off(57)}, (Key{0, false})},
    {"VelocityZeroIsARelease", false, {on(57), {0x90, 57, 0}}, std::nullopt},
    {"AllNotesOffIsARelease", false, {on(57), on(60), {0xB0, 123, 0}}, std::nullopt},
    {"AllSoundOffIsARelease", false, {on(57), on(60), {0xB0, 120, 0}}, std::nullopt},
    {"AllNotesOffLatched", true, {on(57), on(60), {0xB0, 123, 0}}, Am},
    {"NewChordAfterAllNotesOff", true, {on(57), {0xB0, 123, 0}, on(65)}, F},
    {"OtherMessagesIgnored", false, {on(57), {0xB0, 7, 100}, {0xE0, 0, 64}, {0xA0, 57, 3}}, A},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Table, HeldChords, testing::ValuesIn(chordcases), testsupport::CaseName());

// midi and setlatch return whether the chord changed, not whether the message was understood: the
// E joins the held notes and still gives false.
TEST(HeldChord, SaysWhenTheChordChanges) {
    HeldChord held(true);
    const std::uint8_t a[] = {0x90, 57, 100}, c[] = {0x90, 60, 100}, e[] = {0x90, 64, 100};
    const std::uint8_t aoff[] = {0x80, 57, 0};
    EXPECT_TRUE(held.midi(readnote(a, 3)));
    EXPECT_TRUE(held.midi(readnote(c, 3)));  // A to A minor
    EXPECT_FALSE(held.midi(readnote(e, 3))); // still A minor
    // Latch is on, so letting go of A leaves A minor in force though just C and E are still down.
    EXPECT_FALSE(held.midi(readnote(aoff, 3)));
    EXPECT_FALSE(held.midi(readnote(a, 2))); // cut short
    EXPECT_TRUE(held.setlatch(false));       // C and E held: C major
    EXPECT_EQ(held.chord({0, false}), (Key{0, false}));
}

} // namespace
} // namespace plectora::lv2
