/*
 * Checks the command line in two stages: how the arguments are parsed into HostValues, and what
 * the tempo field and the synchronize item show once the program has started with them. Both
 * stages are tables of named rows run through one test body each, so a new case needs only a new
 * row.
 */
#include <gtest/gtest.h>

#include "program.h"
#include "support/casename.h"

namespace plectora {
namespace {

using Args = std::vector<std::string>;

// One command line and the values expected from it. In a refused row the numbers and the pattern
// file are fillers, because the test returns before comparing them.
struct ParamCase {
    const char* name;
    Args args;
    bool accepted;
    std::int32_t hostversion;
    std::int32_t hosttempo;
    const char* patternfile;
};

class GetParams : public testing::TestWithParam<ParamCase> {};

TEST_P(GetParams, AcceptsOnlyTwoWholeNumbersAndAPath) {
    const ParamCase& c = GetParam();
    HostValues host;
    // A marker that getparams must overwrite when it accepts the arguments and must leave alone
    // when it refuses them.
    host.samplefile = "untouched";
    ASSERT_EQ(getparams(c.args, host), c.accepted);
    if (!c.accepted) {
        EXPECT_EQ(host.samplefile, "untouched");
        return;
    }
    EXPECT_EQ(host.hostversion, c.hostversion);
    EXPECT_EQ(host.hosttempo, c.hosttempo);
    // Accepted rows must pass "s" as their third argument, since it is compared here as a
    // constant.
    EXPECT_EQ(host.samplefile, "s");
    EXPECT_EQ(host.patternfile, c.patternfile);
}

// Version 1 ignores a fifth argument, while later versions read the digits they can: "120.5" gives
// 120, "-5x" gives 5 and "abc" gives 0, none of them refused. The first two arguments are strict
// instead: "2x" and "1.5" are refused, and so is 2147483648, one more than a 32-bit signed integer
// holds. A missing pattern file becomes an empty string.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, GetParams,
    testing::Values(ParamCase{"version1", {"1", "0", "s", "p"}, true, 1, 0, "p"},
                    ParamCase{"version1ignorestempo", {"1", "0", "s", "p", "140"}, true, 1, 0, "p"},
                    ParamCase{"version2", {"2", "0", "s", "p", "140"}, true, 2, 140, "p"},
                    ParamCase{"version2notempo", {"2", "0", "s", "p"}, true, 2, 0, "p"},
                    ParamCase{"tempodecimal", {"2", "0", "s", "p", "120.5"}, true, 2, 120, "p"},
                    ParamCase{"tempoletters", {"2", "0", "s", "p", "abc"}, true, 2, 0, "p"},
                    ParamCase{"temposigned", {"2", "0", "s", "p", "-5x"}, true, 2, 5, "p"},
                    ParamCase{"tempolarge", {"3", "0", "s", "p", "70000"}, true, 3, 70000, "p"},
                    ParamCase{"threeonly", {"1", "0", "s"}, true, 1, 0, ""},
                    ParamCase{"leadingblanks", {"  7", "0", "s"}, true, 7, 0, ""},
                    ParamCase{"plusandhex", {"+7", "$7", "s"}, true, 7, 0, ""},
                    ParamCase{"twoonly", {"1", "0"}, false, 0, 0, ""},
                    ParamCase{"none", {}, false, 0, 0, ""},
                    ParamCase{"letterafter", {"2x", "0", "s", "p"}, false, 0, 0, ""},
                    ParamCase{"decimalpoint", {"1.5", "0", "s", "p"}, false, 0, 0, ""},
                    ParamCase{"outofrange", {"2147483648", "0", "s", "p"}, false, 0, 0, ""},
                    ParamCase{"empty", {"", "0", "s", "p"}, false, 0, 0, ""},
                    ParamCase{"secondbad", {"1", "zero", "s", "p"}, false, 0, 0, ""}),
    testsupport::CaseName());

struct TempoCase {
    const char* name;
    Args args;
    const char* speedtext;
    bool syncenabled;
};

class StartupTempo : public testing::TestWithParam<TempoCase> {};

// The shell must record no event either, so an odd tempo is shown without a message.
TEST_P(StartupTempo, ShowsTheHostTempoWrappedAndUnclamped) {
    Program p;
    p.start(GetParam().args);
    EXPECT_EQ(p.m.view.speedtext, GetParam().speedtext);
    EXPECT_EQ(p.m.view.synctempoenabled, GetParam().syncenabled);
    EXPECT_TRUE(p.shell.events.empty());
}

// The tempo setting has 16 bits, so 70000 shows as 70000 - 65536 = 4464 and 40000 as 40000 - 65536
// = -25536. Version 1 keeps the default 120 and disables the synchronize item; version 2 without a
// tempo shows 0.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartupTempo,
    testing::Values(TempoCase{"version1", {"1", "0", "/no/s", "/no/p"}, "120", false},
                    TempoCase{"version2", {"2", "0", "/no/s", "/no/p", "140"}, "140", true},
                    TempoCase{"notempo", {"2", "0", "/no/s", "/no/p"}, "0", true},
                    TempoCase{"unclamped", {"2", "0", "/no/s", "/no/p", "500"}, "500", true},
                    TempoCase{"wraps", {"2", "0", "/no/s", "/no/p", "70000"}, "4464", true},
                    TempoCase{
                        "wrapsnegative", {"2", "0", "/no/s", "/no/p", "40000"}, "-25536", true}),
    testsupport::CaseName());

} // namespace
} // namespace plectora
