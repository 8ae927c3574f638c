/*
 * Checks the fixed order of component names and the number a name gets from its place in it. A
 * table pins landmarks from 0 to 157, and loops then cover two runs in full: the fret positions,
 * whose number equals their code, and the sixteen steps, whose controls are looked up by names
 * built from the step number.
 */
#include <gtest/gtest.h>

#include "pattern/notetable.h"
#include "support/casename.h"
#include "view/components.h"
#include <set>
#include <string>

namespace plectora {
namespace {

struct NumberCase {
    const char* name;
    int number;
};

class ComponentNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(ComponentNumber, IsItsPlaceInTheOrder) {
    EXPECT_EQ(componentnumber(GetParam().name), GetParam().number);
}

// A name added or dropped ahead of a landmark shifts its number, so the first row to fail shows
// roughly where the order changed.
INSTANTIATE_TEST_SUITE_P(
    Landmarks, ComponentNumber,
    testing::Values(NumberCase{"uphammer", 0}, NumberCase{"fretboard", 38}, NumberCase{"E0", 39},
                    NumberCase{"he5", 74}, NumberCase{"Speed", 75}, NumberCase{"step2block", 94},
                    NumberCase{"step1block", 108}, NumberCase{"curs10", 118},
                    NumberCase{"pitchlabel1", 126}, NumberCase{"pitchlabel16", 141},
                    NumberCase{"Shuffle", 142}, NumberCase{"AboutPlectora1", 157}),
    testsupport::CaseName());

TEST(ComponentOrder, UnknownNameHasNoNumber) {
    EXPECT_FALSE(componentnumber("step17block"));
    EXPECT_FALSE(componentnumber(""));
}

TEST(ComponentOrder, NamesAreUnique) {
    const auto& names = componentnames;
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
}

TEST(ComponentOrder, EveryFretPositionIsNumberedByItsCode) {
    // The result of fretposition is dereferenced unchecked, so every code in this range must have
    // a position.
    for (std::uint16_t code = firstfret; code <= lastfret; ++code)
        EXPECT_EQ(componentnumber(fretposition(code)->name), code);
}

TEST(ComponentOrder, EveryStepHasItsFourControls) {
    for (int k = 1; k <= 16; ++k) {
        const std::string n = std::to_string(k);
        // Step 1's text control is spelled with a capital S, unlike the other fifteen.
        EXPECT_TRUE(componentnumber((k == 1 ? "Step" : "step") + n + "text")) << k;
        EXPECT_TRUE(componentnumber("step" + n + "block")) << k;
        EXPECT_TRUE(componentnumber("curs" + n)) << k;
        EXPECT_EQ(componentnumber("pitchlabel" + n), 125 + k);
    }
}

} // namespace
} // namespace plectora
