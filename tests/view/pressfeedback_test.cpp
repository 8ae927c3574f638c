#include <gtest/gtest.h>

#include "support/displaymodel.h"

namespace plectora {
namespace {

TEST(PressFeedback, SmallButtonShowsPressedUntilReleasedAndChangesNoSetting) {
    DisplayModel d;
    d.m.settings.advancemode = 1;
    d.m.buttondown(PictureButtonId::advbutton);
    EXPECT_EQ(d.m.view.button(PictureButtonId::advbutton), ButtonPicture::pressed);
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
    int step;
    const char* label;
};

class FindComponentNo : public testing::TestWithParam<LabelCase> {};

TEST_P(FindComponentNo, ShowsTheLabelsNumberExceptOnStepOne) {
    DisplayModel d;
    d.m.view.label(GetParam().step) = "C3";
    d.m.findcomponentno(GetParam().step);
    EXPECT_EQ(d.m.view.label(GetParam().step), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Steps, FindComponentNo,
                         testing::Values(LabelCase{1, "C3"}, LabelCase{2, "127"},
                                         LabelCase{5, "130"}, LabelCase{16, "141"}));

} // namespace
} // namespace plectora
