#include "pattern/numberread.h"

#include <gtest/gtest.h>
#include <limits>

namespace plectora {
namespace {

constexpr std::int32_t saturated = std::numeric_limits<std::int32_t>::max();

struct ReadCase {
    const char* text;
    bool ok;
    std::int32_t value;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ReadNumber : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumber, GivesResultAndLenientValue) {
    const NumberRead read = readnumber(GetParam().text);
    EXPECT_EQ(read.ok, GetParam().ok);
    EXPECT_EQ(read.value, GetParam().value);
    EXPECT_EQ(readnumberlenient(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumber,
    ::testing::Values(
        // Whole numbers.
        ReadCase{"120", true, 120}, ReadCase{"0", true, 0}, ReadCase{"007", true, 7},
        ReadCase{"   7", true, 7}, ReadCase{"+7", true, 7}, ReadCase{"-5", true, -5},
        ReadCase{"-0", true, 0}, ReadCase{"$7", true, 7}, ReadCase{"$fF", true, 255},
        ReadCase{" $10", true, 16}, ReadCase{"2147483647", true, saturated},
        ReadCase{"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
        ReadCase{"$7FFFFFFF", true, saturated}, ReadCase{"$FFFFFFFF", true, -1},
        ReadCase{"$80000000", true, std::numeric_limits<std::int32_t>::min()},
        // Beyond 32 bits.
        ReadCase{"2147483648", false, saturated}, ReadCase{"-2147483649", false, saturated},
        ReadCase{"$100000000", false, saturated},
        ReadCase{"99999999999999999999999999", false, saturated},
        // Digits followed by something else: the digits without the sign.
        ReadCase{"120.5", false, 120}, ReadCase{"-5x", false, 5}, ReadCase{"1.5", false, 1},
        ReadCase{"2x", false, 2}, ReadCase{"12 ", false, 12}, ReadCase{"$1g", false, 1},
        // No digits at all.
        ReadCase{"abc", false, 0}, ReadCase{"", false, 0}, ReadCase{"   ", false, 0},
        ReadCase{"-", false, 0}, ReadCase{"+", false, 0}, ReadCase{"$", false, 0},
        ReadCase{"-$5", false, 0}, ReadCase{"+$5", false, 0}, ReadCase{"$-5", false, 0},
        ReadCase{"\t5", false, 0}, ReadCase{"- 5", false, 0}));

} // namespace
} // namespace plectora
