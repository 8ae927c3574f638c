// plectora-render --chord and --key: the riff moved into a chord, as the instrument plays it.
#include "support/casename.h"
#include "toolfixture.h"

namespace plectora::testsupport {

// C3 (a3), E3 (d2), G3 (g0) and A3 (g2) over a silent C3, a riff in C major.
static Pattern cmajor() {
    Pattern pattern = silentpattern();
    const std::uint16_t notes[] = {48, 53, 57, 59};
    for (int k = 1; k <= stepcount; ++k) {
        pattern.step(k).note = notes[(k - 1) % 4];
        pattern.step(k).level = k % 5 == 0 ? 0 : levelon;
    }
    return pattern;
}

// The riff with each of its four notes replaced, as a musician would write it in the chord.
static Pattern written(const std::uint16_t (&notes)[4]) {
    Pattern pattern = cmajor();
    for (int k = 1; k <= stepcount; ++k)
        pattern.step(k).note = notes[(k - 1) % 4];
    return pattern;
}

struct ChordCase {
    const char* name;
    std::vector<std::string> args;
    std::uint16_t notes[4]; // the riff's C3, E3, G3 and A3 in the chord
};

class ChordRender : public ToolTest, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(ChordRender, IsTheRiffWrittenInTheChord) {
    const ChordCase& c = GetParam();
    const std::string riff = writepattern("riff.pat", cmajor());
    const std::string expected = writepattern("expected.pat", written(c.notes));
    EXPECT_EQ(rendered(riff, c.args), rendered(expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tool, ChordRender, ::testing::Values(
    // The roots' interval the nearest way; from major to minor E3 and A3 a semitone lower.
    ChordCase{"OwnKeyUnchanged", {"--chord", "C"}, {48, 53, 57, 59}},
    ChordCase{"UpToF", {"--chord", "F"}, {54, 59, 62, 66}},       // F3 A3 C4 D4
    ChordCase{"DownToG", {"--chord", "G"}, {42, 47, 51, 53}},     // G2 B2 D3 E3
    ChordCase{"MinorA", {"--chord", "Am"}, {45, 48, 53, 54}},     // A2 C3 E3 F3
    ChordCase{"FlatName", {"--chord", "Bb"}, {46, 51, 54, 56}},   // A#2 D3 F3 G3
    // Its own key given: the riff is taken as in A minor, moved to C major: +3, C and F up.
    ChordCase{"GivenKey", {"--key", "Am", "--chord", "C"}, {53, 57, 60, 62}}, // E3 G3 A#3 C4
    ChordCase{"KeyAloneMovesNothing", {"--key", "D"}, {48, 53, 57, 59}}),
    testsupport::CaseName());
// clang-format on

} // namespace plectora::testsupport
