#include <gtest/gtest.h>

#include "program.h"
#include "synth/excitation.h"

namespace plectora {
namespace {

// Steps 3 (C3, a hammer-on) and 9 (A2) play; settings words of a saved file.
Pattern savedrecords() {
    Pattern p = currentrecords();
    p.step(3) = {1, 48, levelon, 0, 5, 0};
    p.step(9) = {0, 44, levelon, 0, 0, 0};
    p.step(1).hammer = 0; // steel
    p.step(1).setting = 90;
    p.step(2).setting = 20;
    p.step(3).setting = 7;
    p.step(4).setting = 1;
    p.step(6).setting = 2;
    return p;
}

TEST(Startup, WithoutPatternFileShowsTheDefaults) {
    Program p;
    p.starthost();
    EXPECT_TRUE(p.shell.events.empty());
    for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(p.m.pattern.step(k), (TStepRec{0, 39, 0, 0, 0, 0})) << k;
        EXPECT_EQ(p.m.view.label(k), "-") << k;
        EXPECT_EQ(p.m.view.block(k), BlockFill::lightgreen) << k;
    }
    EXPECT_EQ(shownsettings(p.m), (ShownSettings{"120", "0", 0, true, true, 0}));
    EXPECT_EQ(p.m.view.loopled, Lamp::lit);
    EXPECT_EQ(p.m.view.decayled, Lamp::dark);
    EXPECT_EQ(p.m.view.nylonled, Lamp::lit);
    EXPECT_EQ(p.m.view.steelled, Lamp::dark);
    EXPECT_EQ(p.m.view.hammerled, Lamp::dark);
    EXPECT_EQ(p.m.settings.currentstep, 1);
    EXPECT_TRUE(p.m.view.cursorshown[0]);
    EXPECT_EQ(p.m.renderer.string.dampfactor, undamped);
}

TEST(Startup, DrawsTheExcitationFromTheClockSeed) {
    Program p;
    p.m.renderer.string.curbuf.fill(7);
    p.m.renderer.string.prevbuf.fill(7);
    p.starthost();
    Random expected(fixedseed());
    EXPECT_EQ(p.m.renderer.pluckbuf, drawexcitation(expected));
    EXPECT_EQ(p.m.renderer.string.curbuf, SampleBuffer{});
    EXPECT_EQ(p.m.renderer.string.prevbuf, SampleBuffer{});
}

TEST(Startup, RejectedParametersQuitAfterTheMessageAndTouchNoFile) {
    Program p;
    writepattern(p.patternfile, savedrecords());
    const auto before = filebytes(p.patternfile);
    p.start({"x", "0", p.samplefile, p.patternfile});
    EXPECT_EQ(p.shell.events, (std::vector{message("Invalid parameters passed by Tu!"), quit()}));
    EXPECT_EQ(p.m.pattern.step(3).level, 0) << "the pattern file was read";
    EXPECT_EQ(p.m.settings.currentstep, 1);
    EXPECT_FALSE(p.m.view.synctempoenabled);
    EXPECT_EQ(filebytes(p.patternfile), before);
    EXPECT_FALSE(std::filesystem::exists(p.samplefile));
}

TEST(Startup, RunsOnlyOnce) {
    Program p;
    p.start({"x"});
    p.start({"x"});
    EXPECT_EQ(p.shell.events.size(), 2u);
}

TEST(Startup, PatternFileTempoReplacesTheHostTempo) {
    Program p;
    writepattern(p.patternfile, savedrecords());
    p.start({"2", "0", p.samplefile, p.patternfile, "140"});
    EXPECT_EQ(p.m.view.speedtext, "90");
    EXPECT_EQ(p.m.settings.tempo, 90);
    EXPECT_TRUE(p.m.view.synctempoenabled);
}

TEST(Startup, LoadedPatternIsShownWithTheCursorOnStepOne) {
    Program p;
    writepattern(p.patternfile, savedrecords());
    p.starthost();
    EXPECT_TRUE(p.shell.events.empty());
    EXPECT_EQ(p.m.view.block(3), BlockFill::grey);
    EXPECT_EQ(p.m.view.block(9), BlockFill::black);
    EXPECT_EQ(p.m.view.label(3), "C3");
    EXPECT_EQ(p.m.view.label(9), "A2");
    EXPECT_EQ(p.m.view.label(4), "-");
    EXPECT_EQ(p.m.pattern.step(3).damp, 5);
    EXPECT_EQ(shownsettings(p.m), (ShownSettings{"90", "20", 7, false, false, 2}));
    EXPECT_EQ(p.m.view.advledmark, Lamp::lit);
    EXPECT_EQ(p.m.settings.currentstep, 1);
}

TEST(Startup, FailedLoadIsReportedOnceAndLeavesAUsableEditor) {
    Program p;
    Pattern records = savedrecords();
    records.step(1).level = levelon;
    PatternBytes bytes = encodepattern(records);
    writebytes(p.patternfile, {bytes.begin(), bytes.end() - 1});
    p.starthost();
    EXPECT_EQ(p.shell.events, std::vector{error("Read beyond end of file.")});
    EXPECT_EQ(p.m.settings.currentstep, 1);
    EXPECT_TRUE(p.m.view.cursorshown[0]);
    EXPECT_EQ(p.m.view.block(1), BlockFill::black);
    EXPECT_EQ(p.m.view.block(3), BlockFill::grey);
    EXPECT_EQ(p.m.pattern.step(1).hammer, 0);
    // none of the settings the file carries was applied
    EXPECT_EQ(shownsettings(p.m), (ShownSettings{"120", "0", 0, true, true, 0}));
}

TEST(Startup, AFolderIsNoPatternFile) {
    Program p;
    std::filesystem::create_directory(p.patternfile);
    p.starthost();
    EXPECT_TRUE(p.shell.events.empty());
    EXPECT_EQ(p.m.pattern.step(5), (TStepRec{0, 39, 0, 0, 0, 0}));
}

} // namespace
} // namespace plectora
