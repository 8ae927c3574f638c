// The plugin's bar rules without a host: events in, the actions they ask for out, in order.
#include "lv2/barschedule.h"
#include "support/casename.h"
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace plectora::lv2 {
namespace {

// A schedule and the bars it is given, named; every action written to one log, and what
// became of each arrival after the actions it caused.
class Rig : private BarActions {
public:
    BarSchedule bars{*this};
    std::string log;
    bool refuse = false;             // the host's ring is full
    bool immediate = false;          // the worker answers inside askrender()
    std::int64_t block = 0;          // the frame at which the current block began
    std::deque<std::string> answers; // what an immediate worker answers with, in turn

    // A pattern is read at 120 bpm, 4 beats a bar, and its bar A plays from frame 0.
    void playing() {
        bars.request(120.0, 4.0);
        arrive("A", bars.requested().generation);
        clock(0, BarMove::relocated, false);
        log.clear();
    }
    void clock(std::int64_t frame, BarMove move, bool rolledbefore, double bpm = 120.0,
               bool rolling = true, bool patternset = true) {
        bars.clockmoved({frame, move, rolledbefore, rolling, bpm, 4.0}, patternset);
    }
    void arrive(const std::string& name, std::uint64_t generation, bool rolling = true,
                bool preview = false) {
        HostBar* bar = make(name);
        bar->request.generation = generation;
        bar->preview = preview;
        bar->frames.resize(10);
        static const char* const kinds[] = {"stale", "waits", "plays", "preview"};
        const Arrival arrival = bars.arrive(bar, block, rolling);
        write(name + " " + kinds[static_cast<int>(arrival)]);
    }
    // A request of the path or the bytes: the next render answers it.
    std::uint64_t request() { return bars.request(120.0, 4.0).generation; }
    std::string namesof(const HostBar* first) const {
        std::string names;
        for (const HostBar* bar = first; bar; bar = bar->nextretired)
            names += (names.empty() ? "" : " ") + nameof(bar);
        return names;
    }
    std::string nameof(const HostBar* bar) const {
        for (const auto& [name, kept] : made_)
            if (kept.get() == bar) return name;
        return bar ? "?" : "none";
    }

private:
    HostBar* make(const std::string& name) {
        auto& kept = made_[name];
        kept = std::make_unique<HostBar>();
        return kept.get();
    }
    void write(const std::string& entry) { log += (log.empty() ? "" : "; ") + entry; }
    void askrender() override {
        write("render");
        if (!immediate || answers.empty()) return;
        const std::string name = answers.front();
        answers.pop_front();
        arrive(name, bars.requested().generation);
    }
    void swapped(const HostBar& bar, std::int64_t frame) override {
        write("swap " + nameof(&bar) + "@" + std::to_string(frame));
    }
    bool release(HostBar* first) override {
        write((refuse ? "refused " : "release ") + namesof(first));
        return !refuse;
    }

    std::map<std::string, std::unique_ptr<HostBar>> made_;
};

struct ScheduleCase {
    const char* name;
    void (*events)(Rig& rig);
    const char* actions;
    const char* current; // the bar in force after the events
    const char* newest;  // the bar whose bytes the editor sees
};

void PrintTo(const ScheduleCase& c, std::ostream* os) {
    *os << c.name;
}

const ScheduleCase schedulecases[] = {
    {"TheFirstRenderPlaysAtOnceWhileStopped",
     [](Rig& r) {
         r.bars.request(120.0, 4.0);
         r.arrive("A", 1, false);
     },
     "swap A@0; A plays", "A", "A"},
    {"ARenderWaitsForTheBarLine",
     [](Rig& r) {
         r.playing();
         r.block = 500;
         r.arrive("B", r.request());
         r.bars.barline(88200);
     },
     "B waits; release A; swap B@88200", "B", "B"},
    {"ARenderWhileStoppedIsInForceAtOnce",
     [](Rig& r) {
         r.playing();
         r.clock(100, BarMove::none, true, 120.0, false);
         r.arrive("B", r.request(), false);
     },
     "release A; swap B@0; B plays", "B", "B"},
    {"ARenderOfAnOlderRequestIsStaleAndFreed",
     [](Rig& r) {
         r.playing();
         const std::uint64_t old = r.request();
         r.request();
         r.arrive("B", old);
         r.bars.barline(88200);
     },
     "release B; B stale", "A", "A"},
    {"ANewerRenderReplacesTheWaitingOne",
     [](Rig& r) {
         r.playing();
         r.arrive("B", r.request());
         r.arrive("C", r.request());
         r.bars.barline(88200);
     },
     "B waits; release B; C waits; release A; swap C@88200", "C", "C"},
    {"ANewTempoAsksForARenderOnce",
     [](Rig& r) {
         r.playing();
         r.clock(1000, BarMove::none, true, 140.0);
         r.clock(2000, BarMove::none, true, 140.0);
     },
     "render", "A", "A"},
    {"WithoutAPatternNoRenderIsAsked",
     [](Rig& r) { r.clock(0, BarMove::relocated, false, 140.0, true, false); }, "", "none", "none"},
    {"ARelocationTakesTheWaitingRenderAtItsFrame",
     [](Rig& r) {
         r.playing();
         r.arrive("B", r.request());
         r.clock(3000, BarMove::relocated, true);
     },
     "B waits; release A; swap B@3000", "B", "B"},
    {"AStartTakesTheWaitingRenderAtItsFrame",
     [](Rig& r) {
         r.playing();
         r.arrive("B", r.request());
         r.clock(3000, BarMove::none, false);
     },
     "B waits; release A; swap B@3000", "B", "B"},
    // The running bar began under an older request than the one now in force: the render of
    // the new tempo is what it should already be playing.
    {"ABarRetimedFromItsDownbeatTakesTheNewRenderWhenItComes",
     [](Rig& r) {
         r.playing();
         r.clock(1000, BarMove::retimed, true, 140.0);
         r.block = 1024;
         r.arrive("B", r.bars.requested().generation);
     },
     "render; release A; swap B@1024; B plays", "B", "B"},
    {"ATempoChangeInMidBarWaitsForTheBarLine",
     [](Rig& r) {
         r.playing();
         r.clock(1000, BarMove::none, true, 140.0);
         r.block = 1024;
         r.arrive("B", r.bars.requested().generation);
         r.bars.barline(80000);
     },
     "render; B waits; release A; swap B@80000", "B", "B"},
    // A host that runs the worker inside schedule_work(): the render waits while the start
    // is handled, and the bar that begins there takes it at the start's frame.
    {"AnImmediateRenderOfAStartPlaysFromTheStart",
     [](Rig& r) {
         r.playing();
         r.clock(100, BarMove::none, true, 120.0, false);
         r.immediate = true;
         r.answers = {"B"};
         r.block = 256;
         r.clock(300, BarMove::relocated, false, 140.0);
     },
     "render; B waits; release A; swap B@300", "B", "B"},
    {"AReleaseTheHostRefusedIsOfferedAgainWithTheNext",
     [](Rig& r) {
         r.playing();
         r.refuse = true;
         r.arrive("B", r.request());
         r.arrive("C", r.request());
         r.refuse = false;
         r.bars.barline(88200);
     },
     "B waits; refused B; C waits; release A B; swap C@88200", "C", "C"},
    {"ARefusedReleaseIsOfferedAgainOnItsOwn",
     [](Rig& r) {
         r.playing();
         r.refuse = true;
         r.arrive("B", r.request() - 1);
         r.bars.offerretired();
         r.refuse = false;
         r.bars.offerretired();
         r.bars.offerretired();
     },
     "refused B; B stale; refused B; release B", "A", "A"},
    {"APreviewPlaysOnceAndIsReleased",
     [](Rig& r) {
         r.arrive("P", 0, false, true);
         r.bars.previewplayed(4);
         r.bars.previewplayed(6);
         r.bars.previewplayed(6);
     },
     "P preview; release P", "none", "none"},
    {"ANewPreviewReplacesTheOneSounding",
     [](Rig& r) {
         r.arrive("P", 0, false, true);
         r.bars.previewplayed(4);
         r.arrive("Q", 0, false, true);
         r.bars.endpreview();
     },
     "P preview; release P; Q preview; release Q", "none", "none"},
};

class Schedule : public testing::TestWithParam<ScheduleCase> {};

TEST_P(Schedule, AsksForTheActionsInOrder) {
    const ScheduleCase& c = GetParam();
    Rig rig;
    c.events(rig);
    EXPECT_EQ(rig.log, c.actions);
    EXPECT_EQ(rig.nameof(rig.bars.current()), c.current);
    EXPECT_EQ(rig.nameof(rig.bars.newest()), c.newest);
}

INSTANTIATE_TEST_SUITE_P(Events, Schedule, testing::ValuesIn(schedulecases),
                         testsupport::CaseName());

// A restore runs alone: every bar is handed back to be freed at once, also those the host
// refused to take, and the bar restore rendered is in force.
TEST(ScheduleRestore, HandsBackEveryBarAndPutsItsOwnInForce) {
    Rig rig;
    rig.playing();
    rig.refuse = true;
    rig.arrive("B", rig.request() - 1);
    rig.arrive("C", rig.request());
    const std::uint64_t before = rig.bars.requested().generation;
    const HostBar* dropped = rig.bars.restore(140.0, 3.0);
    EXPECT_EQ(rig.namesof(dropped), "A C B");
    EXPECT_EQ(rig.bars.requested().generation, before + 1);
    EXPECT_EQ(rig.bars.requested().bpm, 140.0);
    EXPECT_EQ(rig.nameof(rig.bars.newest()), "none");
    rig.log.clear();
    rig.arrive("D", before + 1);
    EXPECT_EQ(rig.log, "swap D@0; D plays");
}

// The file is read again once a bar, a quarter of a bar before its line.
TEST(ScheduleReread, IsDueOnceABar) {
    Rig rig;
    EXPECT_TRUE(rig.bars.rereaddue());
    EXPECT_FALSE(rig.bars.rereaddue());
    EXPECT_TRUE(rig.bars.reread());
    rig.bars.barline(88200);
    EXPECT_FALSE(rig.bars.reread());
    EXPECT_TRUE(rig.bars.rereaddue());
}

} // namespace
} // namespace plectora::lv2
