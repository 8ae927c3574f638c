/*
 * Holds step starts, the audition and the note preview to the results of other renders of the same
 * music. A fixed burst and a fixed pattern go through two routes, and the samples or counts must
 * be equal. The string state is the shared thread: an audition must leave the one it is given
 * alone, while note previews change it, so their order of calls matters.
 */
#include "synth/audition.h"

#include "rendercase.h"
#include "synth/excitation.h"
#include <gtest/gtest.h>

namespace plectora {
namespace {

SampleBuffer seededburst() {
    Random random(77);
    return drawexcitation(random);
}

// Plucks, a hammer-on, silent steps and damping, so that the string wraps at changing periods.
Pattern riff() {
    Pattern p;
    const std::uint16_t codes[stepcount] = {45, 60, 74, 39, 52, 52, 66, 41,
                                            70, 48, 58, 63, 43, 55, 74, 39};
    // Steps 3, 7, 11 and 15 are silent and steps 2, 7 and 12 are hammer-ons, so step 7 is both.
    // Damping equals the step number.
    for (int k = 1; k <= stepcount; ++k) {
        TStepRec& s = p.step(k);
        s.note = codes[k - 1];
        s.level = k % 4 == 3 ? 0 : levelon;
        s.hammer = k % 5 == 2 ? 1 : 0;
        s.damp = static_cast<std::int8_t>(k % 17);
    }
    return p;
}

const BarSettings loop{150, 20, true, false};
const BarSettings decay{150, 20, false, true};

TEST(StepStarts, EachIsTheLengthOfTheStepsBeforeItRenderedAlone) {
    const Pattern pattern = riff();
    for (const BarSettings& s : {loop, decay}) {
        const StepBoundaries b = steptimes(s.tempo, s.shuffle, s.loopmode);
        const StepStarts starts = renderstepstarts(b, pattern);
        for (int k = 0; k <= stepcount; ++k) {
            StepBoundaries upto = b;
            // Every boundary from k on becomes boundary k, so the later steps last no time and the
            // count covers just the first k steps.
            std::fill(upto.begin() + k, upto.end(), b[static_cast<std::size_t>(k)]);
            EXPECT_EQ(starts[static_cast<std::size_t>(k)], rendersamplecount(upto, pattern))
                << "step " << k + 1;
        }
    }
}

TEST(Audition, IsTheBarOnTheStringItWasGivenAndLeavesThatStringAlone) {
    const SampleBuffer burst = seededburst();
    StringState string;
    string.curbuf[10] = 999; // a string that is not at rest, as after a failed render
    string.dampfactor = stepdamping(9);
    const StringState before = string;
    for (const BarSettings& s : {loop, decay}) {
        const AuditionBar bar = renderaudition(s, riff(), burst, string);
        // Taken anew for each setting, so that both renders start from the same disturbed string.
        StringState copy = before;
        testsupport::CollectingSink sink;
        renderbar(s, riff(), burst, copy, sink);
        EXPECT_EQ(bar.samples, sink.samples());
        EXPECT_EQ(bar.loop, s.loopmode);
        EXPECT_EQ(bar.stepstarts[stepcount], bar.samples.size());
    }
    EXPECT_EQ(string.curbuf, before.curbuf);
    EXPECT_EQ(string.prevbuf, before.prevbuf);
    EXPECT_EQ(string.dampfactor, before.dampfactor);
}

TEST(Audition, StepAtFollowsTheStepStarts) {
    AuditionBar bar;
    for (int k = 0; k <= stepcount; ++k)
        bar.stepstarts[static_cast<std::size_t>(k)] = static_cast<std::size_t>(100 * k);
    // Steps 5 and 6 now both start at 400, and sample 400 belongs to step 6, the one that has
    // samples.
    bar.stepstarts[5] = bar.stepstarts[4]; // step 5 lasts no time at all
    EXPECT_EQ(stepat(bar, 0), 1);
    EXPECT_EQ(stepat(bar, 99), 1);
    EXPECT_EQ(stepat(bar, 100), 2);
    EXPECT_EQ(stepat(bar, 400), 6);
    EXPECT_EQ(stepat(bar, 1599), 16);
    EXPECT_EQ(stepat(bar, 5000), 16);
}

// A note heard on its own is the first step of a bar that holds only that note.
TEST(NotePreview, IsAOneStepRenderOfThatStep) {
    const SampleBuffer burst = seededburst();
    const BarSettings even{120, 0, true, true};
    Pattern pattern = riff();
    pattern.step(7) = {0, 58, 0, 0, 11, 0}; // off: a note entered on a step that is off plays
    StringState string;
    const std::vector<std::int16_t> note = rendernote(even, pattern, 7, burst, string);

    Pattern alone;
    alone.step(1) = {0, 58, levelon, 0, 11, 0};
    const AuditionBar bar = renderaudition(even, alone, burst, {});
    // This must stop the test on failure, because the comparison below reads as many samples from
    // the bar as the note holds.
    ASSERT_EQ(note.size(), bar.stepstarts[1]);
    EXPECT_TRUE(std::equal(note.begin(), note.end(), bar.samples.begin()));
}

TEST(NotePreview, HammerOnTakesUpTheStringThatTheLastNoteLeft) {
    const SampleBuffer burst = seededburst();
    Pattern pattern;
    pattern.step(1) = {0, 45, levelon, 0, 0, 0};
    pattern.step(2) = {1, 50, levelon, 0, 0, 0};
    StringState string;
    const auto fromrest = rendernote(loop, pattern, 2, burst, string);
    EXPECT_TRUE(std::all_of(fromrest.begin(), fromrest.end(), [](auto s) { return s == 0; }))
        << "a string at rest has nothing to hammer on";

    // This call is made for its effect on the string, which the hammer-on then takes up.
    rendernote(loop, pattern, 1, burst, string);
    const StringState plucked = string;
    const auto hammered = rendernote(loop, pattern, 2, burst, string);
    pattern.step(2).hammer = 0;
    // The repicked note needs the string as the pluck left it, since the hammered render has
    // already changed the other one. The hammer flag is then the one difference between the two.
    StringState again = plucked;
    const auto repicked = rendernote(loop, pattern, 2, burst, again);
    EXPECT_NE(hammered, repicked);
    EXPECT_TRUE(std::any_of(hammered.begin(), hammered.end(), [](auto s) { return s != 0; }));
}

} // namespace
} // namespace plectora
