#include "pattern/fieldrules.h"

#include <gtest/gtest.h>

namespace plectora {
namespace {

struct FieldCase {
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

INSTANTIATE_TEST_SUITE_P(
    Texts, TempoField,
    ::testing::Values(FieldCase{"120", "120", 120}, FieldCase{"30", "30", 30},
                      FieldCase{"303", "303", 303}, FieldCase{"29", "30", 30},
                      FieldCase{"25", "30", 30}, FieldCase{"304", "303", 303},
                      FieldCase{"500", "303", 303}, FieldCase{"abc", "30", 30},
                      FieldCase{"", "30", 30}, FieldCase{"-100", "30", 30},
                      FieldCase{"150bpm", "150bpm", 150}, FieldCase{" 99", " 99", 99},
                      FieldCase{"-200x", "-200x", 200}, FieldCase{"$64", "$64", 100},
                      FieldCase{"65566", "303", 303}, FieldCase{"99999999999", "303", 303}));

class ShuffleField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ShuffleField, ClampsTheWrappedValue) {
    const ValidatedField field = validateshuffle(GetParam().typed);
    EXPECT_EQ(field.text, GetParam().shown);
    EXPECT_EQ(field.value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShuffleField,
                         ::testing::Values(FieldCase{"0", "0", 0}, FieldCase{"25", "25", 25},
                                           FieldCase{"50", "50", 50}, FieldCase{"51", "50", 50},
                                           FieldCase{"75", "50", 50}, FieldCase{"-5", "0", 0},
                                           FieldCase{"", "", 0}, FieldCase{"x", "x", 0},
                                           FieldCase{"65537", "65537", 1},
                                           FieldCase{"40000", "0", 0}, FieldCase{"70000", "50", 50},
                                           FieldCase{"65535", "0", 0}, FieldCase{"-5x", "-5x", 5},
                                           FieldCase{"20%", "20%", 20}));

} // namespace
} // namespace plectora
