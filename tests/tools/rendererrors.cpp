// plectora-render's failures: one line on standard error, exit code 1, nothing written.
#include "support/casename.h"
#include "toolfixture.h"
#include <cerrno>

namespace plectora::testsupport {

// "@" in the arguments and the message stands for the scratch folder.
struct ErrorCase {
    const char* name;
    // Passed to the program in this order, once each "@" has been replaced.
    std::vector<std::string> args;
    // Leaves out the "plectora-render: " in front and the newline at the end, which the test adds.
    std::string message;
};

// Takes the text by value, so the shared case table keeps its "@" marks.
static std::string expand(std::string text, const std::string& folder) {
    // The search goes on behind the inserted folder: with "/tmp/x/" (7 characters), "@good.pat"
    // becomes "/tmp/x/good.pat" and the next search starts at index 7. Starting at the match again
    // would loop for ever on a folder whose own path holds an "@".
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size()))
        text.replace(at, 1, folder);
    return text;
}

class Failures : public ToolTest, public ::testing::WithParamInterface<ErrorCase> {
protected:
    // Encodes again what SetUp stores in good.pat, so the expected bytes do not come from the file
    // under test. Pattern and settings here must stay the same as in that writepattern call, which
    // relies on the default plainsettings().
    static std::vector<std::uint8_t> encodedpattern() {
        const PatternBytes bytes =
            encodepattern(packsettings(allsteps(firstfret), plainsettings()));
        return {bytes.begin(), bytes.end()};
    }
    void SetUp() override {
        // Comes first, since the lines below put their files into the scratch folder.
        ToolTest::SetUp();
        writepattern("good.pat", allsteps(firstfret));
        // One byte less than a whole pattern file, so reading fails at the very end.
        writebytes("short.pat", std::vector<std::uint8_t>(patternfilesize - 1));
        // 1199 and 1201 bytes lie just on either side of the 1200 that an excitation file must
        // have.
        writebytes("burst1199.raw", std::vector<std::uint8_t>(1199));
        writebytes("burst1201.raw", std::vector<std::uint8_t>(1201));
        // Serves as an input that is no file and as the detour in "@folder/../good.pat". The
        // folder "none" of the table must not be created here, as its cases need it to be missing.
        std::filesystem::create_directory(path("folder"));
        // A link to a device under a name whose extension picks an audio format. Writes to
        // /dev/full fail for lack of space, but the cases expect "File access denied", so a mere
        // write error would not match.
        std::filesystem::create_symlink("/dev/full", path("full.wav"));
        std::filesystem::create_symlink("/dev/full", path("full.flac"));
        // The relative target is resolved from the link's own folder, so it reaches good.pat
        // whatever the working directory is.
        std::filesystem::create_symlink("good.pat", path("link.pat"));
        // A hard link is a second name of the same file with nothing to resolve, so comparing
        // resolved paths would not reveal it.
        std::filesystem::create_hard_link(path("good.pat"), path("hard.pat"));
    }
};

TEST_P(Failures, ReportOneLineAndWriteNothing) {
    const ErrorCase& c = GetParam();
    // Joining an empty name leaves a separator at the end, so "@good.pat" expands to a file inside
    // the folder.
    const std::string folder = path("");
    std::vector<std::string> args;
    for (const std::string& a : c.args)
        args.push_back(expand(a, folder));
    // Taken after SetUp has made its files, so a difference later on comes from the run, be it an
    // output or a leftover temporary file.
    const std::vector<std::string> before = listing();
    const ProgramRun run = render(args);
    EXPECT_EQ(run.exitcode, 1);
    // Compares the complete text, so a second line on standard error fails too.
    EXPECT_EQ(run.err, "plectora-render: " + expand(c.message, folder) + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(listing(), before);
    // The listing holds names only and would not show an overwritten pattern. Writing through
    // link.pat or hard.pat would show here as well, as both lead to good.pat.
    EXPECT_EQ(readbytes(path("good.pat")), encodedpattern());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tool, Failures, ::testing::Values(
    ErrorCase{"UnknownOption", {"--frob", "@good.pat", "@out.raw"},
              "unknown option --frob (see --help)"},
    ErrorCase{"MissingOptionValue", {"@good.pat", "@out.raw", "--seed"}, "--seed needs a value"},
    ErrorCase{"SeedNotANumber", {"--seed", "12x", "@good.pat", "@out.raw"},
              "--seed 12x: not an unsigned 64-bit number"},
    ErrorCase{"NegativeSeed", {"--seed", "-1", "@good.pat", "@out.raw"},
              "--seed -1: not an unsigned 64-bit number"},
    // Numbers are read strictly: none is what its leading digits give.
    ErrorCase{"TempoMistyped", {"--tempo", "1O0", "@good.pat", "@out.raw"},
              "--tempo 1O0: not a whole number"},
    ErrorCase{"TempoLetters", {"--tempo", "abc", "@good.pat", "@out.raw"},
              "--tempo abc: not a whole number"},
    ErrorCase{"TempoTrailingLetter", {"--tempo", "120x", "@good.pat", "@out.raw"},
              "--tempo 120x: not a whole number"},
    ErrorCase{"TempoEmpty", {"--tempo", "", "@good.pat", "@out.raw"},
              "--tempo : not a whole number"},
    ErrorCase{"ShuffleDecimal", {"--shuffle", "2.5", "@good.pat", "@out.raw"},
              "--shuffle 2.5: not a whole number"},
    ErrorCase{"UnknownFormat", {"--format", "mp3", "@good.pat", "@out.raw"},
              "--format mp3: not raw, wav, flac, aiff or midi"},
    ErrorCase{"UnknownChord", {"--chord", "H", "@good.pat", "@out.raw"},
              "--chord H: not a key (C, C#, Db ... B, with m for minor: Am, F#m, Bb)"},
    ErrorCase{"ChordOfASeventh", {"--chord", "G7", "@good.pat", "@out.raw"},
              "--chord G7: not a key (C, C#, Db ... B, with m for minor: Am, F#m, Bb)"},
    ErrorCase{"EmptyKey", {"--key", "", "@good.pat", "@out.raw"},
              "--key : not a key (C, C#, Db ... B, with m for minor: Am, F#m, Bb)"},
    ErrorCase{"UnknownExtension", {"@good.pat", "@out.ogg"},
              "@out.ogg: .ogg is no format written here (.raw, .pcm, .wav, .flac, .aiff, .mid, "
              ".midi, or none for raw); choose one with --format"},
    ErrorCase{"OneFile", {"@good.pat"}, "expected PATTERN_FILE OUTPUT_FILE (see --help)"},
    ErrorCase{"ThreeFiles", {"@good.pat", "@out.raw", "@other.raw"},
              "expected PATTERN_FILE OUTPUT_FILE (see --help)"},
    ErrorCase{"MissingPattern", {"@none.pat", "@out.raw"}, "@none.pat: File not found"},
    ErrorCase{"ShortPattern", {"@short.pat", "@out.raw"}, "@short.pat: Read beyond end of file"},
    ErrorCase{"PatternIsAFolder", {"@folder", "@out.raw"}, "@folder: File access denied"},
    ErrorCase{"MissingBurst", {"--excitation", "@none.raw", "@good.pat", "@out.raw"},
              "@none.raw: File not found"},
    ErrorCase{"ShortBurst", {"--excitation", "@burst1199.raw", "@good.pat", "@out.raw"},
              "@burst1199.raw: Read beyond end of file"},
    ErrorCase{"LongBurst", {"--excitation", "@burst1201.raw", "@good.pat", "@out.raw"},
              "@burst1201.raw: Excitation file longer than 1200 bytes"},
    ErrorCase{"MissingOutputFolder", {"@good.pat", "@none/out.raw"},
              "@none/out.raw: Invalid filename"},
    ErrorCase{"MissingAudioFolder", {"@good.pat", "@none/out.wav"},
              "@none/out.wav: Invalid filename"},
    // The pattern file is never written over, by whatever name.
    ErrorCase{"OutputIsPattern", {"@good.pat", "@good.pat"},
              "@good.pat: is the pattern file, not written over"},
    ErrorCase{"OutputLinksToPattern", {"@good.pat", "@link.pat"},
              "@link.pat: is the pattern file, not written over"},
    ErrorCase{"OutputHardLinkOfPattern", {"--format", "wav", "@hard.pat", "@good.pat"},
              "@good.pat: is the pattern file, not written over"},
    ErrorCase{"OutputIsPatternByAnotherPath", {"@good.pat", "@folder/../good.pat"},
              "@folder/../good.pat: is the pattern file, not written over"},
    // A device keeps nothing: only files are written.
    ErrorCase{"OutputIsBurst", {"--excitation", "@burst1199.raw", "@good.pat", "@burst1199.raw"},
              "@burst1199.raw: is the excitation file, not written over"},
    ErrorCase{"RawToDevice", {"@good.pat", "/dev/null"}, "/dev/null: File access denied"},
    ErrorCase{"WavToDeviceLink", {"@good.pat", "@full.wav"}, "@full.wav: File access denied"},
    ErrorCase{"FlacToDeviceLink", {"@good.pat", "@full.flac"}, "@full.flac: File access denied"}),
    testsupport::CaseName());
// clang-format on

// A write that fails half-way (here: beyond the file size limit) keeps the old file.
class FailedWrite : public ToolTest, public ::testing::WithParamInterface<const char*> {};

// The target's extension selects the writer, so raw, wav and flac output each have to keep the old
// file.
TEST_P(FailedWrite, LeavesTheExistingTarget) {
    const std::string pattern = writepattern("p.pat", allsteps(firstfret));
    const std::string target = writebytes(GetParam(), {'o', 'l', 'd'});
    const std::vector<std::string> before = listing();
    // The limit of 16384 bytes is far below this render: the same pattern with --decay has 353460
    // samples, or 706920 bytes as raw. It applies to the child alone, so the files written above
    // are not affected.
    const ProgramRun run = render({"--seed", "1", "--decay", pattern, target}, 16384);
    EXPECT_EQ(run.exitcode, 1);
    EXPECT_EQ(run.err,
              "plectora-render: " + target + ": I/O error " + std::to_string(EFBIG) + "\n");
    // The old three bytes must still be there, neither truncated nor partly replaced.
    EXPECT_EQ(readbytes(target), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    // Also fails if an unfinished temporary file stays behind.
    EXPECT_EQ(listing(), before);
}

INSTANTIATE_TEST_SUITE_P(Tool, FailedWrite, ::testing::Values("old.raw", "old.wav", "old.flac"),
                         testsupport::CaseName());

} // namespace plectora::testsupport
