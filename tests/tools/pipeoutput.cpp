// Outputs that cannot seek: standard output into a pipe, and a FIFO with a reader.
#include "toolfixture.h"
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace plectora::testsupport {

// Hammer-on, damping and two strings, so that a misplaced sample shows.
static Pattern riff() {
    Pattern pattern = allsteps(firstfret);
    pattern.step(2).note = 51;
    pattern.step(3).hammer = 1;
    pattern.step(6).level = 0;
    pattern.step(9).damp = 12;
    return pattern;
}

// "$1" in a command is the pattern file, "$2" the scratch folder; every program is bounded.
static ProgramRun shell(const std::string& command, const std::string& pattern,
                        const std::string& folder) {
    return runprogram("/bin/sh", {"-c", command, "sh", pattern, folder});
}

static std::string renderline() {
    return std::string("timeout 20 ") + PLECTORA_RENDER + " --seed 7 ";
}

static std::string decode(const std::string& type) {
    return std::string("timeout 20 ") + SOX_EXECUTABLE + " -t " + type +
           " - -t raw -r 44100 -c 1 -e signed -b 16 -L -";
}

struct PipeCase {
    const char* label;
    std::string options; // how the output is named
    std::string output;  // standard output by either name
    std::string decoder; // empty: the bytes are the raw samples
};

class StandardOutput : public ToolTest, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(StandardOutput, GivesTheFileARegularTargetGets) {
    const PipeCase& c = GetParam();
    const std::string pattern = writepattern("p.pat", riff());
    const std::string decoder = c.decoder.empty() ? "cat" : decode(c.decoder);
    const ProgramRun run = shell(renderline() + c.options + " \"$1\" " + c.output + " | " +
                                     decoder + " > \"$2/piped.raw\"",
                                 pattern, path(""));
    ASSERT_EQ(run.exitcode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readbytes(path("piped.raw")), rendered(pattern));
    EXPECT_EQ(listing(), (std::vector<std::string>{"out1.raw", "p.pat", "piped.raw"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tool, StandardOutput, ::testing::Values(
    PipeCase{"RawByDefault",   "",              "-",           ""},
    PipeCase{"Raw",            "--format raw",  "-",           ""},
    PipeCase{"Wav",            "--format wav",  "-",           "wav"},
    PipeCase{"Flac",           "--format flac", "-",           "flac"},
    PipeCase{"Aiff",           "--format aiff", "-",           "aiff"},
    // The link to the pipe is opened as it is, not followed to a name no file has.
    PipeCase{"DevStdoutRaw",   "",              "/dev/stdout", ""},
    PipeCase{"DevStdoutWav",   "--format wav",  "/dev/stdout", "wav"}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// Everything a FIFO gives until its writer closes it, or nothing after 20 s without a writer.
static std::vector<std::uint8_t> drain(int fifo) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    pollfd wait{fifo, POLLIN, 0};
    while (::poll(&wait, 1, 20000) > 0) {
        const ssize_t n = ::read(fifo, block, sizeof block);
        if (n <= 0) break;
        bytes.insert(bytes.end(), block, block + n);
    }
    return bytes;
}

// A FIFO named like a WAV file: the reader gets one whole, correct file. The renderer does not
// wait for a reader, so the test opens its end before the render starts.
TEST_F(ToolTest, WavIntoAFifoDecodesToTheRawRender) {
    const std::string pattern = writepattern("p.pat", riff());
    const std::string fifo = path("f.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::vector<std::uint8_t> received;
    std::thread reading([&] { received = drain(reader); });
    const ProgramRun run = shell(renderline() + "\"$1\" \"$2/f.wav\"", pattern, path(""));
    reading.join();
    ::close(reader);
    ASSERT_EQ(run.exitcode, 0) << run.err;
    writebytes("read.wav", received);
    const ProgramRun decoded =
        shell(decode("wav") + " < \"$2/read.wav\" > \"$2/decoded.raw\"", pattern, path(""));
    ASSERT_EQ(decoded.exitcode, 0) << decoded.err;
    EXPECT_EQ(readbytes(path("decoded.raw")), rendered(pattern));
}

struct FormatCase {
    const char* label;
    std::string output;
    std::vector<std::string> args;
    std::string magic; // the first bytes of the file
};

class FormatChoice : public ToolTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatChoice, FollowsTheOptionThenTheName) {
    const FormatCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--seed", "7", writepattern("p.pat", riff()), path(c.output)});
    const ProgramRun run = render(args);
    ASSERT_EQ(run.exitcode, 0) << run.err;
    const std::vector<std::uint8_t> bytes = readbytes(path(c.output));
    ASSERT_GE(bytes.size(), c.magic.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(c.magic.size())),
              c.magic);
}

// The raw render of riff() begins with (pluckbuf[1] sar 1) damped: never "RIFF" or "MThd".
// clang-format off
INSTANTIATE_TEST_SUITE_P(Tool, FormatChoice, ::testing::Values(
    FormatCase{"MidByName",         "out.mid",  {},                    "MThd"},
    FormatCase{"MidiByName",        "OUT.MIDI", {},                    "MThd"},
    FormatCase{"OptionOverWav",     "out.wav",  {"--format", "midi"},  "MThd"},
    FormatCase{"WavOverMid",        "out.mid",  {"--format", "wav"},   "RIFF"},
    FormatCase{"FlacOverRaw",       "out.raw",  {"--format", "flac"},  "fLaC"},
    FormatCase{"AiffOverNoName",    "out",      {"--format", "aiff"},  "FORM"}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

TEST_F(ToolTest, RawOptionOverridesTheName) {
    const std::string pattern = writepattern("p.pat", riff());
    ASSERT_EQ(render({"--seed", "7", "--format", "raw", pattern, path("out.wav")}).exitcode, 0);
    EXPECT_EQ(readbytes(path("out.wav")), rendered(pattern));
}

// A terminal as standard output gets the one line of the refusal, never the samples; script
// gives the renderer a pseudo-terminal and copies what it shows.
TEST_F(ToolTest, TerminalIsRefused) {
    const std::string pattern = writepattern("p.pat", riff());
    const ProgramRun run =
        shell("timeout 20 script -qec \"" + renderline() + "$1 -\" /dev/null", pattern, path(""));
    EXPECT_EQ(run.exitcode, 1);
    EXPECT_EQ(run.out, "plectora-render: standard output: is a terminal, which shows no sound: "
                       "send it to a file or a pipe\r\n");
}

TEST_F(ToolTest, VersionGoesToStandardOutput) {
    const ProgramRun run = render({"--version"});
    EXPECT_EQ(run.exitcode, 0);
    EXPECT_EQ(run.out, std::string("plectora-render ") + PLECTORA_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

} // namespace plectora::testsupport
