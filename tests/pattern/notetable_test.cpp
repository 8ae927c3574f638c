/*
 * Checks the table that gives each fret code its name, note, string length and rectangle on the
 * drawn fretboard. Entries are compared with a separately written table, and codes outside it must
 * have no position but still yield the length of the nearest end. The rectangle tests go the other
 * way, from a point to a code, and fix what happens on shared edges and in the gaps.
 */
#include "pattern/notetable.h"

#include "support/casename.h"
#include "support/writtentable.h"
#include <gtest/gtest.h>
#include <string>

namespace plectora {
namespace {

using testsupport::WrittenPosition;

class FretPositionEntry : public ::testing::TestWithParam<WrittenPosition> {};

TEST_P(FretPositionEntry, GivesNameNoteAndLength) {
    const WrittenPosition& c = GetParam();
    const FretPosition* position = fretposition(c.code);
    // An assertion that ends the test here, since the lines below dereference the pointer.
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->code, c.code);
    EXPECT_EQ(position->name, c.name);
    EXPECT_EQ(position->notename, c.notename);
    EXPECT_EQ(notename(c.code), c.notename);
    EXPECT_EQ(position->stringlength, c.stringlength);
    EXPECT_EQ(stringlength(c.code), c.stringlength);
    // Codes are laid out string by string, six to a string: string 4 at fret 0 is 39 + 24 = 63.
    EXPECT_EQ(firstfret + 6 * position->string + position->fret, c.code);
}

// Every entry, against the table as written.
INSTANTIATE_TEST_SUITE_P(Table, FretPositionEntry, ::testing::ValuesIn(testsupport::writtentable),
                         testsupport::CaseName());

struct OutsideCase {
    const char* name;
    std::uint16_t code;
    std::uint16_t clamped;
};

class CodeOutsideTable : public ::testing::TestWithParam<OutsideCase> {};

// Damaged codes can reach stringlength, so it has to answer for them: 38 gets the length of 39,
// and 75 that of 74.
TEST_P(CodeOutsideTable, HasNoPositionButAUsableLength) {
    const OutsideCase& c = GetParam();
    EXPECT_EQ(fretposition(c.code), nullptr);
    EXPECT_EQ(notename(c.code), "");
    EXPECT_EQ(clampcode(c.code), c.clamped);
    EXPECT_EQ(stringlength(c.code), fretposition(c.clamped)->stringlength);
}

INSTANTIATE_TEST_SUITE_P(Codes, CodeOutsideTable,
                         ::testing::Values(OutsideCase{"Zero", 0, 39},
                                           OutsideCase{"OldFirst", 37, 39},
                                           OutsideCase{"JustBelow", 38, 39},
                                           OutsideCase{"JustAbove", 75, 74},
                                           OutsideCase{"Largest", 65535, 74}),
                         testsupport::CaseName());

TEST(FretPositionTable, EveryLengthFitsTheRenderBuffer) {
    for (std::uint16_t code = firstfret; code <= lastfret; ++code) {
        EXPECT_GE(stringlength(code), 100) << code;
        EXPECT_LE(stringlength(code), 535) << code;
        EXPECT_EQ(clampcode(code), code);
    }
}

TEST(FretPositionTable, EveryRectangleSelectsItsOwnCode) {
    for (std::uint16_t code = firstfret; code <= lastfret; ++code) {
        const Rect& r = fretposition(code)->rect;
        EXPECT_EQ(codeat(r.left + r.width / 2, r.top + r.height / 2), code);
        // Two short of the far corner, because the outermost column or row can be shared with a
        // neighbour of higher code, which would then be selected.
        EXPECT_EQ(codeat(r.left + r.width - 2, r.top + r.height - 2), code);
    }
}

struct PointCase {
    const char* name;
    int x, y;
    // Empty when the point selects nothing.
    std::optional<std::uint16_t> code;
};

void PrintTo(const PointCase& c, std::ostream* out) {
    *out << "(" << c.x << ", " << c.y << ")";
}

class FretboardPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(FretboardPoint, SelectsTheHigherCodeOrNothing) {
    EXPECT_EQ(codeat(GetParam().x, GetParam().y), GetParam().code);
}

// High E is the top string and low E the bottom one. Where two rectangles share a row or column
// the higher code wins: row 56 gives 69 and not 63, and column 64 gives fret 1 and not fret 0. The
// gap between G and D covers rows 97 to 103 and selects nothing.
INSTANTIATE_TEST_SUITE_P(
    Points, FretboardPoint,
    ::testing::Values(
        PointCase{"TopLeftCornerOfHighE0", 40, 40, 69}, PointCase{"LeftOfTheFretboard", 39, 40, {}},
        PointCase{"AboveTheFretboard", 40, 39, {}}, PointCase{"RowSharedByHighEAndB", 50, 56, 69},
        PointCase{"B0JustBelowIt", 50, 57, 63}, PointCase{"LastRowOfTheGString", 50, 96, 57},
        PointCase{"StripBetweenGAndD", 50, 97, {}}, PointCase{"LastRowOfThatStrip", 50, 103, {}},
        PointCase{"D0", 50, 104, 51}, PointCase{"RowSharedByDAndA", 50, 120, 51},
        PointCase{"A0JustBelowIt", 50, 121, 45}, PointCase{"RowSharedByAAndLowE", 50, 144, 45},
        PointCase{"LowE0JustBelowIt", 50, 145, 39}, PointCase{"LastRowOfLowE", 50, 168, 39},
        PointCase{"BelowTheFretboard", 50, 169, {}},
        PointCase{"ColumnSharedByFrets0And1", 64, 150, 40},
        PointCase{"LastColumnOfFret1", 168, 150, 40},
        PointCase{"StripBetweenFrets1And2", 169, 150, {}}, PointCase{"LowE2", 184, 150, 41},
        PointCase{"LastColumnOfHighE5", 552, 40, 74},
        PointCase{"RightOfTheFretboard", 553, 40, {}}),
    testsupport::CaseName());

} // namespace
} // namespace plectora
