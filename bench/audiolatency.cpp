// Plays a short burst several times through the program's audio output and prints, for each
// play, the monotonic clock in nanoseconds right before the play call, so that a recorder of
// the sound server can tell how long the first sample took to arrive.
// Usage: plectora-audio-latency [RUNS]
#include "audio/audioplayer.h"
#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    using namespace plectora;
    using namespace std::chrono;
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 11;

    // A bar that plays once: 0.15 s of a constant level, which no silence can be taken for.
    auto burst = std::make_shared<AuditionBar>();
    burst->samples.assign(6615, 8000);
    burst->stepstarts.fill(burst->samples.size());
    burst->stepstarts[0] = 0;
    burst->loop = false;

    AudioPlayer player;
    for (int run = 0; run < runs; ++run) {
        const auto now = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch());
        player.playbar(burst);
        std::printf("play %lld\n", static_cast<long long>(now.count()));
        std::fflush(stdout);
        const auto until = steady_clock::now() + seconds(2);
        PlaybackStatus status;
        do {
            QThread::msleep(5);
            status = player.poll();
        } while (status.barplaying && steady_clock::now() < until);
        if (status.failure != PlaybackFailure::none) {
            std::fprintf(stderr, "playing failed\n");
            return 1;
        }
        QThread::msleep(250);
    }
    return player.finish(milliseconds(500)) ? 0 : 1;
}
