// The factory riffs as written in the table, and the writing of one that the table refuses.
#include "pattern/factoryriffs.h"
#include "pattern/notetable.h"
#include "support/casename.h"
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace plectora {
namespace {

TEST(FactoryRiffs, AreDistinctPlayablePatterns) {
    std::set<std::string_view> ids;
    std::set<std::string_view> labels;
    for (const FactoryRiff& riff : factoryriffs()) {
        SCOPED_TRACE(std::string(riff.id));
        // The second member of insert's result is false for a duplicate.
        EXPECT_TRUE(ids.insert(riff.id).second);
        EXPECT_TRUE(labels.insert(riff.label).second);
        EXPECT_GE(riff.tempo, 30);
        EXPECT_LE(riff.tempo, 303);
        EXPECT_LE(riff.shuffle, 50);
        // factorypattern throws on steps it refuses, so this call also proves that the riff's text
        // can be read.
        EXPECT_EQ(factorypattern(riff).step(1).level, levelon);
    }
    // Without a least count, an empty table would pass the loop unchecked.
    EXPECT_GE(ids.size(), 10u);
}

TEST(FactoryRiffs, StepsAreReadAsWritten) {
    // A colon sets the damping and a tilde the hammer-on: a3:2 gives note 48 damped by 2, ~a5 note
    // 50 hammered. A dot is a silent step on firstfret, which can still carry damping, as .:16
    // does.
    const FactoryRiff riff{"t", "T", 120, 0, true, "a3:2 ~a5 . .:16 he5 E0 . . . . . . . . . ."};
    const Pattern pattern = factorypattern(riff);
    EXPECT_EQ(pattern.step(1), (TStepRec{0, 48, levelon, 0, 2, 0}));
    EXPECT_EQ(pattern.step(2), (TStepRec{1, 50, levelon, 0, 0, 0}));
    EXPECT_EQ(pattern.step(3), (TStepRec{0, firstfret, 0, 0, 0, 0}));
    EXPECT_EQ(pattern.step(4), (TStepRec{0, firstfret, 0, 0, 16, 0}));
    EXPECT_EQ(pattern.step(5).note, lastfret);
    EXPECT_EQ(factorysettings(riff).material, 1);
    EXPECT_EQ(factorysettings(riff).tempo, 120);
}

struct BadRiff {
    const char* name;
    const char* steps;
};
// Lets a failure show the case's name instead of the struct's raw bytes.
void PrintTo(const BadRiff& c, std::ostream* os) {
    *os << c.name;
}

class RefusedRiffs : public testing::TestWithParam<BadRiff> {};

TEST_P(RefusedRiffs, AreNotWritten) {
    const FactoryRiff riff{"bad", "Bad", 120, 0, false, GetParam().steps};
    EXPECT_THROW(factorypattern(riff), std::invalid_argument);
}

// Each row has a single fault, often just past what is accepted: 15 and 17 steps around the 16
// needed, a6 after the a5 read above, damping 17 after 16. The hammer-on is refused for standing
// on step 1; on step 2 it is read.
const BadRiff badriffs[] = {
    {"FifteenSteps", "a0 . . . . . . . . . . . . . ."},
    {"SeventeenSteps", "a0 . . . . . . . . . . . . . . . ."},
    {"UnknownPosition", "a6 . . . . . . . . . . . . . . ."},
    {"DampingAboveMost", "a0:17 . . . . . . . . . . . . . . ."},
    {"DampingNotANumber", "a0:x . . . . . . . . . . . . . . ."},
    {"StepOneHammered", "~a0 . . . . . . . . . . . . . . ."},
};
INSTANTIATE_TEST_SUITE_P(Table, RefusedRiffs, testing::ValuesIn(badriffs), testsupport::CaseName());

} // namespace
} // namespace plectora
