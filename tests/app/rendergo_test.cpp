/*
 * Runs the program through launch, edits and render, then checks the events its shell recorded,
 * the bytes in the sample and pattern files, and the model left in memory. A render writes the
 * samples first and the pattern second, and quits once both have succeeded; a failure leaves one
 * error and no quit. Event lists are compared whole, so an extra box or a missing quit fails the
 * test. Byte offsets follow eight-byte step records, in which the setting of step k starts at (k -
 * 1) * 8 + 4.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "editor/editing.h"
#include "pattern/patternsettings.h"
#include "program.h"
#include "support/casename.h"

namespace plectora {
namespace {

// Compared in full, so the program's wording and this constant have to change together.
const std::string decayreminder =
    "Decay selected- remember to set sample type to stream and pitch to fit 4 measures!";

TEST(RenderGo, WritesBothFilesThenQuits) {
    Program p;
    p.starthost();
    editeverysetting(p);
    p.render();
    EXPECT_EQ(p.shell.events, std::vector{quit()});
    EXPECT_EQ(p.m.settings.tempo, 140);
    EXPECT_EQ(filebytes(p.samplefile).size(), p.samplebytes());

    const auto bytes = filebytes(p.patternfile);
    // Stops the test on a mismatch, because the copy below would run past the end of saved if the
    // file were longer.
    ASSERT_EQ(bytes.size(), patternfilesize);
    PatternBytes saved;
    std::copy(bytes.begin(), bytes.end(), saved.begin());
    const Pattern stored = decodepattern(saved);
    const StoredSettings s = storedsettings(stored);
    EXPECT_EQ(s.material, 0);
    EXPECT_EQ(s.tempo, 140);
    EXPECT_EQ(s.shuffle, 30);
    EXPECT_EQ(s.globaldamp, 11);
    EXPECT_EQ(s.outputtype, 0);
    EXPECT_EQ(s.version, 1);
    EXPECT_EQ(s.advancemode, 1);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(stored.step(7), (TStepRec{1, 60, levelon, 0, 12, 9}));
    EXPECT_EQ(p.m.pattern.step(1).hammer, 0);
}

// The host names its sample file as it likes: any name gets the raw samples, whatever its
// extension says, as plectora-render's outputs do not.
TEST(RenderGo, AnySampleFileNameGetsTheRawSamples) {
    for (const char* name : {"take.ogg", "take.wav", "take"}) {
        Program p;
        p.samplefile = p.dir.path(name);
        p.starthost();
        p.render();
        EXPECT_EQ(p.shell.events, std::vector{quit()}) << name;
        EXPECT_EQ(filebytes(p.samplefile).size(), p.samplebytes()) << name;
    }
}

TEST(RenderGo, NylonIsStoredInStepOneOfTheFileOnly) {
    Program p;
    p.starthost();
    p.render();
    // Byte 0 is the hammer field of step 1, which in the file carries the string material: 1 for
    // nylon, the default, and 0 for steel. In memory the field stays 0, since there a 1 would mean
    // a hammer-on.
    EXPECT_EQ(filebytes(p.patternfile).at(0), 1);
    EXPECT_EQ(p.m.pattern.step(1).hammer, 0);
}

TEST(RenderGo, DecayReminderComesOnceBothFilesAreComplete) {
    Program p;
    p.starthost();
    editeverysetting(p);
    // The edits above leave the output type at 0, a loop, so this one change selects decay.
    changeendtype(p.m);
    std::size_t samplesize = 0, patternsize = 0;
    // The sizes are taken while the box is being shown, not after render returns, so a reminder
    // that came before either file was complete is caught.
    p.shell.oninformation = [&] {
        samplesize = filebytes(p.samplefile).size();
        patternsize = filebytes(p.patternfile).size();
    };
    p.render();
    EXPECT_EQ(p.shell.events,
              (std::vector{ShellRecord{ShellEvent::information, decayreminder}, quit()}));
    EXPECT_EQ(samplesize, p.samplebytes());
    EXPECT_EQ(patternsize, patternfilesize);
    EXPECT_EQ(filebytes(p.patternfile).at(3 * 8 + 4), 1) << "output type decay";
}

TEST(RenderGo, ValidatesBothFieldsFirst) {
    Program p;
    p.start({"2", "0", p.samplefile, p.patternfile});
    ASSERT_EQ(p.m.view.speedtext, "0");
    // Set directly, as text typed but not yet checked. Render has to bring both fields into range
    // itself: tempo 0 rises to 30 and shuffle 75 falls to 50, in the fields, the settings and the
    // file alike.
    p.m.view.shuffletext = "75";
    p.render();
    EXPECT_EQ(p.m.view.speedtext, "30");
    EXPECT_EQ(p.m.view.shuffletext, "50");
    EXPECT_EQ(p.m.settings.tempo, 30);
    EXPECT_EQ(p.m.settings.shuffle, 50);
    EXPECT_EQ(filebytes(p.samplefile).size(), p.samplebytes());
    const auto bytes = filebytes(p.patternfile);
    EXPECT_EQ(bytes.at(4), 30);
    EXPECT_EQ(bytes.at(8 + 4), 50);
}

TEST(RenderGo, SavedPatternComesBackAtTheNextLaunch) {
    Program first;
    first.starthost();
    editeverysetting(first);
    changeendtype(first.m);
    first.render();

    Program next;
    // Each Program has files of its own, so the saved bytes are copied to where the second launch
    // looks for them.
    writebytes(next.patternfile, filebytes(first.patternfile));
    next.starthost();
    EXPECT_EQ(shownsettings(next.m), (ShownSettings{"140", "30", 11, false, false, 1}));
    EXPECT_EQ(next.m.pattern.step(7), (TStepRec{1, 60, levelon, 0, 12, 9}));
    EXPECT_EQ(next.m.pattern.step(1).note, 48);
    EXPECT_EQ(next.m.pattern.step(1).hammer, 0);
}

TEST(RenderGo, UnknownAdvanceModeIsStoredAsOff) {
    Pattern records = currentrecords();
    // The setting of step 6 is the advance mode. Mode 3 is unknown, so the render stores 0 at byte
    // 5 * 8 + 4 = 44.
    records.step(6).setting = 3;
    Program p;
    writepattern(p.patternfile, records);
    p.starthost();
    p.render();
    EXPECT_EQ(filebytes(p.patternfile).at(5 * 8 + 4), 0);
}

TEST(RenderGo, WithoutPatternPathWritesTheSampleFileAndStaysOpen) {
    Program p;
    p.start({"1", "0", p.samplefile});
    ASSERT_TRUE(p.shell.events.empty());
    p.render();
    EXPECT_EQ(p.shell.events, std::vector{error("Invalid filename.")});
    EXPECT_EQ(filebytes(p.samplefile).size(), p.samplebytes());
}

struct FailureCase {
    const char* name;
    const char* samplefile; // relative names lie in the test's folder
    const char* patternfile;
    const char* error;
    // True where only the pattern target fails: the samples are written before it and must be
    // complete.
    bool samplewritten;
};

class RenderFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(RenderFailure, IsReportedAndTheProgramStaysOpen) {
    const FailureCase& c = GetParam();
    Program p;
    auto place = [&](const std::string& name) { return name[0] == '/' ? name : p.dir.path(name); };
    p.start({"1", "0", place(c.samplefile), place(c.patternfile)});
    // Drops whatever start-up reported about the pattern path, so that only the events of the
    // render are compared.
    p.shell.events.clear();
    // With decay selected, a reminder shown in spite of the failure would appear as a second
    // event.
    changeendtype(p.m);
    p.render();
    EXPECT_EQ(p.shell.events, std::vector{error(c.error)});
    if (c.samplewritten) {
        EXPECT_EQ(filebytes(place(c.samplefile)).size(), p.samplebytes());
    }
    // Holds in each case: after a failed sample file the pattern is not attempted, and in the
    // other cases its target lies elsewhere.
    EXPECT_FALSE(std::filesystem::exists(p.dir.path("bar.pat")));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RenderFailure,
    testing::Values(
        FailureCase{"samplefolder", "missing/bar.raw", "bar.pat", "Invalid filename.", false},
        // A device keeps nothing: only files are written.
        FailureCase{"sampledevice", "/dev/full", "bar.pat", "File access denied.", false},
        FailureCase{"samplefolderitself", ".", "bar.pat", "File access denied.", false},
        FailureCase{"patternfolder", "bar.raw", "missing/bar.pat", "Invalid filename.", true},
        FailureCase{"patterndevice", "bar.raw", "/dev/null", "File access denied.", true}),
    testsupport::CaseName());

// A target that is a pipe nobody reads: reported at once, and the program stays open.
struct PipeCase {
    const char* name;
    bool sample; // else the pattern file
};

class PipeTarget : public testing::TestWithParam<PipeCase> {};

TEST_P(PipeTarget, IsDeniedWithoutWaiting) {
    Program p;
    const bool sample = GetParam().sample;
    const std::string pipe = sample ? p.samplefile : p.patternfile;
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe normally waits for the other end, so the run has a time limit. The events are
    // judged inside the call and only a word comes out. Start-up passes over a pattern pipe
    // silently, which leaves the render's error as the single event.
    const std::string result = testsupport::inchildwithin(10, [&] {
        p.starthost();
        p.render();
        return p.shell.events == std::vector{error("File access denied.")} ? "denied" : "other";
    });
    EXPECT_EQ(result, "denied");
}

INSTANTIATE_TEST_SUITE_P(Files, PipeTarget,
                         testing::Values(PipeCase{"sample", true}, PipeCase{"pattern", false}),
                         testsupport::CaseName());

TEST(RenderGo, CanRenderAgainAfterAFailure) {
    Program p;
    p.start({"1", "0", p.samplefile, "/dev/full"});
    p.shell.events.clear();
    p.render();
    // Only the path held by the running program changes; there is no second start. The failed
    // render must leave nothing behind that blocks the next one, and the sample file is replaced
    // rather than added to, as its size below shows.
    p.m.host.patternfile = p.patternfile;
    p.render();
    EXPECT_EQ(p.shell.events, (std::vector{error("File access denied."), quit()}));
    EXPECT_EQ(filebytes(p.samplefile).size(), p.samplebytes());
    EXPECT_EQ(filebytes(p.patternfile).size(), patternfilesize);
}

TEST(CloseProg, QuitsAndWritesNothing) {
    Program p;
    // A file already in place gives the comparison below something to lose: the edits that follow
    // would change it if closing saved them.
    writepattern(p.patternfile, currentrecords());
    const auto before = filebytes(p.patternfile);
    p.starthost();
    editeverysetting(p);
    closeprog(p.m);
    EXPECT_EQ(p.shell.events, std::vector{quit()});
    EXPECT_EQ(filebytes(p.patternfile), before);
    EXPECT_FALSE(std::filesystem::exists(p.samplefile));
}

} // namespace
} // namespace plectora
