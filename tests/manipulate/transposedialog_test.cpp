/*
 * Checks the transpose dialog without a window: initTranspose resets it, changeit handles an
 * arrow, typeamount handles typed text, and leave applies the amount to the pattern. The amount
 * and the text in the field are compared separately because typing can make them differ, as with
 * "15", which stays in the field while the amount is 12.
 */
#include "manipulate/patterntools.h"
#include "support/casename.h"
#include "support/displaymodel.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace plectora {
namespace {

struct Click {
    int step;
    std::string shown;
};

// Each click continues from the one before. The excess beyond a limit is dropped and not
// remembered: 10 + 5 stops at 12, and a later -5 gives 7.
TEST(TransposeDialog, ArrowsAddTheirStepWithinTwelveEachWay) {
    const std::vector<Click> clicks = {
        {5, "5"},   {5, "10"},  {5, "12"},   {5, "12"},   {1, "12"},  {-5, "7"},   {-5, "2"},
        {-5, "-3"}, {-5, "-8"}, {-5, "-12"}, {-1, "-12"}, {1, "-11"}, {-1, "-12"}, {5, "-7"},
    };
    TransposeDialogModel dialog;
    initTranspose(dialog);
    for (const Click& c : clicks) {
        changeit(dialog, c.step);
        EXPECT_EQ(dialog.edittext, c.shown) << "after a step of " << c.step;
        EXPECT_EQ(std::to_string(dialog.transposeby), c.shown);
    }
}

TEST(TransposeDialog, OpeningStartsFromZeroWhateverWasSetBefore) {
    TransposeDialogModel dialog;
    changeit(dialog, 5);
    changeit(dialog, 1);
    changeit(dialog, 1);
    initTranspose(dialog);
    EXPECT_EQ(dialog.transposeby, 0);
    EXPECT_EQ(dialog.edittext, "0");
}

struct Typed {
    const char* text;
    int amount;
};

// A number beyond 32 bits counts as no number and gives 0, whereas "15" is merely limited to 12.
TEST(TransposeDialog, ATypedNumberIsTheAmountWithinTwelveAndAnyOtherTextNone) {
    const std::vector<Typed> typed = {{"7", 7},     {"-5", -5},        {" +3", 3}, {"15", 12},
                                      {"-40", -12}, {"-", 0},          {"", 0},    {"2x", 0},
                                      {"$A", 10},   {"99999999999", 0}};
    TransposeDialogModel dialog;
    for (const Typed& t : typed) {
        initTranspose(dialog);
        // The amount is set to 5 first, so that a result of 0 must come from the typed text and
        // not from the reset.
        changeit(dialog, 5);
        typeamount(dialog, t.text);
        EXPECT_EQ(dialog.transposeby, t.amount) << '"' << t.text << '"';
        EXPECT_EQ(dialog.edittext, t.text) << "the field keeps what was typed";
    }
    typeamount(dialog, "11");
    changeit(dialog, 1);
    EXPECT_EQ(dialog.edittext, "12") << "an arrow goes on from the typed amount";
}

struct Leave {
    const char* name;
    std::vector<int> steps;
    std::uint16_t note; // of step 1, which starts on 45 (a0)
};

void PrintTo(const Leave& c, std::ostream* os) {
    *os << "arrows";
    for (int step : c.steps)
        *os << " " << step;
    *os << " take a0 to " << c.note;
}

class TransposeButton : public testing::TestWithParam<Leave> {};

TEST_P(TransposeButton, TransposesByTheAmountSet) {
    DisplayModel d;
    d.play(1, 45);
    d.m.setactivestep(1);
    TransposeDialogModel dialog;
    initTranspose(dialog);
    for (int step : GetParam().steps)
        changeit(dialog, step);
    leave(dialog, d.m);
    EXPECT_EQ(d.m.pattern.step(1).note, GetParam().note);
    EXPECT_EQ(d.m.view.label(1), pitchlabeltext(d.m.pattern.step(1)));
}

// Three arrows of 5 stop at 12, which takes a0 from pitch 5 to pitch 17, code 59. One semitone
// down gives e4, code 43, and not 44, which has the same pitch as a0.
INSTANTIATE_TEST_SUITE_P(Amounts, TransposeButton,
                         testing::Values(Leave{"NoArrows", {}, 45}, Leave{"UpAndDown", {1, -1}, 45},
                                         Leave{"UpThree", {1, 1, 1}, 48},
                                         Leave{"DownOne", {-1}, 43},
                                         Leave{"UpFifteenClamped", {5, 5, 5}, 59}),
                         testsupport::CaseName());

} // namespace
} // namespace plectora
