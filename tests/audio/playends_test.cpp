// How a play begins and ends, as the window follows it: looking only when the output wakes it
// or when the output says the next step is due. Every play lights each step of its first bar
// as it is heard, the one after a stop too; a note's stream is closed once it has been heard
// and nothing wakes after it; a decay bar that rings for seconds after its last write is not
// taken for a server that stopped answering.
#include "audio/audioplayer.h"
#include "synth/audition.h"
#include "synth/excitation.h"
#include "synth/random.h"
#include "synth/samplefile.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace plectora {
namespace {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

// A bar at tempo 180 (a step 83 ms) where every step plays.
AuditionBar tempo180bar() {
    Pattern pattern;
    for (int k = 1; k <= stepcount; ++k)
        pattern.step(k) = {0, static_cast<std::uint16_t>(39 + 2 * k), levelon, 0, 0, 0};
    Random random(1);
    return renderaudition({180, 0, true, false}, pattern, drawexcitation(random), StringState{});
}

struct Seen {
    double at; // seconds since the play request
    int step;
};

// Follows a bar as the window does, for a while, and records every step it sees change.
class Follower {
public:
    explicit Follower(AudioPlayer& player) : player_(player) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        player_.onchange([this] { look(); });
    }
    ~Follower() { player_.onchange(nullptr); }

    std::vector<Seen> play(std::shared_ptr<const AuditionBar> bar, Seconds fortime) {
        seen_.clear();
        last_ = -1;
        ended_ = false;
        begun_ = Clock::now();
        player_.playbar(std::move(bar));
        timer_.start(250ms);
        QEventLoop loop;
        QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(fortime), &loop,
                           &QEventLoop::quit);
        loop.exec();
        timer_.stop();
        return seen_;
    }
    bool ended() const { return ended_; }
    double endedat() const { return endedat_; } // seconds since the play request
    PlaybackFailure failure() const { return failure_; }

private:
    void look() {
        if (ended_) return;
        const PlaybackStatus status = player_.poll();
        if (status.failure != PlaybackFailure::none) failure_ = status.failure;
        if (!status.barplaying) {
            ended_ = true;
            endedat_ = Seconds(Clock::now() - begun_).count();
            return;
        }
        if (status.heardstep != last_) {
            last_ = status.heardstep;
            seen_.push_back({Seconds(Clock::now() - begun_).count(), last_});
        }
        const auto next = status.untilnextstep;
        timer_.start(next > next.zero() ? std::chrono::ceil<std::chrono::milliseconds>(next) + 1ms
                                        : 250ms);
    }

    AudioPlayer& player_;
    QTimer timer_;
    std::vector<Seen> seen_;
    int last_ = -1;
    bool ended_ = false;
    double endedat_ = 0;
    PlaybackFailure failure_ = PlaybackFailure::none;
    Clock::time_point begun_;
};

// The steps seen in the first pass: 1 to 16 in order, each when it begins to be heard, the
// start of the sound fixed by when step 2 was seen; then step 1 again as the next pass begins.
void expectfirstpass(const std::vector<Seen>& seen, const AuditionBar& bar, const char* which) {
    std::vector<int> steps;
    for (const Seen& s : seen)
        if (s.step != 0 && (steps.empty() || s.step > steps.back())) steps.push_back(s.step);
    std::vector<int> all(stepcount);
    for (int k = 1; k <= stepcount; ++k)
        all[static_cast<std::size_t>(k - 1)] = k;
    ASSERT_EQ(std::vector<int>(steps.begin(), steps.begin() + std::min(steps.size(), all.size())),
              all)
        << "the steps of the first bar of the " << which;
    ASSERT_GE(seen.size(), 3u);
    int firstseen = 0;
    for (const Seen& s : seen)
        if (s.step != 0) {
            firstseen = s.step;
            break;
        }
    EXPECT_EQ(firstseen, 1) << "the first step lit in the " << which;
    const auto second =
        std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.step == 2; });
    const double heardfrom = second->at - static_cast<double>(bar.stepstarts[1]) / samplerate;
    int previous = 0;
    bool nextpass = false;
    for (const Seen& s : seen) {
        if (s.step == 0) continue;
        if (s.step < previous) {
            EXPECT_EQ(s.step, 1) << "the next pass of the " << which << " begins at step 1";
            EXPECT_LT(
                std::abs(s.at - heardfrom - static_cast<double>(bar.samples.size()) / samplerate),
                0.04)
                << "the next pass of the " << which << " seen at " << s.at << " s";
            nextpass = true;
            break;
        }
        previous = s.step;
        const double due =
            heardfrom +
            static_cast<double>(
                s.step == 1 ? 0 : bar.stepstarts[static_cast<std::size_t>(s.step - 1)]) /
                samplerate;
        EXPECT_LT(std::abs(s.at - due), 0.04)
            << "step " << s.step << " of the " << which << " seen at " << s.at << " s";
    }
    EXPECT_TRUE(nextpass) << "the " << which << " stays on step " << previous;
}

TEST(PlayBegins, EveryPlayLightsEachStepOfItsFirstBarAsItIsHeard) {
    const auto bar = std::make_shared<const AuditionBar>(tempo180bar());
    const Seconds barlength(static_cast<double>(bar->samples.size()) / samplerate);
    AudioPlayer player;
    Follower follower(player);
    const std::vector<Seen> first = follower.play(bar, barlength * 1.2);
    expectfirstpass(first, *bar, "first play");
    // Stopped while the next bar has begun.
    player.stop();
    std::this_thread::sleep_for(200ms);
    const std::vector<Seen> again = follower.play(bar, barlength * 1.2);
    expectfirstpass(again, *bar, "play after a stop");
    player.stop();
}

// The streams the sound server has open.
int openstreams() {
    const std::filesystem::path list = std::filesystem::path(testing::TempDir()) / "inputs.txt";
    const std::string command = "pactl list short sink-inputs >'" + list.string() + "'";
    if (std::system(command.c_str()) != 0) return -1;
    std::ifstream in(list);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

// How many times the process's threads have been woken so far.
long long wakes() {
    long long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream in(task.path() / "schedstat");
        long long ran = 0;
        long long waited = 0;
        long long slices = 0;
        in >> ran >> waited >> slices;
        total += slices;
    }
    return total;
}

TEST(PlayEnds, ANoteClosesItsStreamOnceHeardAndNothingWakesAfter) {
    AudioPlayer player;
    // A second of sound, written whole long before it has been heard.
    player.playnote(std::make_shared<const std::vector<std::int16_t>>(samplerate, 1000));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(openstreams(), 1) << "the note plays on a stream of its own";
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(openstreams(), 0) << "the note's stream is still open";
    const long long before = wakes();
    std::this_thread::sleep_for(1s);
    // The test's own thread wakes once from its sleep.
    EXPECT_LE(wakes() - before, 2) << "the audio threads woke after the note";
}

// A bar that plays once and rings for three seconds after its last step: most of it is
// heard after the last write.
TEST(PlayEnds, ADecayBarRingingForSecondsIsNoServerThatStoppedAnswering) {
    AuditionBar bar = tempo180bar();
    const std::size_t ring = 3 * samplerate;
    for (std::size_t i = 0; i < ring; ++i)
        bar.samples.push_back(
            static_cast<std::int16_t>(1000.0 * std::sin(0.05 * static_cast<double>(i))));
    bar.loop = false;
    const Seconds length(static_cast<double>(bar.samples.size()) / samplerate);
    AudioPlayer player;
    Follower follower(player);
    const std::vector<Seen> seen =
        follower.play(std::make_shared<const AuditionBar>(std::move(bar)), length + 500ms);
    EXPECT_EQ(follower.failure(), PlaybackFailure::none);
    ASSERT_TRUE(follower.ended()) << "the bar never ended";
    EXPECT_GT(follower.endedat(), length.count() - 0.05) << "the bar ended before it was heard";
    EXPECT_LT(follower.endedat(), length.count() + 0.3) << "the bar ended long after it was heard";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().step, stepcount) << "the last step stays lit as the bar rings";
}

} // namespace
} // namespace plectora
