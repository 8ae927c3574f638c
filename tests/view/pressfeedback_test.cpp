/*
 * Covers the pictures that buttons show while held, and the number that findcomponentno writes
 * into a step's pitch label. Down and up calls come in pairs on one model, and the view is read
 * after each, so both the pressed and the released picture are checked.
 */
#include <gtest/gtest.h>

#include "pattern/patternsettings.h"
#include "support/casename.h"
#include "support/displaymodel.h"

namespace plectora {
namespace {

TEST(PressFeedback, SmallButtonShowsPressedUntilReleasedAndChangesNoSetting) {
    DisplayModel d;
    d.m.settings.advancemode = advancemodes::eachstep;
    d.m.buttondown(PictureButtonId::advbutton);
    EXPECT_EQ(d.m.view.button(PictureButtonId::advbutton), ButtonPicture::pressed);
    // The picture is kept per button, so holding advbutton leaves hammerbutton released.
    EXPECT_EQ(d.m.view.button(PictureButtonId::hammerbutton), ButtonPicture::released);
    d.m.buttonup(PictureButtonId::advbutton);
    EXPECT_EQ(d.m.view.button(PictureButtonId::advbutton), ButtonPicture::released);
    EXPECT_EQ(d.m.settings.advancemode, 1);
}

TEST(PressFeedback, RenderButtonIsReleasedByAMoveWhileHeld) {
    DisplayModel d;
    d.m.renderdown();
    EXPECT_EQ(d.m.view.renderbutton, ButtonPicture::pressed);
    d.m.renderup();
    EXPECT_EQ(d.m.view.renderbutton, ButtonPicture::released);
}

struct LabelCase {
    const char* name;
    int step;
    const char* label;
};

class FindComponentNo : public testing::TestWithParam<LabelCase> {};

// The number is 125 plus the step, which is the pitch label's place in the component order: step 5
// gives 130. Step 1 keeps the note already in its label.
TEST_P(FindComponentNo, ShowsTheLabelsNumberExceptOnStepOne) {
    DisplayModel d;
    d.m.view.label(GetParam().step) = "C3";
    d.m.findcomponentno(GetParam().step);
    EXPECT_EQ(d.m.view.label(GetParam().step), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Steps, FindComponentNo,
                         testing::Values(LabelCase{"StepOneShowsTheNote", 1, "C3"},
                                         LabelCase{"StepTwo", 2, "127"},
                                         LabelCase{"StepFive", 5, "130"},
                                         LabelCase{"StepSixteen", 16, "141"}),
                         testsupport::CaseName());

} // namespace
} // namespace plectora
