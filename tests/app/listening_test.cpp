/*
 * Checks that what is heard is what rendering writes, and that the window follows the playback.
 * Listener joins a Program to a FakePlayback that collects the bars and notes sent to it, so a
 * test can play, edit, call followedits and compare a collected bar with the rendered sample file.
 * The tests set output.status by hand and call followplayback to see how the model reacts.
 * Rendering comes after playing in these comparisons, because it validates the typed fields, which
 * playing must leave alone.
 */
#include <gtest/gtest.h>

#include "app/listening.h"
#include "editor/editing.h"
#include "program.h"
#include "support/casename.h"
#include "support/fakeplayback.h"
#include <cstring>
#include <functional>

namespace plectora {
namespace {

struct Listener : Program {
    FakePlayback output;
    // Has to stay below output: members are initialized in declaration order, and this one is
    // constructed from output.
    Listening listening{output};

    // A riff with a hammer-on, damping and a step that is off; tempo and shuffle typed but
    // not yet validated, the tempo beyond its range.
    void edit() {
        m.pattern.step(1) = {0, 45, levelon, 0, 3, 0};
        m.pattern.step(2) = {1, 50, levelon, 0, 8, 0};
        m.pattern.step(4) = {0, 62, 0, 0, 0, 0};
        m.pattern.step(6) = {0, 70, levelon, 0, 14, 0};
        m.pattern.step(11) = {0, 39, levelon, 0, 5, 0};
        m.view.speedtext = "400";
        m.view.shuffletext = "35";
    }
    // Gives the samples as they lie in memory, two bytes each, so that a bar of 1000 samples
    // becomes 2000 bytes to hold against the sample file.
    std::vector<std::uint8_t> bytes(const AuditionBar& bar) const {
        std::vector<std::uint8_t> b(2 * bar.samples.size());
        std::memcpy(b.data(), bar.samples.data(), b.size());
        return b;
    }
};

struct OutputCase {
    const char* name;
    bool loopmode;
    bool nylon;
};

class AuditionOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(AuditionOutput, IsWhatRenderAndGoThenWrites) {
    Listener p;
    p.starthost();
    p.edit();
    // Start-up leaves loop and nylon on, so only a case that wants them off has to switch.
    if (!GetParam().loopmode) changeendtype(p.m);
    if (!GetParam().nylon) changestringtype(p.m);
    playbar(p.m, p.listening);
    ASSERT_EQ(p.output.bars.size(), 1u);
    EXPECT_EQ(p.m.view.speedtext, "400") << "playing leaves the fields as they are";
    EXPECT_EQ(p.output.bars[0]->loop, GetParam().loopmode);
    // The render turns the typed 400 into 303. The bar was made before that, so equal bytes show
    // that playing applied the same limits without writing them back.
    p.render();
    EXPECT_EQ(filebytes(p.samplefile), p.bytes(*p.output.bars[0]));
}

INSTANTIATE_TEST_SUITE_P(Outputs, AuditionOutput,
                         testing::Values(OutputCase{"loopnylon", true, true},
                                         OutputCase{"decaysteel", false, false}),
                         testsupport::CaseName());

// Two programs get the same edits and only one is listened to. Equal files at the end show that
// previews, bars and followed edits leave nothing behind that a render would pick up.
TEST(Audition, LeavesRenderAndGoAsItWouldHaveBeen) {
    Listener heard, unheard;
    for (Listener* p : {&heard, &unheard}) {
        p->starthost();
        p->edit();
    }
    // The previews come before playbar, since a note entered while a bar plays is not sounded.
    noteentered(heard.m, heard.listening, 1);
    noteentered(heard.m, heard.listening, 2);
    playbar(heard.m, heard.listening);
    // This change makes followedits queue the second bar. It is taken back after the stop, because
    // both programs must render the same pattern.
    heard.m.pattern.step(6).damp = 2;
    followedits(heard.m, heard.listening);
    stopplaying(heard.m, heard.listening);
    heard.m.pattern.step(6).damp = 14;
    // Without these counts the comparison below could pass although nothing had been played.
    ASSERT_EQ(heard.output.bars.size(), 2u);
    ASSERT_EQ(heard.output.notes.size(), 2u);
    heard.render();
    unheard.render();
    EXPECT_EQ(filebytes(heard.samplefile), filebytes(unheard.samplefile));
    EXPECT_EQ(filebytes(heard.patternfile), filebytes(unheard.patternfile));
}

TEST(Audition, AnEditFollowsAsTheNextBarOnlyWhenSomethingChanged) {
    Listener p;
    p.starthost();
    p.edit();
    followedits(p.m, p.listening);
    EXPECT_TRUE(p.output.bars.empty()) << "nothing plays";
    playbar(p.m, p.listening);
    // Nothing was edited since playbar, so this call must not queue a bar.
    followedits(p.m, p.listening);
    gotostep(p.m, 5);
    followedits(p.m, p.listening);
    EXPECT_EQ(p.output.bars.size(), 1u) << "moving the cursor changes nothing that sounds";
    changestringtype(p.m);
    followedits(p.m, p.listening);
    ASSERT_EQ(p.output.bars.size(), 2u);
    EXPECT_EQ(p.output.started, 1) << "the loop keeps running";
    p.render();
    EXPECT_EQ(filebytes(p.samplefile), p.bytes(*p.output.bars[1]));
}

// Every input that is heard, changed while a bar plays: the next bar is the one Render and go
// then writes, and nothing else is queued. Tempo and shuffle are typed and their field not yet
// left, as Render and go would validate them; a validated field also changes the pattern's
// record of it.
struct AudibleInput {
    const char* name;
    std::function<void(MainModel&)> change;
};

class AudibleChange : public testing::TestWithParam<AudibleInput> {};

TEST_P(AudibleChange, QueuesTheBarRenderAndGoThenWrites) {
    Listener p;
    p.starthost();
    p.edit();
    // Step 6 plays with damping 14, so the cases that edit the step at the cursor change something
    // audible.
    gotostep(p.m, 6);
    playbar(p.m, p.listening);
    GetParam().change(p.m);
    followedits(p.m, p.listening);
    // The second call finds nothing new. The two bars expected are the one from playbar and the
    // one for the change.
    followedits(p.m, p.listening);
    ASSERT_EQ(p.output.bars.size(), 2u);
    p.render();
    EXPECT_EQ(filebytes(p.samplefile), p.bytes(*p.output.bars[1]));
}

// Each case has to differ from edit() after validation too: a tempo of 350 would give the same bar
// as the typed 400, since both count as 303.
INSTANTIATE_TEST_SUITE_P(
    Inputs, AudibleChange,
    testing::Values(AudibleInput{"tempo", [](MainModel& m) { m.view.speedtext = "150"; }},
                    AudibleInput{"shuffle", [](MainModel& m) { m.view.shuffletext = "10"; }},
                    AudibleInput{"loop", changeendtype}, AudibleInput{"material", changestringtype},
                    AudibleInput{"note", [](MainModel& m) { dofret(m, 52, MouseButton::left); }},
                    AudibleInput{"hammeron", changehammer},
                    AudibleInput{"stepdamping", [](MainModel& m) { localdamp(m, 9); }},
                    AudibleInput{"globaldamping", [](MainModel& m) { globaldamp(m, 6); }}),
    testsupport::CaseName());

TEST(NoteEntered, SoundsUnlessABarPlaysOrPreviewsAreOff) {
    Listener p;
    p.starthost();
    p.edit();
    // Step 4 holds note 62 with level 0, and entering it is still heard.
    noteentered(p.m, p.listening, 4);
    ASSERT_EQ(p.output.notes.size(), 1u);
    StringState string;
    // The typed 400 counts as 303 and the typed 35 is in range; the two flags are the loop and
    // nylon settings of start-up.
    const BarSettings settings{303, 35, true, true};
    EXPECT_EQ(*p.output.notes[0],
              rendernote(settings, p.m.pattern, 4, p.m.renderer.pluckbuf, string));

    playbar(p.m, p.listening);
    noteentered(p.m, p.listening, 4);
    // The bar is stopped before previews are switched off, so that the next silent note is due to
    // that switch alone. The count stays at 1 through both refusals.
    stopplaying(p.m, p.listening);
    changehearnotes(p.m);
    noteentered(p.m, p.listening, 4);
    EXPECT_EQ(p.output.notes.size(), 1u);
    changehearnotes(p.m);
    noteentered(p.m, p.listening, 4);
    EXPECT_EQ(p.output.notes.size(), 2u);
}

TEST(Playhead, FollowsTheStepHeardAndGoesOnStop) {
    Listener p;
    p.starthost();
    playorstop(p.m, p.listening);
    EXPECT_TRUE(p.m.view.barplaying);
    // The fake does not move by itself; the test sets the step that followplayback is to show.
    p.output.status.heardstep = 7;
    EXPECT_TRUE(followplayback(p.m, p.listening));
    EXPECT_EQ(p.m.view.playhead, 7);
    EXPECT_EQ(p.m.settings.currentstep, 1) << "the step cursor stays";
    playorstop(p.m, p.listening);
    EXPECT_EQ(p.output.stops, 1);
    EXPECT_FALSE(p.m.view.barplaying);
    EXPECT_EQ(p.m.view.playhead, 0);
    // With the bar stopped there is nothing left to follow, although the fake still reports step
    // 7.
    EXPECT_FALSE(followplayback(p.m, p.listening));
}

TEST(Playhead, GoesWhenADecayBarHasPlayedOut) {
    Listener p;
    p.starthost();
    playbar(p.m, p.listening);
    // The output reports that it ended without a failure, which must clear the playing state and
    // show no message.
    p.output.status = {false, 0, PlaybackFailure::none};
    EXPECT_FALSE(followplayback(p.m, p.listening));
    EXPECT_FALSE(p.m.view.barplaying);
    EXPECT_TRUE(p.shell.events.empty());
}

struct FailureCase {
    const char* name;
    PlaybackFailure failure;
    const char* message;
};

// Both tests below use this fixture, so each failure is tried once on a bar and once on a note
// preview.
class PlaybackFailed : public testing::TestWithParam<FailureCase> {};

TEST_P(PlaybackFailed, EndsTheBarWithItsMessageOnce) {
    Listener p;
    p.starthost();
    playbar(p.m, p.listening);
    p.output.status = {false, 0, GetParam().failure};
    followplayback(p.m, p.listening);
    // The status still holds the failure here. The first call ended the bar, so this one must not
    // show the message again.
    followplayback(p.m, p.listening);
    EXPECT_EQ(p.shell.events, std::vector{message(GetParam().message)});
    EXPECT_FALSE(p.m.view.barplaying);
    EXPECT_EQ(p.m.view.playhead, 0);
}

// A failure is told only when it ends a bar; a preview that fails stays silent.
TEST_P(PlaybackFailed, OfANotePreviewShowsNothing) {
    Listener p;
    p.starthost();
    noteentered(p.m, p.listening, 1);
    p.output.status = {false, 0, GetParam().failure};
    EXPECT_FALSE(followplayback(p.m, p.listening));
    EXPECT_TRUE(p.shell.events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PlaybackFailed,
    testing::Values(FailureCase{"nodevice", PlaybackFailure::nodevice,
                                "No audio output device found."},
                    FailureCase{"notresponding", PlaybackFailure::notresponding,
                                "The audio output is not responding."},
                    FailureCase{"lost", PlaybackFailure::lost, "The audio output was lost."}),
    testsupport::CaseName());

} // namespace
} // namespace plectora
