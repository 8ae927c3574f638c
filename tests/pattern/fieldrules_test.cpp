/*
 * Checks how typed text for tempo and shuffle becomes a 16-bit value and the text shown
 * afterwards. Text whose value is in range stays exactly as typed, units included; otherwise the
 * field shows the limit. The two fields differ in how they treat numbers too large for 16 bits.
 */
#include "pattern/fieldrules.h"

#include "support/casename.h"
#include <gtest/gtest.h>

namespace plectora {
namespace {

struct FieldCase {
    const char* name;
    const char* typed;
    const char* shown;
    std::int16_t value;
};

void PrintTo(const FieldCase& c, std::ostream* out) {
    *out << '"' << c.typed << '"';
}

class TempoField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(TempoField, ClampsOrKeepsTheText) {
    const ValidatedField field = validatetempo(GetParam().typed);
    EXPECT_EQ(field.text, GetParam().shown);
    EXPECT_EQ(field.value, GetParam().value);
}

// Tempo is limited to 30 to 303 before it is narrowed: 65566 would wrap to 30 in 16 bits, yet the
// result is 303. With junk after the digits the sign is lost, so "-200x" counts as 200 and is in
// range.
INSTANTIATE_TEST_SUITE_P(
    Texts, TempoField,
    ::testing::Values(
        FieldCase{"InRange", "120", "120", 120}, FieldCase{"Lowest", "30", "30", 30},
        FieldCase{"Highest", "303", "303", 303}, FieldCase{"JustBelow", "29", "30", 30},
        FieldCase{"Below", "25", "30", 30}, FieldCase{"JustAbove", "304", "303", 303},
        FieldCase{"Above", "500", "303", 303}, FieldCase{"Letters", "abc", "30", 30},
        FieldCase{"Empty", "", "30", 30}, FieldCase{"Negative", "-100", "30", 30},
        FieldCase{"LowestWithUnit", "30bpm", "30bpm", 30},
        FieldCase{"HighestWithUnit", "303bpm", "303bpm", 303},
        FieldCase{"WithUnit", "150bpm", "150bpm", 150}, FieldCase{"LeadingSpace", " 99", " 99", 99},
        FieldCase{"NegativeWithJunk", "-200x", "-200x", 200}, FieldCase{"Hex", "$64", "$64", 100},
        FieldCase{"Wraps16Bits", "65566", "303", 303},
        FieldCase{"Beyond32Bits", "99999999999", "303", 303}),
    testsupport::CaseName());

class ShuffleField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ShuffleField, ClampsTheWrappedValue) {
    const ValidatedField field = validateshuffle(GetParam().typed);
    EXPECT_EQ(field.text, GetParam().shown);
    EXPECT_EQ(field.value, GetParam().value);
}

// Shuffle wraps to signed 16 bits first and is then limited to 0 to 50: 65537 becomes 1 and keeps
// its text, 40000 becomes -25536 and shows 0, and 70000 becomes 4464 and shows 50. Empty text
// reads as 0, which is in range, so it stays empty here but not in the tempo field.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShuffleField,
    ::testing::Values(
        FieldCase{"Lowest", "0", "0", 0}, FieldCase{"InRange", "25", "25", 25},
        FieldCase{"Highest", "50", "50", 50}, FieldCase{"JustAbove", "51", "50", 50},
        FieldCase{"Above", "75", "50", 50}, FieldCase{"Negative", "-5", "0", 0},
        FieldCase{"Empty", "", "", 0}, FieldCase{"Letter", "x", "x", 0},
        FieldCase{"WrapsToOne", "65537", "65537", 1}, FieldCase{"WrapsNegative", "40000", "0", 0},
        FieldCase{"WrapsAbove", "70000", "50", 50}, FieldCase{"MinusOne", "65535", "0", 0},
        FieldCase{"NegativeWithJunk", "-5x", "-5x", 5}, FieldCase{"WithPercent", "20%", "20%", 20},
        FieldCase{"LowestWithPercent", "0%", "0%", 0},
        FieldCase{"HighestWithPercent", "50%", "50%", 50}),
    testsupport::CaseName());

} // namespace
} // namespace plectora
