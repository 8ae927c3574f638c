/*
 * Writes pattern files with chosen setting words, starts the program on them as the host does, and
 * checks what the window, the settings and the steps hold afterwards. The files are encoded from
 * plain records, so they can carry values out of range. One table covers the limits of each
 * setting, a second the file version with its note conversion and message, and a last test covers
 * a note without a fret position.
 */
#include <gtest/gtest.h>

#include "pattern/patternsettings.h"
#include "program.h"
#include "support/casename.h"

namespace plectora {
namespace {

// The defaults describe a current file, so that a case names only the word it changes.
struct StoredWords {
    std::uint8_t material = 1;
    std::uint16_t tempo = 120, shuffle = 0, globaldamp = 0, outputtype = 0, version = 1;
    std::uint16_t advancemode = 0;
};

struct LoadCase {
    const char* name;
    StoredWords words;
    ShownSettings shown;
};

class LoadSettings : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadSettings, AppliesWhatTheFileCarries) {
    const LoadCase& c = GetParam();
    Pattern records;
    defaultpattern(records);
    // The settings have no block of their own: they travel in the setting words of records 1 to 6,
    // and the material in record 1's hammer byte. That byte therefore says nothing about how step
    // 1 is played, and loading must leave it 0.
    records.step(1).hammer = c.words.material;
    records.step(1).setting = c.words.tempo;
    records.step(2).setting = c.words.shuffle;
    records.step(3).setting = c.words.globaldamp;
    records.step(4).setting = c.words.outputtype;
    records.step(5).setting = c.words.version;
    records.step(6).setting = c.words.advancemode;
    // A damping that differs from the bar's values in the table, so that a load which passed the
    // bar's position on to the steps would show at step 16.
    for (int k = 1; k <= 16; ++k)
        records.step(k).damp = 3;
    Program p;
    writepattern(p.patternfile, records);
    p.starthost();

    EXPECT_TRUE(p.shell.events.empty());
    EXPECT_EQ(shownsettings(p.m), c.shown);
    // The field's text and the setting behind it must both hold the limited value, not just one of
    // them.
    EXPECT_EQ(p.m.settings.tempo, std::stoi(c.shown.speedtext));
    EXPECT_EQ(p.m.settings.shuffle, std::stoi(c.shown.shuffletext));
    EXPECT_EQ(p.m.view.loopled, c.shown.loopmode ? Lamp::lit : Lamp::dark);
    EXPECT_EQ(p.m.view.nylonled, c.shown.nylon ? Lamp::lit : Lamp::dark);
    // Mode 1 lights one lamp, mode 2 the other, and mode 0 leaves both dark.
    EXPECT_EQ(p.m.view.advledall, c.shown.advancemode == 1 ? Lamp::lit : Lamp::dark);
    EXPECT_EQ(p.m.view.advledmark, c.shown.advancemode == 2 ? Lamp::lit : Lamp::dark);
    EXPECT_EQ(p.m.pattern.step(16).damp, 3) << "moving the bar changed the steps";
    EXPECT_EQ(p.m.pattern.step(1).hammer, 0) << "step 1 is plucked, whatever the material";
}

// Values out of range are moved to the nearest limit: tempo 20 to 30 and 400 to 303, shuffle 70 to
// 50, damping 20 to 16. Shuffle 65535 is -1 as a signed 16-bit number and becomes 0; read as
// unsigned it would end at 50. An unknown advance mode falls back to 0.
INSTANTIATE_TEST_SUITE_P(
    Words, LoadSettings,
    testing::Values(LoadCase{"current", {}, {"120", "0", 0, true, true, 0}},
                    LoadCase{"slowtempo", {.tempo = 20}, {"30", "0", 0, true, true, 0}},
                    LoadCase{"fasttempo", {.tempo = 400}, {"303", "0", 0, true, true, 0}},
                    LoadCase{"bigshuffle", {.shuffle = 70}, {"120", "50", 0, true, true, 0}},
                    LoadCase{"negativeshuffle", {.shuffle = 65535}, {"120", "0", 0, true, true, 0}},
                    LoadCase{"damptoofar", {.globaldamp = 20}, {"120", "0", 16, true, true, 0}},
                    LoadCase{"decay", {.outputtype = 7}, {"120", "0", 0, false, true, 0}},
                    LoadCase{"steel", {.material = 0}, {"120", "0", 0, true, false, 0}},
                    LoadCase{"oddmaterial", {.material = 2}, {"120", "0", 0, true, true, 0}},
                    LoadCase{"eachstep", {.advancemode = 1}, {"120", "0", 0, true, true, 1}},
                    LoadCase{"checkedsteps", {.advancemode = 2}, {"120", "0", 0, true, true, 2}},
                    LoadCase{"unknownadvance", {.advancemode = 3}, {"120", "0", 0, true, true, 0}}),
    testsupport::CaseName());

struct VersionCase {
    const char* name;
    std::uint16_t version;
    std::uint16_t storedcode; // of the playing step 2
    std::uint16_t loadedcode;
    std::vector<ShellRecord> events;
};

class LoadVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(LoadVersion, ConvertsOldFilesAndTellsOfOtherVersionsOnce) {
    const VersionCase& c = GetParam();
    Pattern records = currentrecords();
    records.step(5).setting = c.version;
    records.step(2) = {0, c.storedcode, levelon, 0, 0, 0};
    Program p;
    writepattern(p.patternfile, records);
    p.starthost();
    // Comparing the whole list shows that the message came exactly once and that nothing else was
    // reported.
    EXPECT_EQ(p.shell.events, c.events);
    EXPECT_EQ(p.m.pattern.step(2).note, c.loadedcode);
    EXPECT_EQ(p.m.view.label(2), "E2");
}

// Version 0 numbers its notes two lower: the stored 37 becomes 39, and both count as E2. A newer
// file is announced, but its codes are left alone.
INSTANTIATE_TEST_SUITE_P(
    Versions, LoadVersion,
    testing::Values(VersionCase{"OldIsConverted", 0, 37, 39, {message(oldversionmessage)}},
                    VersionCase{"CurrentIsSilent", 1, 39, 39, {}},
                    VersionCase{"NewerIsAnnounced", 2, 39, 39, {message(newerversionmessage)}}),
    testsupport::CaseName());

TEST(LoadPattern, PlayingStepWithoutFretPositionShowsADash) {
    Pattern records = currentrecords();
    records.step(7) = {0, 80, levelon, 0, 0, 0};
    Program p;
    writepattern(p.patternfile, records);
    p.starthost();
    EXPECT_EQ(p.m.view.label(7), "-");
    // The step still counts as playing; only its label lacks a pitch.
    EXPECT_EQ(p.m.view.block(7), BlockFill::black);
}

} // namespace
} // namespace plectora
