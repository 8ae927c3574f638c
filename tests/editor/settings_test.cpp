/*
 * Checks how typed numbers, the host's tempo and the two toggle buttons reach the settings, the
 * view and the pattern. A typed text is put into the view, the change handler reads it from there,
 * and the result is looked for in the settings, in the text and in a step's setting word. The
 * host's tempo takes a shorter path that changes the text and the setting but not the pattern.
 * Each test builds its own DisplayModel, so nothing carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include "editor/editing.h"
#include "support/casename.h"
#include "support/displaymodel.h"

namespace plectora {
namespace {

enum class Field { tempo, shuffle };

struct FieldCase {
    const char* name;
    Field field;
    const char* typed;
    const char* shown; // the field's text afterwards
    std::int16_t value;
};

class NumberField : public testing::TestWithParam<FieldCase> {};

// The tempo goes into step 1's setting word, the shuffle into step 2's.
TEST_P(NumberField, ClampsAndStoresTheValueInItsStep) {
    const FieldCase& c = GetParam();
    const bool tempo = c.field == Field::tempo;
    DisplayModel d;
    // A reference into the view, so the same variable supplies the typed text and later shows what
    // the handler wrote back.
    std::string& text = tempo ? d.m.view.speedtext : d.m.view.shuffletext;
    text = c.typed;
    (tempo ? SpeedChange : changeshuffle)(d.m);
    EXPECT_EQ(text, c.shown);
    EXPECT_EQ(tempo ? d.m.settings.tempo : d.m.settings.shuffle, c.value);
    EXPECT_EQ(d.m.pattern.step(tempo ? 1 : 2).setting, static_cast<std::uint16_t>(c.value));
    // The other field's step must stay at zero, which catches a value stored in the wrong step.
    EXPECT_EQ(d.m.pattern.step(tempo ? 2 : 1).setting, 0);
}

// Tempo is held to 30 to 303 and shuffle to 0 to 50, and the text is rewritten when the value is
// clamped. The shuffle is cut to 16 signed bits first: 65537 becomes 1 and its text stays, 40000
// becomes -25536 and clamps to 0, and 70000 becomes 4464 and clamps to 50.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberField,
    testing::Values(FieldCase{"TempoBelowRange", Field::tempo, "25", "30", 30},
                    FieldCase{"TempoAboveRange", Field::tempo, "500", "303", 303},
                    FieldCase{"TempoNotANumber", Field::tempo, "abc", "30", 30},
                    FieldCase{"TempoEmpty", Field::tempo, "", "30", 30},
                    FieldCase{"TempoWithUnit", Field::tempo, "150bpm", "150bpm", 150},
                    FieldCase{"TempoLeadingSpace", Field::tempo, " 99", " 99", 99},
                    FieldCase{"TempoNegativeWithJunk", Field::tempo, "-200x", "-200x", 200},
                    FieldCase{"ShuffleNegative", Field::shuffle, "-5", "0", 0},
                    FieldCase{"ShuffleAboveRange", Field::shuffle, "75", "50", 50},
                    FieldCase{"ShuffleInRange", Field::shuffle, "25", "25", 25},
                    FieldCase{"ShuffleWrapsToOne", Field::shuffle, "65537", "65537", 1},
                    FieldCase{"ShuffleWrapsNegative", Field::shuffle, "40000", "0", 0},
                    FieldCase{"ShuffleWrapsAboveRange", Field::shuffle, "70000", "50", 50}),
    testsupport::CaseName());

struct SyncCase {
    const char* name;
    std::int32_t hosttempo;
    const char* shown;
};

class TempoSync : public testing::TestWithParam<SyncCase> {};

TEST_P(TempoSync, TakesTheLow16BitsUnclampedAndLeavesThePattern) {
    DisplayModel d;
    d.m.host.hosttempo = GetParam().hosttempo;
    // A value unlike any host tempo used below, so a write to the pattern would show.
    d.m.pattern.step(1).setting = 120;
    dotemposync(d.m);
    EXPECT_EQ(d.m.view.speedtext, GetParam().shown);
    EXPECT_EQ(std::to_string(d.m.settings.tempo), GetParam().shown);
    EXPECT_EQ(d.m.pattern.step(1).setting, 120);
}

// No range applies here: 500 and 0 pass unchanged. 70000 less 65536 gives 4464, and 40000 less
// 65536 gives -25536.
INSTANTIATE_TEST_SUITE_P(HostTempos, TempoSync,
                         testing::Values(SyncCase{"InRange", 140, "140"},
                                         SyncCase{"AboveRange", 500, "500"},
                                         SyncCase{"Zero", 0, "0"}, SyncCase{"Wraps", 70000, "4464"},
                                         SyncCase{"WrapsNegative", 40000, "-25536"}),
                         testsupport::CaseName());

TEST(Toggles, TwoClicksReturnAndTheLampsFollowEach) {
    DisplayModel d;
    d.m.settings.nylon = true;
    d.m.settings.loopmode = true;
    // Both settings start as true, so the first round of clicks must give false and the second
    // true again. In each round one lamp of a pair is lit and the other dark.
    for (bool expected : {false, true}) {
        changestringtype(d.m);
        changeendtype(d.m);
        EXPECT_EQ(d.m.settings.nylon, expected);
        EXPECT_EQ(d.m.view.nylonled, expected ? Lamp::lit : Lamp::dark);
        EXPECT_EQ(d.m.view.steelled, expected ? Lamp::dark : Lamp::lit);
        EXPECT_EQ(d.m.settings.loopmode, expected);
        EXPECT_EQ(d.m.view.loopled, expected ? Lamp::lit : Lamp::dark);
        EXPECT_EQ(d.m.view.decayled, expected ? Lamp::dark : Lamp::lit);
    }
}

} // namespace
} // namespace plectora
