// "Export audio..." in the program against plectora-render run on the pattern that Save stores,
// with the same burst: the same bytes for every format and output type.
#include <gtest/gtest.h>

#include "app/document.h"
#include "app/exportaudio.h"
#include "editor/editing.h"
#include "manipulate/patterntools.h"
#include "runprogram.h"
#include "support/casename.h"
#include "support/fakeshell.h"
#include "support/testsupport.h"
#include <fstream>
#include <iterator>

namespace plectora {
namespace {

// Given to both sides, through the model's seed clock and through --seed; with different seeds the
// bursts would differ and so would the files.
constexpr std::uint64_t seed = 4242;

// Declines each question, so the document can neither wait for an answer nor take a path other
// than the one the test gave it.
class NoPrompts : public DocumentPrompts {
public:
    Unsaved askunsaved(const std::string&, bool) override { return Unsaved::goback; }
    std::optional<std::string> asksavepath(const std::string&) override { return std::nullopt; }
    std::optional<std::string> askopenpath(const std::string&) override { return std::nullopt; }
};

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector, not
// an error.
std::vector<std::uint8_t> bytesof(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ExportCase {
    const char* name;
    const char* extension;
    OutputFormat format;
    bool decay;
};

class ExportAudio : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportAudio, WritesWhatPlectoraRenderWritesForTheStoredPattern) {
    const ExportCase& c = GetParam();
    testsupport::ScratchFolder dir;
    FakeShell shell;
    MainModel m(shell);
    // Set before the export, which takes its seed from here; a fixed value makes the burst
    // repeatable.
    m.renderer.seedclock = [] { return seed; };
    NoPrompts prompts;
    PatternDocument document(m, prompts);
    initedit(m, document, dir.path("riff.pat"));
    RandomallClick(m);
    m.view.speedtext = "97"; // typed, validated by the export
    m.view.shuffletext = "33";
    if (c.decay) changeendtype(m);

    const std::string exported = dir.path(std::string("exported.") + c.extension);
    // The export runs before the save, so the stored pattern has the settings as the export left
    // them, and the command-line program reads the same 97 and 33.
    runhandler(shell, [&] {
        exportaudio(m, exported, c.format);
        document.save();
    });
    // Stops before the comparison if the shell recorded an event during the export or the save.
    ASSERT_TRUE(shell.events.empty());
    const std::string rendered = dir.path(std::string("rendered.") + c.extension);
    const testsupport::ProgramRun run = testsupport::runprogram(
        PLECTORA_RENDER, {"--seed", std::to_string(seed), dir.path("riff.pat"), rendered});
    ASSERT_EQ(run.exitcode, 0) << run.err;
    const std::vector<std::uint8_t> ours = bytesof(exported);
    // Two empty or nearly empty files would also be equal, so the export must first exceed 44000
    // bytes.
    EXPECT_GT(ours.size(), 44u * 1000);
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the contents of
    // both files.
    EXPECT_TRUE(ours == bytesof(rendered))
        << ours.size() << " bytes against " << bytesof(rendered).size();
}

INSTANTIATE_TEST_SUITE_P(Program, ExportAudio,
                         ::testing::Values(ExportCase{"Wav", "wav", OutputFormat::wav, false},
                                           ExportCase{"Flac", "flac", OutputFormat::flac, false},
                                           ExportCase{"Aiff", "aiff", OutputFormat::aiff, false},
                                           ExportCase{"WavDecay", "wav", OutputFormat::wav, true}),
                         testsupport::CaseName());

} // namespace
} // namespace plectora
