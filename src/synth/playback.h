#pragma once
// What the program asks of an audio output. Every call returns at once; what became of it
// comes back through poll().
#include "synth/audition.h"
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plectora {

enum class PlaybackFailure { none, nodevice, notresponding, lost };

struct PlaybackStatus {
    bool barplaying = false; // a bar was asked for and has neither ended nor failed
    int heardstep = 0;       // the step sounding now, 1 to 16; 0 when none is heard yet
    PlaybackFailure failure = PlaybackFailure::none; // each failure is reported once
    // How long until heardstep changes, when the output knows; zero when it does not.
    std::chrono::steady_clock::duration untilnextstep{};
};

class Playback {
public:
    virtual ~Playback() = default;
    // Stops whatever sounds and plays the bar from its start.
    virtual void playbar(std::shared_ptr<const AuditionBar> bar) = 0;
    // The bar that follows when the loop now playing comes to its end.
    virtual void nextbar(std::shared_ptr<const AuditionBar> bar) = 0;
    // Stops whatever sounds and plays the samples once.
    virtual void playnote(std::shared_ptr<const std::vector<std::int16_t>> samples) = 0;
    virtual void stop() = 0;
    virtual PlaybackStatus poll() = 0;
    // Has wake called whenever poll() may have something new to say, so that the caller need
    // not keep asking; an empty function ends it. wake runs on the thread that called this,
    // from its event loop. An output that never calls it leaves the caller to poll.
    virtual void onchange(std::function<void()> wake) { static_cast<void>(wake); }
};

} // namespace plectora
