// plectora-render's output: lengths, overrides, seeds, the given burst and the audio formats.
#include "pattern/fieldrules.h"
#include "pattern/patternsettings.h"
#include "support/casename.h"
#include "synth/samplebuffer.h"
#include "toolfixture.h"
#include <algorithm>

namespace plectora::testsupport {

// Plucks on two strings, a hammer-on and a silent step, so that timing and material show.
static Pattern riff() {
    // Steps not changed below play the first fret, plucked and undamped.
    Pattern pattern = allsteps(firstfret);
    // Puts note 51 on steps 2, 6, 10 and so on; the single changes below fall on other steps, so
    // none undoes another.
    for (int k = 2; k <= stepcount; k += 4)
        pattern.step(k).note = 51;
    pattern.step(3).hammer = 1;
    pattern.step(7).level = 0;
    pattern.step(9).damp = 12;
    return pattern;
}

// The settings that the cases vary; the others as plainsettings() has them.
struct Varied {
    // 1 is nylon and 0 is steel, as the --nylon and --steel cases show. The defaults here must
    // match plainsettings(), because {} in the table stands for a plain file.
    std::uint8_t material = 1;
    std::uint16_t tempo = 120;
    std::uint16_t shuffle = 0;
    // 0 is the loop and 1 the decay.
    std::uint16_t outputtype = 0;
};

// Starts from plainsettings(), so the version and other fields not varied stay valid. No range is
// checked here, which lets a case ask for a tempo of 20 and see how the program treats it.
static StoredSettings stored(const Varied& v) {
    StoredSettings settings = plainsettings();
    settings.material = v.material;
    settings.tempo = v.tempo;
    settings.shuffle = v.shuffle;
    settings.outputtype = v.outputtype;
    return settings;
}

struct LengthCase {
    const char* name;
    Pattern pattern;
    std::vector<std::string> args;
    // Counts 16-bit samples, not bytes.
    std::size_t samples;
};

class SampleCount : public ToolTest, public ::testing::WithParamInterface<LengthCase> {};

// At 44100 samples a second, 88357 samples are just over 2 seconds, and the decay's 353460 about
// four times that. The length depends on the note played too, so the first and the last fret have
// their own numbers.
TEST_P(SampleCount, MatchesTheStringsWraps) {
    const LengthCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = rendered(writepattern("p.pat", c.pattern), c.args);
    // Two bytes a sample: 88357 samples make a file of 176714 bytes.
    EXPECT_EQ(bytes.size(), 2 * c.samples);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tool, SampleCount, ::testing::Values(
    LengthCase{"E0Loop",       allsteps(firstfret), {},          88357},
    LengthCase{"E0Decay",      allsteps(firstfret), {"--decay"}, 353460},
    LengthCase{"He5Loop",      allsteps(lastfret),  {},          89082},
    LengthCase{"He5Decay",     allsteps(lastfret),  {"--decay"}, 356363},
    LengthCase{"NothingPlays", silentpattern(),     {},          90512}),
    testsupport::CaseName());
// clang-format on

TEST_F(ToolTest, NothingPlayingGivesSilence) {
    const std::vector<std::uint8_t> bytes = rendered(writepattern("p.pat", silentpattern()));
    // all_of is true for an empty range, so without this check an empty file would pass as
    // silence.
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

// An option renders as a file carrying the same setting would, and differently from the
// file without it.
struct OverrideCase {
    const char* name;
    // Settings of the file that is rendered with args.
    Varied file;
    std::vector<std::string> args;
    // Settings of the file that must give the same bytes without any option.
    Varied same;
};

class Overrides : public ToolTest, public ::testing::WithParamInterface<OverrideCase> {};

// Pattern and seed are the same in all the renders, so a difference comes from the settings alone.
// Numbers out of range are clamped, not refused: --tempo 500 must render as a file with tempo 303,
// and -7 as one with 30.
TEST_P(Overrides, ActAsTheFileSetting) {
    const OverrideCase& c = GetParam();
    const std::string file = writepattern("file.pat", riff(), stored(c.file));
    const std::vector<std::uint8_t> overridden = rendered(file, c.args);
    EXPECT_EQ(overridden, rendered(writepattern("same.pat", riff(), stored(c.same))));
    // FileTempoValidated passes no option, so both renders would be the same command and could not
    // differ.
    if (!c.args.empty()) {
        EXPECT_NE(overridden, rendered(file));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tool, Overrides, ::testing::Values(
    OverrideCase{"Tempo",              {.tempo = 60},      {"--tempo", "120"},     {}},
    OverrideCase{"TempoAboveRange",    {},                 {"--tempo", "500"},     {.tempo = 303}},
    OverrideCase{"TempoBelowRange",    {},                 {"--tempo", "-7"},      {.tempo = 30}},
    OverrideCase{"Shuffle",            {},                 {"--shuffle", "25"},    {.shuffle = 25}},
    OverrideCase{"NegativeShuffle",    {.shuffle = 25},    {"--shuffle", "-5"},    {}},
    OverrideCase{"ShuffleAboveRange",  {},                 {"--shuffle", "75"},    {.shuffle = 50}},
    OverrideCase{"Decay",              {},                 {"--decay"},            {.outputtype = 1}},
    OverrideCase{"Loop",               {.outputtype = 1},  {"--loop"},             {}},
    OverrideCase{"Steel",              {},                 {"--steel"},            {.material = 0}},
    OverrideCase{"Nylon",              {.material = 0},    {"--nylon"},            {}},
    OverrideCase{"LastMaterialWins",   {},                 {"--nylon", "--steel"}, {.material = 0}},
    OverrideCase{"FileTempoValidated", {.tempo = 20},      {},                     {.tempo = 30}}),
    testsupport::CaseName());
// clang-format on

struct VersionCase {
    const char* name;
    std::uint16_t version;
    // The note code as written to the file. Version 0 codes lie two below the current ones:
    // firstfret - 2 must sound as firstfret.
    std::uint16_t storednote;
    // Empty when nothing may appear on standard error.
    std::string warning;
};

class FileVersions : public ToolTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(FileVersions, LoadLikeTheCurrentVersionWithAWarning) {
    const VersionCase& c = GetParam();
    StoredSettings settings = plainsettings();
    settings.version = c.version;
    const std::string file = writepattern("file.pat", allsteps(c.storednote), settings);
    // Runs the program directly because standard error is needed, which rendered() does not
    // return. The seed must be the one rendered() uses, or the comparison of the bytes below
    // fails.
    const ProgramRun run = render({"--seed", "7", file, path("out.raw")});
    // A version warning is no failure: the exit code stays 0 and the output is written.
    ASSERT_EQ(run.exitcode, 0) << run.err;
    EXPECT_EQ(run.err, c.warning.empty()
                           ? ""
                           : "plectora-render: " + file + ": warning: " + c.warning + "\n");
    EXPECT_EQ(readbytes(path("out.raw")), rendered(writepattern("same.pat", allsteps(firstfret))));
}

INSTANTIATE_TEST_SUITE_P(Tool, FileVersions,
                         ::testing::Values(VersionCase{"Old", 0, firstfret - 2, oldversionmessage},
                                           VersionCase{"Current", 1, firstfret, ""},
                                           VersionCase{"Newer", 2, firstfret, newerversionmessage}),
                         testsupport::CaseName());

// In the file, step 1's hammer-on byte is the material: nylon must not silence step 1.
TEST_F(ToolTest, NylonDoesNotMakeStepOneAHammerOn) {
    // Step 1 is the one step switched on, so a nonzero byte in the output can only come from it.
    // The settings are the plain ones, whose material is nylon, stored as 1.
    Pattern pattern = silentpattern();
    pattern.step(1).level = levelon;
    const std::vector<std::uint8_t> bytes = rendered(writepattern("p.pat", pattern));
    EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; }));
}

// Both checks are needed: equality alone would pass if the seed were ignored, inequality alone if
// each run drew its own random numbers.
TEST_F(ToolTest, SeedDecidesTheBytes) {
    const std::string file = writepattern("p.pat", riff());
    const std::vector<std::uint8_t> first = rendered(file, {"--seed", "1"});
    EXPECT_EQ(first, rendered(file, {"--seed", "1"}));
    EXPECT_NE(first, rendered(file, {"--seed", "2"}));
}

TEST_F(ToolTest, GivenBurstIsTheExcitation) {
    // 0x1234 in every sample, little-endian; byte-swapped it would read 0x3412.
    std::vector<std::uint8_t> burst;
    // Two bytes for each of buflen samples, low byte first. The total must be exactly the length
    // the program accepts, as a shorter or longer file is refused.
    for (int i = 0; i < buflen; ++i)
        burst.insert(burst.end(), {0x34, 0x12});
    const std::string burstfile = writebytes("burst.raw", burst);
    Pattern pattern = silentpattern();
    pattern.step(1).level = levelon;
    StoredSettings steel = plainsettings();
    // The samples expected below are stated for steel, while plainsettings() has nylon.
    steel.material = 0;
    const std::string file = writepattern("p.pat", pattern, steel);

    // Neither run gets a seed, so equal files show that a given burst leaves nothing to chance.
    for (const char* output : {"a.raw", "b.raw"}) {
        const ProgramRun run = render({"--excitation", burstfile, file, path(output)});
        ASSERT_EQ(run.exitcode, 0) << run.err;
    }
    const std::vector<std::int16_t> samples = readsamples(path("a.raw"));
    // Guards the range of three samples taken below, which would otherwise run past the end of a
    // short file.
    ASSERT_GE(samples.size(), 3u);
    // The values are those of averaging each burst sample with the one before it, with 0 before
    // the first: (0 + 4660) / 2 = 2330, then (4660 + 4660) / 2 = 4660.
    EXPECT_EQ(std::vector<std::int16_t>(samples.begin(), samples.begin() + 3),
              (std::vector<std::int16_t>{0x1234 / 2, 0x1234, 0x1234}));
    EXPECT_EQ(readbytes(path("a.raw")), readbytes(path("b.raw")));
}

TEST_F(ToolTest, HelpGoesToStandardOutput) {
    for (const char* option : {"-h", "--help"}) {
        const ProgramRun run = render({option});
        EXPECT_EQ(run.exitcode, 0);
        // With position 0, rfind matches only at the start of the text, so this means "begins
        // with".
        EXPECT_EQ(run.out.rfind("Usage: plectora-render", 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

// The ranges the usage gives are where the fields' rules clamp.
TEST_F(ToolTest, HelpGivesTheRangesTheFieldsClampTo) {
    const std::string usage = render({"--help"}).out;
    // Text outside the range comes back clamped, so "0" and "100000" yield the two limits, the 30
    // and 303 of the override cases. A changed limit thus fails here until the usage is changed
    // with it.
    const std::string tempo =
        validatetempo("0").text + " to " + validatetempo("100000").text + " beats per minute";
    const std::string shuffle = validateshuffle("-1").text + " to " + validateshuffle("1000").text;
    // The spaces must match the usage's columns exactly, and the newline makes sure that nothing
    // follows the range.
    EXPECT_NE(usage.find("--tempo N          tempo, " + tempo + "\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("--shuffle N        shuffle, " + shuffle + "\n"), std::string::npos)
        << usage;
}

class AudioFormats : public ToolTest, public ::testing::WithParamInterface<const char*> {};

// The extension picks the format, in any mixture of cases, as "OUT.Wav" checks. Decoding and
// comparing bytes works because these formats keep 16-bit samples without loss.
TEST_P(AudioFormats, DecodeToTheRawSamples) {
    const std::string file = writepattern("p.pat", riff());
    const std::string audio = path(GetParam());
    ASSERT_EQ(render({"--seed", "7", file, audio}).exitcode, 0);
    // Forcing rate and channels on the way out makes sox convert any other layout.
    const ProgramRun sox =
        runprogram(SOX_EXECUTABLE, {audio, "-t", "raw", "-r", "44100", "-c", "1", "-e", "signed",
                                    "-b", "16", "-L", path("decoded.raw")});
    ASSERT_EQ(sox.exitcode, 0) << sox.err;
    // Holds only while the seed given above is the one rendered() uses.
    EXPECT_EQ(readbytes(path("decoded.raw")), rendered(file));
}

INSTANTIATE_TEST_SUITE_P(Tool, AudioFormats,
                         ::testing::Values("out.wav", "out.flac", "out.aiff", "OUT.Wav"),
                         testsupport::CaseName());

// The libraries the dynamic loader reports loading (LD_DEBUG=libs) while output is rendered.
static std::string loadedlibraries(const std::string& pattern, const std::string& output) {
    const ProgramRun run = runprogram(
        "/usr/bin/env", {"LD_DEBUG=libs", PLECTORA_RENDER, "--seed", "7", pattern, output});
    EXPECT_EQ(run.exitcode, 0) << run.err;
    return run.err;
}

// A raw render, what the host asks for, maps no codec library: libsndfile and the codecs it
// brings are loaded only for a sound file.
TEST_F(ToolTest, OnlyASoundFileLoadsTheCodecs) {
    const std::string pattern = writepattern("p.pat", riff());
    const std::string raw = loadedlibraries(pattern, path("out.raw"));
    const std::string midi = loadedlibraries(pattern, path("out.mid"));
    const std::string wav = loadedlibraries(pattern, path("out.wav"));
    // Names without a version, so that any release of a codec library is found.
    for (const char* codec : {"libsndfile", "libFLAC", "libvorbis", "libopus", "libmpg123"}) {
        EXPECT_EQ(raw.find(codec), std::string::npos) << codec << " in a raw render";
        EXPECT_EQ(midi.find(codec), std::string::npos) << codec << " in a MIDI file";
    }
    // The counter-check: if the loader reported nothing at all, the searches above would pass
    // without proving anything.
    EXPECT_NE(wav.find("libsndfile.so.1"), std::string::npos) << wav;
}

// The names that give the raw sample file, and any name once --format says raw.
struct RawName {
    const char* name;
    std::string output;
    // Placed before the seed and the file names.
    std::vector<std::string> options;
};

class RawNames : public ToolTest, public ::testing::WithParamInterface<RawName> {};

// The leading dot of ".sample" starts a hidden name, not an extension, so it counts as having
// none. "out.ogg" is refused by its extension alone, but --format decides before the extension
// does.
TEST_P(RawNames, GetTheRawSamples) {
    const RawName& c = GetParam();
    const std::string file = writepattern("p.pat", riff());
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--seed", "7", file, path(c.output)});
    const ProgramRun run = render(args);
    ASSERT_EQ(run.exitcode, 0) << run.err;
    EXPECT_EQ(readbytes(path(c.output)), rendered(file));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tool, RawNames, ::testing::Values(
    RawName{"Raw",             "out.raw",  {}},
    RawName{"RawUpperCase",    "OUT.RAW",  {}},
    RawName{"Pcm",             "out.pcm",  {}},
    RawName{"NoExtension",     "sample",   {}},
    RawName{"HiddenName",      ".sample",  {}},
    RawName{"OtherWithFormat", "out.ogg",  {"--format", "raw"}}),
    testsupport::CaseName());
// clang-format on

} // namespace plectora::testsupport
