// The host's transport rules at the plugin's output: what a backwards transport, events out of
// order, an audition beside the host's own rolling, and rounding leave in the frames.
#include "lv2/plugincases.h"
#include "lv2/transport.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace plectora::testsupport {
namespace {

bool silent(const Lv2Host& host, std::int64_t from, std::int64_t to) {
    return std::all_of(host.output().begin() + from, host.output().begin() + to,
                       [](float s) { return s == 0.0f; });
}

// Frames first to last - 1 of the host bar that plays rendered.
std::vector<std::int16_t> barpart(const RenderedPattern& rendered, std::int64_t first,
                                  std::int64_t last) {
    const std::vector<std::int16_t> bar = expectedbar(rendered, static_cast<std::size_t>(last));
    return {bar.begin() + first, bar.end()};
}

class TransportRules : public testing::Test {
protected:
    ScratchFolder folder;
    std::string path = writecase(folder, patterncases[1]); // 120 bpm
    RenderedPattern rendered = renderpattern(path, pluginseed);
    Lv2Host host{cdrate, WorkerMode::immediate};
};

// Speed below zero is the host playing backwards: silence, as stopped, not the bar.
TEST_F(TransportRules, PlayingBackwardsIsSilence) {
    startrolling(host, path, 120.0f, 256);
    host.runfor(20000, 256);
    host.position({-1.0f, 120.0f, {}, {}, 4.0f}, 0);
    host.runfor(100000, 256);
    EXPECT_EQ(checkbars(host, rendered, rollsat, 120.0, 0, 0), rollsat + 20000);
    EXPECT_TRUE(silent(host, rollsat + 20000, rollsat + 120000));
}

// A host's event stamped before the one ahead of it takes effect where the one ahead did:
// the frames already played stay as they were.
TEST_F(TransportRules, AnEventStampedEarlierReplaysNoFrames) {
    startrolling(host, path, 120.0f, 256);
    host.runfor(10240, 256);
    host.patchget(200);
    host.position({1.0f, 120.0f, 0, 3.0f, 4.0f}, 100); // a jump to beat 4
    host.run(256);
    host.runfor(1024, 256);
    const std::int64_t block = rollsat + 10240;
    EXPECT_EQ(firstdifference(host.output(), rollsat, barpart(rendered, 0, 10240 + 200)), -1);
    EXPECT_EQ(firstdifference(host.output(), block + 200, barpart(rendered, 66150, 66150 + 1000)),
              -1);
}

// A note with the host stopped auditions the bar; the host starting meanwhile plays its own
// bars at its own tempo from its own place, and the note's end leaves them playing.
TEST_F(TransportRules, AnAuditionIsNotTheHostRolling) {
    const RenderedPattern at90 = renderpattern(path, pluginseed, {"--tempo", "90"});
    host.setcontrol(protocol::Port::follow, 0.0f); // the note chooses no chord
    host.setpattern(path);
    host.position({0.0f, 90.0f, 0, 0.0f, 4.0f});
    host.run(256);
    host.midi(0x90, 60, 100, 0);
    host.runfor(30000, 256);
    const std::int64_t starts = 256 + 30000;
    host.position({1.0f, 90.0f, 0, 0.0f, 4.0f}, 0);
    host.runfor(40000, 256);
    host.midi(0x80, 60, 0, 0);
    host.runfor(barline(2, 90.0, cdrate), 256);

    EXPECT_EQ(firstdifference(host.output(), 256, barpart(rendered, 0, 30000)), -1)
        << "the audition at the pattern's tempo";
    EXPECT_EQ(checkbars(host, at90, starts, 90.0, 0, 1), -1) << "the host's bars at 90";
}

// The pattern's tempo coming with the first render of an audition: the bar keeps the start
// the note gave it, and goes on from where it is at the new tempo.
TEST_F(TransportRules, APatternTempoChangeInAnAuditionKeepsTheBarsStart) {
    const std::string at130 = writecase(folder, patterncases[2], "at130.ptn");
    const RenderedPattern expected = renderpattern(at130, pluginseed);
    Lv2Host deferred(cdrate, WorkerMode::deferred);
    deferred.setcontrol(protocol::Port::follow, 0.0f); // the note chooses no chord
    deferred.setpattern(at130);
    deferred.midi(0x90, 60, 100, 10); // at 120 bpm until the render comes
    deferred.runfor(20480, 256);
    EXPECT_TRUE(silent(deferred, 0, 256));
    EXPECT_EQ(firstdifference(deferred.output(), 256, barpart(expected, 246, 20000)), -1);
}

// From bar beat 0.5 at 80 bpm (a beat of 33075 frames) the bar began 16537.5 frames back:
// the nearest frame, halves away from zero, is 16538.
TEST_F(TransportRules, ABarFromAFractionalBeatStartsAtTheNearestFrame) {
    const RenderedPattern at80 = renderpattern(path, pluginseed, {"--tempo", "80"});
    host.setpattern(path);
    host.position({0.0f, 80.0f, 0, 0.0f, 4.0f});
    host.runfor(rollsat, 256);
    host.position({1.0f, 80.0f, 0, 0.5f, 4.0f});
    host.runfor(20000, 256);
    EXPECT_EQ(firstdifference(host.output(), rollsat, barpart(at80, 16538, 16538 + 20000)), -1);
}

// A host tempo of 120.6 bpm plays the loop of 121 bpm in bars of 120.6.
TEST_F(TransportRules, ABarIsRenderedAtTheNearestWholeTempo) {
    const RenderedPattern at121 = renderpattern(path, pluginseed, {"--tempo", "121"});
    const double bpm = 120.6f; // as the host sends it
    startrolling(host, path, 120.6f, 256);
    host.runfor(barline(3, bpm, cdrate) + 100, 256);
    EXPECT_EQ(checkbars(host, at121, rollsat, bpm, 0, 2), -1);
}

} // namespace
} // namespace plectora::testsupport
