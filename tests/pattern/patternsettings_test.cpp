/*
 * Checks how stored pattern settings turn into the ones the program works with. Each case hands a
 * StoredSettings record to applystoredsettings and compares the outcome, field by field, with the
 * PatternSettings it should give. The table pins the limits (tempo 30 to 303, shuffle 0 to 50,
 * damping at most 16), the choices made from a number, and the three version outcomes. The cases
 * share no state, so their order does not matter.
 */
#include "pattern/patternsettings.h"

#include "support/casename.h"
#include <gtest/gtest.h>

namespace plectora {
namespace {

// The table below fills both records by position, so a field added or moved in either struct
// shifts the values of the cases.
struct SettingsCase {
    const char* name;
    // Raw numbers, before any check. The same 65535 is read in two ways: as a tempo it is unsigned
    // and comes down to 303, as a shuffle it counts as -1 and comes up to 0.
    StoredSettings stored;
    PatternSettings expected;
};

// GoogleTest finds this through the argument's type, so it has to stay in the namespace of
// SettingsCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class AppliedSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(AppliedSettings, AreValidated) {
    const PatternSettings got = applystoredsettings(GetParam().stored);
    const PatternSettings& want = GetParam().expected;
    // EXPECT rather than ASSERT, so that one wrong field does not hide the rest. Text and number
    // are compared separately: a stored tempo of 400 must give both "303" and 303.
    EXPECT_EQ(got.speedtext, want.speedtext);
    EXPECT_EQ(got.tempo, want.tempo);
    EXPECT_EQ(got.shuffletext, want.shuffletext);
    EXPECT_EQ(got.shuffle, want.shuffle);
    EXPECT_EQ(got.globaldamp, want.globaldamp);
    EXPECT_EQ(got.loopmode, want.loopmode);
    EXPECT_EQ(got.nylon, want.nylon);
    EXPECT_EQ(got.advancemode, want.advancemode);
    EXPECT_EQ(got.version, want.version);
}

// Keeps the rows short. In the table a stored version of 1 gives this value, 0 gives old10 and 2
// gives newer.
constexpr auto current = FileVersion::current;

// Fields: material, tempo, shuffle, global damping, output type, version, advance mode.
INSTANTIATE_TEST_SUITE_P(
    Stored, AppliedSettings,
    ::testing::Values(SettingsCase{"in_range",
                                   {1, 120, 10, 5, 0, 1, 1},
                                   {"120", 120, "10", 10, 5, true, true, 1, current}},
                      SettingsCase{"slow_tempo",
                                   {1, 20, 0, 0, 0, 1, 0},
                                   {"30", 30, "0", 0, 0, true, true, 0, current}},
                      SettingsCase{"fast_tempo",
                                   {1, 400, 0, 0, 0, 1, 0},
                                   {"303", 303, "0", 0, 0, true, true, 0, current}},
                      SettingsCase{"tempo_read_unsigned",
                                   {1, 65535, 0, 0, 0, 1, 0},
                                   {"303", 303, "0", 0, 0, true, true, 0, current}},
                      SettingsCase{"large_shuffle",
                                   {1, 120, 70, 0, 0, 1, 0},
                                   {"120", 120, "50", 50, 0, true, true, 0, current}},
                      SettingsCase{"shuffle_of_minus_one",
                                   {1, 120, 65535, 0, 0, 1, 0},
                                   {"120", 120, "0", 0, 0, true, true, 0, current}},
                      SettingsCase{"strong_damping",
                                   {1, 120, 0, 20, 0, 1, 0},
                                   {"120", 120, "0", 0, 16, true, true, 0, current}},
                      SettingsCase{"any_output_but_zero_decays",
                                   {1, 120, 0, 0, 7, 1, 0},
                                   {"120", 120, "0", 0, 0, false, true, 0, current}},
                      SettingsCase{"steel",
                                   {0, 120, 0, 0, 0, 1, 0},
                                   {"120", 120, "0", 0, 0, true, false, 0, current}},
                      SettingsCase{"any_material_but_zero_is_nylon",
                                   {2, 120, 0, 0, 0, 1, 0},
                                   {"120", 120, "0", 0, 0, true, true, 0, current}},
                      SettingsCase{"checked_steps",
                                   {1, 120, 0, 0, 0, 1, 2},
                                   {"120", 120, "0", 0, 0, true, true, 2, current}},
                      SettingsCase{"unknown_advance_is_off",
                                   {1, 120, 0, 0, 0, 1, 3},
                                   {"120", 120, "0", 0, 0, true, true, 0, current}},
                      SettingsCase{"old_version",
                                   {1, 120, 0, 0, 0, 0, 0},
                                   {"120", 120, "0", 0, 0, true, true, 0, FileVersion::old10}},
                      SettingsCase{"newer_version",
                                   {1, 120, 0, 0, 0, 2, 0},
                                   {"120", 120, "0", 0, 0, true, true, 0, FileVersion::newer}}),
    testsupport::CaseName());

} // namespace
} // namespace plectora
