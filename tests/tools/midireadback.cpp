// MIDI files of plectora-render read back by mido: notes, times and lengths as worked out by
// hand from the step boundaries (ticks = samples x 480 x tempo / 2646000, rounded).
#include "toolfixture.h"

namespace plectora::testsupport {

struct Step {
    int k;
    std::uint16_t note;
    std::uint8_t hammer = 0;
    std::int8_t damp = 0;
};

static Pattern patternof(std::initializer_list<Step> steps) {
    Pattern pattern = silentpattern();
    for (const Step& s : steps) {
        TStepRec& step = pattern.step(s.k);
        step = {s.hammer, s.note, levelon, 0, s.damp, 0};
    }
    return pattern;
}

struct ReadbackCase {
    const char* label;
    Pattern pattern;
    StoredSettings settings;
    std::string expected; // what scripts/midi-notes.py prints, after the type line
};

static StoredSettings settings(std::uint16_t tempo, std::uint16_t shuffle, bool decay,
                               std::uint8_t material) {
    StoredSettings s = plainsettings();
    s.tempo = tempo;
    s.shuffle = shuffle;
    s.outputtype = decay ? 1 : 0;
    s.material = material;
    return s;
}

static std::string header(int tempo, int program) {
    return "name riff\ntempo " + std::to_string(tempo) + "\nmeter 4/4\nprogram " +
           std::to_string(program) + "\n";
}

class MidiReadback : public ToolTest, public ::testing::WithParamInterface<ReadbackCase> {
protected:
    static ProgramRun readback(const std::string& midifile) {
        return runprogram(MIDO_PYTHON, {MIDI_NOTES_SCRIPT, midifile});
    }
};

TEST_P(MidiReadback, MatchesTheHandWorkedNotes) {
    const ReadbackCase& c = GetParam();
    const std::string pattern = writepattern("riff.pat", c.pattern, c.settings);
    const ProgramRun run = render({pattern, path("riff.mid")});
    ASSERT_EQ(run.exitcode, 0) << run.err;
    const ProgramRun read = readback(path("riff.mid"));
    ASSERT_EQ(read.exitcode, 0) << read.err;
    EXPECT_EQ(read.out, "type 0 ticks 480 tracks 1\n" + c.expected);
}

// Tempo 120: a step is 5512 samples, 119.98 ticks; the shuffle 25 offset is 1378 samples.
// Tempo 60: a step is 11025 samples, exactly 120 ticks.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Tool, MidiReadback, ::testing::Values(
    // E0, e5 (A2 like a0), d0, he5, he0; step 5 damp 14 lasts 3 sixteenths, step 13 damp 16 one.
    ReadbackCase{"Straight",
                 patternof({{1, 39}, {3, 44}, {5, 51, 0, 14}, {9, 74}, {13, 69, 0, 16}}),
                 settings(120, 0, false, 1),
                 header(500000, 24) +
                 "note 0 240 40 100\nnote 240 480 45 100\nnote 480 840 50 100\n"
                 "note 960 1440 69 100\nnote 1440 1560 64 100\nend 1920\n"},
    // Even steps start S earlier: step 2 at 4134 samples, step 4 at 15158, step 16 at 81302.
    ReadbackCase{"Shuffled",
                 patternof({{1, 39}, {2, 40}, {4, 41}, {16, 42}}),
                 settings(120, 25, false, 0),
                 header(500000, 25) +
                 "note 0 90 40 100\nnote 90 330 41 100\nnote 330 1770 42 100\n"
                 "note 1770 1920 43 100\nend 1920\n"},
    // Each hammer-on starts one tick before the note it follows ends, softer; a hammer-on to
    // the same pitch (e5 after a0) does not overlap.
    ReadbackCase{"HammerOns",
                 patternof({{1, 39}, {2, 41, 1}, {3, 43, 1}, {5, 45}, {6, 44, 1}}),
                 settings(120, 0, false, 0),
                 header(500000, 25) +
                 "note 0 121 40 100\nnote 120 241 42 80\nnote 240 480 44 80\n"
                 "note 480 600 45 100\nnote 600 1920 45 80\nend 1920\n"},
    // Four bars; the last note rings to the end, unless damped (damp 8: 9 sixteenths).
    ReadbackCase{"Decay",
                 patternof({{1, 39}, {9, 74}}),
                 settings(60, 0, true, 1),
                 header(1000000, 24) + "note 0 960 40 100\nnote 960 7680 69 100\nend 7680\n"},
    ReadbackCase{"DampedDecay",
                 patternof({{1, 39}, {9, 74}, {16, 69, 0, 8}}),
                 settings(60, 0, true, 1),
                 header(1000000, 24) +
                 "note 0 960 40 100\nnote 960 1800 69 100\nnote 1800 2880 64 100\nend 7680\n"},
    // A damaged file: codes beyond the fretboard are taken as its nearest end, as the
    // renderer takes them; damp below 0 as none, above 16 as 16. Tempo 303: 198019.8 us.
    ReadbackCase{"DamagedFile",
                 patternof({{1, 0, 0, -5}, {5, 200, 0, 40}, {9, 39, 0, 3}}),
                 settings(303, 0, false, 1),
                 header(198020, 24) +
                 "note 0 480 40 100\nnote 480 600 69 100\nnote 960 1920 40 100\nend 1920\n"},
    // A key plucked again ends where it starts anew: its note-off comes first within the tick.
    ReadbackCase{"RepeatedKey",
                 patternof({{1, 39}, {2, 39}, {3, 45, 0, 15}, {5, 44}, {6, 45, 1}}),
                 settings(120, 0, false, 1),
                 header(500000, 24) +
                 "note 0 120 40 100\nnote 120 240 40 100\nnote 240 480 45 100\n"
                 "note 480 600 45 100\nnote 600 1920 45 80\nend 1920\n"},
    ReadbackCase{"NothingPlays", silentpattern(), settings(120, 0, false, 1),
                 header(500000, 24) + "end 1920\n"}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// The tempo override and the output type reach the file; the file goes through a pipe.
TEST_F(ToolTest, MidiThroughAPipe) {
    const std::string pattern =
        writepattern("riff.pat", patternof({{1, 39}, {9, 74}}), settings(120, 0, false, 1));
    const ProgramRun run =
        runprogram("/bin/sh", {"-c",
                               std::string("timeout 20 ") + PLECTORA_RENDER +
                                   " --format midi --tempo 60 --decay \"$1\" - | timeout 20 " +
                                   MIDO_PYTHON + " " + MIDI_NOTES_SCRIPT + " -",
                               "sh", pattern});
    ASSERT_EQ(run.exitcode, 0) << run.err;
    EXPECT_EQ(run.out, "type 0 ticks 480 tracks 1\n" + header(1000000, 24) +
                           "note 0 960 40 100\nnote 960 7680 69 100\nend 7680\n");
}

} // namespace plectora::testsupport
