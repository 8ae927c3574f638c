// Renders that the host's worker holds back: until the render for the tempo in force comes,
// the bar in force plays on, ringing past its end, and no older render is taken.
#include "lv2/plugincases.h"
#include "lv2/transport.h"
#include <gtest/gtest.h>

namespace plectora::testsupport {
namespace {

class HeldWork : public testing::Test {
protected:
    ScratchFolder folder;
    std::string path = writecase(folder, patterncases[1]); // a loop shorter than the bar
    RenderedPattern rendered = renderpattern(path, pluginseed);
    RenderedPattern at100 = renderpattern(path, pluginseed, {"--tempo", "100"});
    Lv2Host host{cdrate, WorkerMode::deferred};
    // From 120 to 100 on beat 2 of bar 0 moves the bar line from 88200 to 44100 + 52920.
    static constexpr std::int64_t slowed = 44100;
    static constexpr std::int64_t barline1 = 97020;
    static constexpr std::int64_t bar100 = 105840;

    // Rolls to beat 2 of bar 0 and holds the worker from there on.
    void rolltobeat2() {
        startrolling(host, path, 120.0f, 256);
        host.runfor(slowed, 256);
        host.worker.hold = true;
    }
    std::int64_t differs(std::int64_t from, const RenderedPattern& r, std::int64_t first,
                         std::int64_t count) const {
        const std::vector<std::int16_t> bar =
            expectedbar(r, static_cast<std::size_t>(first + count));
        return firstdifference(host.output(), rollsat + from,
                               std::vector<std::int16_t>(bar.begin() + first, bar.end()));
    }
};

// With the new render held back, the bar that a slowdown made longer is the old render to
// its later bar line: step 16 rings on, as --decay lets it.
TEST_F(HeldWork, ASlowedBarRingsOnToItsLaterBarLine) {
    rolltobeat2();
    host.position({1.0f, 100.0f, 0, 2.0f, 4.0f});
    host.runfor(barline1 - slowed + 256, 256);
    EXPECT_EQ(differs(0, rendered, 0, barline1), -1);
}

// Two tempos asked for at once and only the first answered: the bar after the line is
// still the old render, until the second comes; from then on, the second.
TEST_F(HeldWork, AStaleRenderIsNeverPlayed) {
    rolltobeat2();
    host.position({1.0f, 140.0f, 0, 2.0f, 4.0f});
    host.position({1.0f, 100.0f, 0, 2.0f, 4.0f});
    host.run(256);
    host.worker.runjobs(1);
    const std::int64_t arrives = barline1 + 49920;
    host.runfor(arrives - slowed - 256, 256);
    host.worker.runjobs(64);
    host.worker.hold = false;
    host.runfor(2 * bar100, 256);

    EXPECT_EQ(differs(barline1, rendered, 0, arrives - barline1), -1);
    EXPECT_EQ(differs(arrives, at100, arrives - barline1, barline1 + bar100 - arrives), -1);
    EXPECT_EQ(differs(barline1 + bar100, at100, 0, bar100), -1);
}

// A render that finishes after a newer request was made is stale: it is freed, and the bar
// after the line is the render in force again, until the newer one comes and takes over.
TEST_F(HeldWork, ARenderFinishedAfterANewerRequestIsNeverPlayed) {
    const std::string other = writecase(folder, patterncases[0], "other.ptn");
    const RenderedPattern other140 = renderpattern(other, pluginseed, {"--tempo", "140"});
    // From 120 to 140 on beat 2 of bar 0 moves the bar line from 88200 to 44100 + 37800.
    constexpr std::int64_t barline140 = 81900;
    rolltobeat2();
    host.position({1.0f, 140.0f, 0, 2.0f, 4.0f});
    host.run(256);
    host.worker.runjobs(1); // rendered at 140, its answer on its way
    host.worker.holdanswers = true;
    host.setpattern(other);
    host.run(256);
    host.worker.holdanswers = false;
    const std::int64_t arrives = barline140 + 10000; // past step 1, the same at both tempos
    host.runfor(arrives - slowed - 512, 256);
    host.worker.runjobs(64);
    host.worker.hold = false;
    host.runfor(10000, 256);

    EXPECT_EQ(differs(barline140, rendered, 0, arrives - barline140), -1);
    EXPECT_EQ(differs(arrives, other140, arrives - barline140, 8000), -1);
}

// Requests that come faster than the worker renders: a job with a newer one behind it in the
// queue renders nothing, and the bar from the next line is the newest render.
TEST_F(HeldWork, OfQueuedRequestsOnlyTheNewestRenders) {
    rolltobeat2();
    host.position({1.0f, 140.0f, 0, 2.0f, 4.0f});
    host.position({1.0f, 100.0f, 0, 2.0f, 4.0f});
    host.run(256);
    const std::size_t before = host.worker.answers();
    host.worker.runjobs(64);
    EXPECT_EQ(host.worker.answers() - before, 1u);
    host.worker.hold = false;
    host.runfor(barline1 + bar100, 256);
    EXPECT_EQ(differs(barline1, at100, 0, bar100), -1);
}

// Unless the host refused the newer one: the render before it is then still made.
TEST_F(HeldWork, ARefusedRequestLeavesTheOneBeforeItToRender) {
    rolltobeat2();
    host.position({1.0f, 140.0f, 0, 2.0f, 4.0f});
    host.run(256);
    host.worker.refuse = true;
    host.position({1.0f, 100.0f, 0, 2.0f, 4.0f});
    host.run(256);
    host.worker.refuse = false;
    const std::size_t before = host.worker.answers();
    host.worker.runjobs(64);
    EXPECT_EQ(host.worker.answers() - before, 1u);
}

} // namespace
} // namespace plectora::testsupport
