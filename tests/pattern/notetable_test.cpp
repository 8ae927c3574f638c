#include "pattern/notetable.h"

#include <gtest/gtest.h>
#include <string>

namespace plectora {
namespace {

struct PositionCase {
    std::uint16_t code;
    const char* name;
    const char* notename;
    int stringlength;
};

void PrintTo(const PositionCase& c, std::ostream* out) {
    *out << c.code;
}

class FretPositionEntry : public ::testing::TestWithParam<PositionCase> {};

TEST_P(FretPositionEntry, GivesNameNoteAndLength) {
    const PositionCase& c = GetParam();
    const FretPosition* position = fretposition(c.code);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->code, c.code);
    EXPECT_EQ(position->name, c.name);
    EXPECT_EQ(position->notename, c.notename);
    EXPECT_EQ(notename(c.code), c.notename);
    EXPECT_EQ(position->stringlength, c.stringlength);
    EXPECT_EQ(stringlength(c.code), c.stringlength);
    EXPECT_EQ(firstfret + 6 * position->string + position->fret, c.code);
}

// The ends, the pitches shared between strings, and the entries that break the pattern.
INSTANTIATE_TEST_SUITE_P(
    Table, FretPositionEntry,
    ::testing::Values(PositionCase{39, "E0", "E2", 535}, PositionCase{43, "e4", "G#2", 424},
                      PositionCase{44, "e5", "A2", 401}, PositionCase{45, "a0", "A2", 401},
                      PositionCase{46, "a1", "A#2", 378}, PositionCase{50, "a5", "D3", 300},
                      PositionCase{51, "d0", "D3", 300}, PositionCase{56, "d5", "G3", 224},
                      PositionCase{57, "g0", "G3", 224}, PositionCase{61, "g4", "B3", 178},
                      PositionCase{62, "g5", "C4", 168}, PositionCase{63, "b0", "B3", 178},
                      PositionCase{64, "b1", "C4", 168}, PositionCase{68, "b5", "E4", 134},
                      PositionCase{69, "he0", "E4", 134}, PositionCase{70, "he1", "E#4", 126},
                      PositionCase{71, "he2", "F#4", 119}, PositionCase{74, "he5", "A4", 100}));

struct OutsideCase {
    std::uint16_t code;
    std::uint16_t clamped;
};

class CodeOutsideTable : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(CodeOutsideTable, HasNoPositionButAUsableLength) {
    const OutsideCase& c = GetParam();
    EXPECT_EQ(fretposition(c.code), nullptr);
    EXPECT_EQ(notename(c.code), "");
    EXPECT_EQ(clampcode(c.code), c.clamped);
    EXPECT_EQ(stringlength(c.code), fretposition(c.clamped)->stringlength);
}

INSTANTIATE_TEST_SUITE_P(Codes, CodeOutsideTable,
                         ::testing::Values(OutsideCase{0, 39}, OutsideCase{37, 39},
                                           OutsideCase{38, 39}, OutsideCase{75, 74},
                                           OutsideCase{65535, 74}));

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
        EXPECT_EQ(codeat(r.left + r.width - 2, r.top + r.height - 2), code);
    }
}

struct PointCase {
    int x, y;
    std::optional<std::uint16_t> code;
};

void PrintTo(const PointCase& c, std::ostream* out) {
    *out << "(" << c.x << ", " << c.y << ")";
}

class FretboardPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(FretboardPoint, SelectsTheHigherCodeOrNothing) {
    EXPECT_EQ(codeat(GetParam().x, GetParam().y), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Points, FretboardPoint,
                         ::testing::Values(PointCase{40, 40, 69},  // he0, top left corner
                                           PointCase{39, 40, {}},  // left of the fretboard
                                           PointCase{40, 39, {}},  // above it
                                           PointCase{50, 56, 69},  // row shared by high E and B
                                           PointCase{50, 57, 63},  // b0 just below it
                                           PointCase{50, 96, 57},  // g0, last row of the G string
                                           PointCase{50, 97, {}},  // strip between G and D
                                           PointCase{50, 103, {}}, // its last row
                                           PointCase{50, 104, 51}, // d0
                                           PointCase{50, 120, 51}, // row shared by D and A
                                           PointCase{50, 121, 45}, // a0 just below it
                                           PointCase{50, 144, 45}, // row shared by A and low E
                                           PointCase{50, 145, 39}, // E0 just below it
                                           PointCase{50, 168, 39}, // last row of low E
                                           PointCase{50, 169, {}}, // below the fretboard
                                           PointCase{64, 150, 40}, // column shared by frets 0 and 1
                                           PointCase{168, 150, 40},  // last column of fret 1
                                           PointCase{169, 150, {}},  // strip between frets 1 and 2
                                           PointCase{184, 150, 41},  // E2
                                           PointCase{552, 40, 74},   // he5, last column
                                           PointCase{553, 40, {}})); // right of the fretboard

} // namespace
} // namespace plectora
