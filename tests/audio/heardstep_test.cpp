// The step the audio thread reports as heard, against the time: in every pass of a looped bar
// each step is reported from when it is heard, not only in the first.
#include "audio/audioplayer.h"
#include "synth/audition.h"
#include "synth/excitation.h"
#include "synth/random.h"
#include "synth/samplefile.h"
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace plectora {
namespace {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

// A bar at tempo 180: 1.33 s, a step 83 ms; every step plays.
std::shared_ptr<const AuditionBar> testbar() {
    Pattern pattern;
    for (int k = 1; k <= stepcount; ++k)
        pattern.step(k) = {0, static_cast<std::uint16_t>(39 + 2 * k), levelon, 0, 0, 0};
    Random random(1);
    return std::make_shared<const AuditionBar>(
        renderaudition({180, 0, true, false}, pattern, drawexcitation(random), StringState{}));
}

struct Change {
    double at; // seconds since the play request
    int step;  // reported from then on
};

TEST(HeardStep, FollowsTheTimeHeardInTheSecondAndThirdPass) {
    const std::shared_ptr<const AuditionBar> bar = testbar();
    const double barseconds = static_cast<double>(bar->samples.size()) / samplerate;
    AudioPlayer player;
    const auto begun = Clock::now();
    player.playbar(bar);
    std::vector<Change> changes;
    int last = -1;
    while (Clock::now() - begun < Seconds(3.4 * barseconds)) {
        const PlaybackStatus status = player.poll();
        ASSERT_EQ(status.failure, PlaybackFailure::none);
        if (status.heardstep != last) {
            last = status.heardstep;
            changes.push_back({Seconds(Clock::now() - begun).count(), last});
        }
        std::this_thread::sleep_for(1ms);
    }
    player.stop();

    // The first move to step 2 fixes when the bar began to be heard.
    const auto second =
        std::find_if(changes.begin(), changes.end(), [](const Change& c) { return c.step == 2; });
    ASSERT_NE(second, changes.end()) << "step 2 was never reported";
    const double heardfrom = second->at - static_cast<double>(bar->stepstarts[1]) / samplerate;
    int passesbegun = 0;
    for (auto c = second; c != changes.end(); ++c) {
        const double instep =
            static_cast<double>(bar->stepstarts[static_cast<std::size_t>(c->step - 1)]) /
            samplerate;
        const double pass = std::round((c->at - heardfrom - instep) / barseconds);
        const double late = c->at - (heardfrom + pass * barseconds + instep);
        EXPECT_LT(std::abs(late), 0.04)
            << "step " << c->step << " reported at " << c->at << " s, in pass " << pass + 1 << ", "
            << late << " s from when it is heard";
        if (c->step == 1) ++passesbegun;
    }
    EXPECT_GE(passesbegun, 2) << "the second and third passes were not reported";
}

} // namespace
} // namespace plectora

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // As the program does: it ends without the libraries' clean-up once audio has run.
    std::fflush(nullptr);
    std::_Exit(result);
}
