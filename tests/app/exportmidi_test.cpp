/*
 * Checks the name proposed for a MIDI export and what the export writes, refuses and reports. Each
 * ExportMidi test starts a Program in its own scratch folder and runs exportmidi through
 * runhandler, after which a failure shows up as a shell event to compare. The host's sample and
 * pattern files are then checked, because an export must neither change nor create them. Edits
 * come after starthost, since start-up sets the model's pattern and fields.
 */
#include <gtest/gtest.h>

#include "app/exportmidi.h"
#include "app/exporttarget.h"
#include "editor/editing.h"
#include "program.h"
#include "support/casename.h"
#include "synth/midifile.h"

namespace plectora {
namespace {

struct NameCase {
    const char* name;
    std::string patternfile;
    std::string suggestion;
};

class MidiExportName : public ::testing::TestWithParam<NameCase> {};

TEST_P(MidiExportName, IsThePatternFileWithMid) {
    EXPECT_EQ(exportname(GetParam().patternfile, ".mid"), GetParam().suggestion);
}

// Only an extension in the last part of the path is replaced: "/home/u.v/riff" keeps its folder's
// dot, and "song.v2.pat" loses ".pat" but not ".v2".
INSTANTIATE_TEST_SUITE_P(
    Export, MidiExportName,
    ::testing::Values(NameCase{"Extension", "/home/u/riff.pat", "/home/u/riff.mid"},
                      NameCase{"NoExtension", "/home/u/riff", "/home/u/riff.mid"},
                      NameCase{"DotInFolder", "/home/u.v/riff", "/home/u.v/riff.mid"},
                      NameCase{"TwoDots", "song.v2.pat", "song.v2.mid"},
                      NameCase{"NoPatternFile", "", "Untitled.mid"}),
    testsupport::CaseName());

// A riff whose settings the fields hold but have not validated yet.
void edit(Program& p) {
    p.m.pattern.step(1) = {0, 48, levelon, 0, 0, 0};
    p.m.pattern.step(5) = {1, 60, levelon, 0, 12, 0};
    p.m.view.speedtext = "400";
    p.m.view.shuffletext = "20";
}

TEST(ExportMidi, WritesTheValidatedBarAndLeavesTheHostsFiles) {
    Program p;
    // One known byte makes a rewrite of the sample file visible; the pattern file is left out so
    // that its creation would show too.
    writebytes(p.samplefile, {'s'});
    p.starthost();
    edit(p);
    const std::string target = p.dir.path("riff.mid");
    runhandler(p.shell, [&] { exportmidi(p.m, target); });

    EXPECT_TRUE(p.shell.events.empty());
    EXPECT_EQ(p.m.settings.tempo, 303);
    EXPECT_EQ(p.m.view.speedtext, "303");
    // The expected bytes are built after the export, when the typed 400 has already become tempo
    // 303 in the settings.
    EXPECT_EQ(filebytes(target), midifile(p.m.pattern, barsettings(p.m.settings), "bar"));
    EXPECT_EQ(filebytes(p.samplefile), std::vector<std::uint8_t>{'s'});
    EXPECT_FALSE(std::filesystem::exists(p.patternfile));
}

TEST(ExportMidi, RefusesTheHostsFiles) {
    Program p;
    writepattern(p.patternfile, currentrecords());
    writebytes(p.samplefile, {'s'});
    std::filesystem::create_symlink(p.patternfile, p.dir.path("link.mid"));
    p.starthost();
    const std::vector<std::uint8_t> pattern = filebytes(p.patternfile);
    // The link and the "./" spelling reach the host's files under other names, so comparing path
    // strings alone would let them through.
    for (const std::string& target :
         {p.samplefile, p.patternfile, p.dir.path("link.mid"), p.dir.path("./bar.raw")}) {
        p.shell.events.clear();
        runhandler(p.shell, [&] { exportmidi(p.m, target); });
        EXPECT_EQ(p.shell.events, std::vector{error("File access denied.")}) << target;
    }
    EXPECT_EQ(filebytes(p.samplefile), std::vector<std::uint8_t>{'s'});
    EXPECT_EQ(filebytes(p.patternfile), pattern);
}

TEST(ExportMidi, FailureIsTheFileErrorAndTheProgramGoesOn) {
    Program p;
    p.starthost();
    runhandler(p.shell, [&] { exportmidi(p.m, p.dir.path("none/riff.mid")); });
    EXPECT_EQ(p.shell.events, std::vector{error("Invalid filename.")});
    // A failed export must not create the host's files either.
    EXPECT_FALSE(std::filesystem::exists(p.samplefile));
    EXPECT_FALSE(std::filesystem::exists(p.patternfile));
}

} // namespace
} // namespace plectora
