/*
 * Runs one table of texts through the three ways of reading a 32-bit integer. readnumber gives a
 * success flag with a value that is filled in even on failure, readnumberlenient gives that same
 * value alone, and readnumberstrict gives a value only on success. Each row feeds both
 * parameterised tests, so a new row checks all three functions together.
 */
#include "pattern/numberread.h"

#include "support/casename.h"
#include <gtest/gtest.h>
#include <limits>

namespace plectora {
namespace {

// The value for digits that don't fit in 32 bits, whatever the sign: "-2147483649" gives
// 2147483647, not the minimum. "2147483647" gives the same value with ok true, so only the flag
// tells the two apart.
constexpr std::int32_t saturated = std::numeric_limits<std::int32_t>::max();

struct ReadCase {
    const char* name;
    const char* text;
    bool ok;
    // Needed when ok is false too, since the first test compares it either way: 5 for "-5x", 0 for
    // "abc".
    std::int32_t value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase.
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

TEST_P(ReadNumber, StrictlyGivesOnlyAWholeNumber) {
    const ReadCase& c = GetParam();
    // The value of a failed row is dropped here: "120.5" has 120 in the table, yet must give
    // nullopt.
    EXPECT_EQ(readnumberstrict(c.text), c.ok ? std::optional<std::int32_t>(c.value) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumber,
    ::testing::Values(
        // Whole numbers.
        ReadCase{"Plain", "120", true, 120}, ReadCase{"Zero", "0", true, 0},
        ReadCase{"LeadingZeros", "007", true, 7}, ReadCase{"LeadingSpaces", "   7", true, 7},
        ReadCase{"Plus", "+7", true, 7}, ReadCase{"Minus", "-5", true, -5},
        ReadCase{"MinusZero", "-0", true, 0}, ReadCase{"Hex", "$7", true, 7},
        ReadCase{"HexMixedCase", "$fF", true, 255}, ReadCase{"SpaceThenHex", " $10", true, 16},
        ReadCase{"Largest", "2147483647", true, saturated},
        ReadCase{"Smallest", "-2147483648", true, std::numeric_limits<std::int32_t>::min()},
        ReadCase{"HexLargest", "$7FFFFFFF", true, saturated},
        ReadCase{"HexAllOnes", "$FFFFFFFF", true, -1},
        ReadCase{"HexSmallest", "$80000000", true, std::numeric_limits<std::int32_t>::min()},
        // Beyond 32 bits.
        ReadCase{"AboveLargest", "2147483648", false, saturated},
        ReadCase{"BelowSmallest", "-2147483649", false, saturated},
        ReadCase{"HexBeyond32Bits", "$100000000", false, saturated},
        ReadCase{"FarBeyond", "99999999999999999999999999", false, saturated},
        // Digits followed by something else: the digits without the sign.
        ReadCase{"DecimalPoint", "120.5", false, 120}, ReadCase{"MinusThenLetter", "-5x", false, 5},
        ReadCase{"OneAndAHalf", "1.5", false, 1}, ReadCase{"DigitThenLetter", "2x", false, 2},
        ReadCase{"TrailingSpace", "12 ", false, 12}, ReadCase{"HexThenLetter", "$1g", false, 1},
        // No digits at all.
        ReadCase{"Letters", "abc", false, 0}, ReadCase{"Empty", "", false, 0},
        ReadCase{"OnlySpaces", "   ", false, 0}, ReadCase{"OnlyMinus", "-", false, 0},
        ReadCase{"OnlyPlus", "+", false, 0}, ReadCase{"OnlyDollar", "$", false, 0},
        ReadCase{"MinusHex", "-$5", false, 0}, ReadCase{"PlusHex", "+$5", false, 0},
        ReadCase{"HexMinus", "$-5", false, 0}, ReadCase{"Tab", "\t5", false, 0},
        ReadCase{"MinusSpace", "- 5", false, 0}),
    testsupport::CaseName());

} // namespace
} // namespace plectora
