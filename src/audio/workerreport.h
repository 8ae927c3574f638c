#pragma once
// What the audio thread tells the window, through atomics only: which request it has dealt
// with, what it is playing, the step being heard, a failure, and when it last did anything.
#include "synth/playback.h"
#include <atomic>
#include <chrono>
#include <cstdint>

namespace plectora {

enum class SinkPhase : std::uint8_t { idle, bar, note };

struct WorkerState {
    std::uint32_t serial = 0; // the last request dealt with
    SinkPhase phase = SinkPhase::idle;
    PlaybackFailure failure = PlaybackFailure::none;
    int heardstep = 0;
};

using Clock = std::chrono::steady_clock;

class WorkerReport {
public:
    void publish(const WorkerState& state);
    WorkerState state() const;
    void beat() { heartbeat_.store(Clock::now().time_since_epoch().count()); }
    Clock::time_point lastbeat() const {
        return Clock::time_point(Clock::duration(heartbeat_.load()));
    }

private:
    std::atomic<std::uint64_t> state_{0};
    std::atomic<Clock::rep> heartbeat_{0};
};

} // namespace plectora
