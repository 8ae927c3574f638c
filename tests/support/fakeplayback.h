#pragma once
// An audio output that keeps what it was asked to play and answers poll() with what a test
// sets.
#include "synth/playback.h"
#include <functional>
#include <memory>
#include <vector>

namespace plectora {

class FakePlayback : public Playback {
public:
    std::vector<std::shared_ptr<const AuditionBar>> bars; // playbar and nextbar, in order
    std::vector<std::shared_ptr<const std::vector<std::int16_t>>> notes;
    int started = 0; // playbar calls
    int stops = 0;
    PlaybackStatus status{true, 0, PlaybackFailure::none};
    std::function<void()> wake; // as onchange last set it

    void playbar(std::shared_ptr<const AuditionBar> bar) override {
        ++started;
        bars.push_back(std::move(bar));
    }
    void nextbar(std::shared_ptr<const AuditionBar> bar) override {
        bars.push_back(std::move(bar));
    }
    void playnote(std::shared_ptr<const std::vector<std::int16_t>> samples) override {
        notes.push_back(std::move(samples));
    }
    void stop() override { ++stops; }
    PlaybackStatus poll() override { return status; }
    void onchange(std::function<void()> w) override { wake = std::move(w); }
};

} // namespace plectora
