// The host's transport as bar lines: positions in, the bar in force out, by hand-worked
// frames at 44100 Hz (a beat is 22050 frames at 120 bpm, 18900 at 140, 33075 at 80).
#include "lv2/hostclock.h"
#include "support/casename.h"
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace plectora::lv2 {
namespace {

constexpr double rate = 44100.0;

// What a step does to the clock.
enum class Do { position, passbarlines, audition, endaudition, fallback };

struct Step {
    Do what;
    std::int64_t frame;
    HostPosition position{};
    double fallbackbpm = 0.0;
};

// The clock after a step.
struct Expect {
    BarMove move;
    bool rolling;
    std::int64_t barstart;
    std::int64_t nextbarline;
    double rendertempo;
};

struct ClockCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Expect> expected; // one for each step
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.name;
}

Step at(std::int64_t frame, HostPosition p) {
    return {Do::position, frame, p};
}
Step barlines(std::int64_t frame) {
    return {Do::passbarlines, frame};
}
constexpr HostPosition rolling120{1.0, 120.0, 4.0, 0.0};

// A 140 bpm change the host tells at frame, taken at whole beat k of the running 120 bpm
// bar at frame from, with the host's beat rounded to 1/1920 as Ardour and JACK round it.
HostPosition late140(std::int64_t from, int k, std::int64_t frame) {
    const double beat = k + static_cast<double>(frame - from) / 18900.0;
    return {1.0, 140.0, 4.0, std::round(beat * 1920.0) / 1920.0};
}

const ClockCase clockcases[] = {
    {"ARollFromADownbeat",
     {at(1000, rolling120)},
     {{BarMove::relocated, true, 1000, 89200, 120.0}}},
    // Half a frame either side rounds away from zero: the bar's start one frame earlier,
    // the bar line one frame later, so this bar is a frame longer than 4 beats.
    {"ARollFromAFractionalBeatRoundsBothEnds",
     {at(100000, {1.0, 80.0, 4.0, 0.5})},
     {{BarMove::relocated, true, 100000 - 16538, 100000 + 115763, 80.0}}},
    // At 130 bpm a bar is 81415.38 frames: each line is the nearest frame to k bars.
    {"BarLinesAreRoundedFromTheAnchorNeverSummed",
     {at(0, {1.0, 130.0, 4.0, 0.0}), barlines(81415), barlines(162831), barlines(244246)},
     {{BarMove::relocated, true, 0, 81415, 130.0},
      {BarMove::none, true, 81415, 162831, 130.0},
      {BarMove::none, true, 162831, 244246, 130.0},
      {BarMove::none, true, 244246, 325662, 130.0}}},
    // A block that holds two bar lines: the clock goes to the bar that holds the frame.
    {"PassingTwoBarLinesAtOnce",
     {at(0, rolling120), barlines(176400 + 5)},
     {{BarMove::relocated, true, 0, 88200, 120.0}, {BarMove::none, true, 176400, 264600, 120.0}}},
    {"PositionsWithinAHostTickAreTheSamePlace",
     {at(0, rolling120), at(22050, {1.0, 120.0, 4.0, 1.0 + 1.0 / 1920.0})},
     {{BarMove::relocated, true, 0, 88200, 120.0}, {BarMove::none, true, 0, 88200, 120.0}}},
    {"AJumpRelocatesTheBar",
     {at(0, rolling120), at(50000, {1.0, 120.0, 4.0, 3.0})},
     {{BarMove::relocated, true, 0, 88200, 120.0},
      {BarMove::relocated, true, 50000 - 66150, 50000 + 22050, 120.0}}},
    // A restart without a place goes on from the beat the transport stopped on.
    {"ARestartWithoutAPlaceGoesOnFromTheStop",
     {at(0, rolling120), at(44100, {0.0, {}, {}, {}}), at(100000, {1.0, {}, {}, {}})},
     {{BarMove::relocated, true, 0, 88200, 120.0},
      {BarMove::none, false, 0, 88200, 120.0},
      {BarMove::relocated, true, 100000 - 44100, 100000 + 44100, 120.0}}},
    // Slower than 0.001, and backwards, is stopped; while stopped the render is for the
    // tempo the host will roll at.
    {"PlayingBackwardsIsStopped",
     {at(0, rolling120), at(1000, {-1.0, {}, {}, {}})},
     {{BarMove::relocated, true, 0, 88200, 120.0}, {BarMove::none, false, 0, 88200, 120.0}}},
    {"HalfSpeedHalvesTheTempo",
     {at(0, {0.5, 120.0, 4.0, 0.0})},
     {{BarMove::relocated, true, 0, 176400, 60.0}}},
    // Told a block late, 517 frames after beat 2, with the beat rounded by 4.7 frames: the
    // change is put on beat 2, the bar keeps its start, and the line is 2 beats of 140
    // after beat 2, not where the rounded beat would put it.
    {"ALateTempoChangeIsPutOnTheBeatItCameFrom",
     {at(0, rolling120), at(44100 + 517, late140(44100, 2, 44100 + 517))},
     {{BarMove::relocated, true, 0, 88200, 120.0}, {BarMove::none, true, 0, 44100 + 37800, 140.0}}},
    // Further back than the longest block, the whole beat is too old: the change is here.
    {"ATempoChangeLaterThanABlockIsPutWhereItIsTold",
     {at(0, rolling120), at(44100 + 9000, {1.0, 140.0, 4.0, 2.0 + 9000.0 / 22050.0})},
     {{BarMove::relocated, true, 0, 88200, 120.0}, {BarMove::none, true, 0, 53100 + 30086, 140.0}}},
    // From the downbeat, a block late: the bar is retimed, and plays the new render at once.
    {"ATempoChangeOnTheDownbeatRetimesTheBar",
     {at(0, rolling120), barlines(88200), at(88200 + 256, late140(88200, 0, 88200 + 256))},
     {{BarMove::relocated, true, 0, 88200, 120.0},
      {BarMove::none, true, 88200, 176400, 120.0},
      {BarMove::retimed, true, 88200, 88200 + 75600, 140.0}}},
    // Off every whole beat, where the host's beat is the clock's: from here.
    {"ATempoChangeOffTheBeatTakesEffectHere",
     {at(0, rolling120), at(30000, {1.0, 140.0, 4.0, 30000.0 / 22050.0})},
     {{BarMove::relocated, true, 0, 88200, 120.0}, {BarMove::none, true, 0, 79886, 140.0}}},
    // With the host stopped a note rolls 4/4 bars at the pattern's tempo, rendered at it.
    {"AnAuditionRollsAtThePatternsTempo",
     {{Do::fallback, 0, {}, 100.0}, {Do::audition, 5000}, {Do::endaudition, 9000}},
     {{BarMove::none, false, 0, 0, 0.0},
      {BarMove::relocated, true, 5000, 5000 + 105840, 0.0},
      {BarMove::none, false, 5000, 5000 + 105840, 0.0}}},
    // The host starting during an audition rolls at its own tempo from its own place, and a
    // note-off then leaves the host's bars alone.
    {"TheHostRollingDuringAnAuditionTakesOver",
     {{Do::audition, 5000}, at(20000, {1.0, 90.0, 4.0, 0.0}), {Do::endaudition, 30000}},
     {{BarMove::relocated, true, 5000, 5000 + 88200, 0.0},
      {BarMove::relocated, true, 20000, 20000 + 117600, 90.0},
      {BarMove::none, true, 20000, 20000 + 117600, 90.0}}},
    // The pattern's tempo changing during an audition keeps the bar's start.
    {"APatternTempoChangeInAnAuditionKeepsTheBarsStart",
     {{Do::audition, 0}, {Do::fallback, 44100, {}, 140.0}},
     {{BarMove::relocated, true, 0, 88200, 0.0}, {BarMove::none, true, 0, 44100 + 37800, 0.0}}},
    {"ANoteWhileTheHostRollsIsNoAudition",
     {at(0, rolling120), {Do::audition, 1000}, {Do::endaudition, 2000}},
     {{BarMove::relocated, true, 0, 88200, 120.0},
      {BarMove::none, true, 0, 88200, 120.0},
      {BarMove::none, true, 0, 88200, 120.0}}},
};

class Clock : public testing::TestWithParam<ClockCase> {};

TEST_P(Clock, PutsTheBarWhereTheHostSays) {
    const ClockCase& c = GetParam();
    ASSERT_EQ(c.steps.size(), c.expected.size());
    HostClock clock(rate);
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
        const Step& s = c.steps[k];
        BarMove move = BarMove::none;
        if (s.what == Do::position) move = clock.position(s.frame, s.position);
        if (s.what == Do::passbarlines) clock.passbarlines(s.frame);
        if (s.what == Do::audition) move = clock.audition(s.frame);
        if (s.what == Do::endaudition) clock.endaudition();
        if (s.what == Do::fallback) clock.setfallbacktempo(s.fallbackbpm, s.frame);
        const Expect& e = c.expected[k];
        SCOPED_TRACE("step " + std::to_string(k + 1));
        EXPECT_EQ(move, e.move);
        EXPECT_EQ(clock.rolling(), e.rolling);
        if (!clock.rolling() && !e.rolling) continue; // the bar lines of a stopped clock
        EXPECT_EQ(clock.barstart(), e.barstart);
        EXPECT_EQ(clock.nextbarline(), e.nextbarline);
        EXPECT_EQ(clock.rendertempo(), e.rendertempo);
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, Clock, testing::ValuesIn(clockcases), testsupport::CaseName());

struct RangeCase {
    const char* name;
    HostPosition given;
    HostPosition kept;
    bool dropped;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

const RangeCase rangecases[] = {
    {"AllWithin", {-16.0, 1.0, 64.0, 64.0}, {-16.0, 1.0, 64.0, 64.0}, false},
    {"Missing", {}, {}, false},
    {"SpeedBeyond", {16.5, 120.0, 4.0, 0.0}, {{}, 120.0, 4.0, 0.0}, true},
    {"TempoNotANumber", {1.0, NAN, 4.0, 0.0}, {1.0, {}, 4.0, 0.0}, true},
    {"TempoBelowOne", {1.0, 0.5, 4.0, 0.0}, {1.0, {}, 4.0, 0.0}, true},
    {"BeatsPerBarBelowOne", {1.0, 120.0, 0.5, 0.0}, {1.0, 120.0, {}, 0.0}, true},
    {"NegativeBarBeat", {1.0, 120.0, 4.0, -0.1}, {1.0, 120.0, 4.0, {}}, true},
    {"InfiniteBarBeat", {1.0, 120.0, 4.0, INFINITY}, {1.0, 120.0, 4.0, {}}, true},
};

class Ranges : public testing::TestWithParam<RangeCase> {};

TEST_P(Ranges, LeaveOutWhatIsOutside) {
    const RangeCase& c = GetParam();
    HostPosition p = c.given;
    EXPECT_EQ(dropoutofrange(p), c.dropped);
    EXPECT_EQ(p.speed, c.kept.speed);
    EXPECT_EQ(p.bpm, c.kept.bpm);
    EXPECT_EQ(p.beatsperbar, c.kept.beatsperbar);
    EXPECT_EQ(p.barbeat, c.kept.barbeat);
}

INSTANTIATE_TEST_SUITE_P(Numbers, Ranges, testing::ValuesIn(rangecases), testsupport::CaseName());

} // namespace
} // namespace plectora::lv2
