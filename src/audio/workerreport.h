#pragma once
// What the audio thread tells the window, through atomics: which request it has dealt with,
// what it is playing, the step being heard, a failure, and when it last did anything; and a
// call that wakes the window whenever that changes.
#include "synth/playback.h"
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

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
    // One word, so that the window never sees the fields of two different moments.
    void publish(const WorkerState& s) {
        const std::uint64_t word = std::uint64_t{s.serial} |
                                   std::uint64_t{static_cast<std::uint8_t>(s.phase)} << 32 |
                                   std::uint64_t{static_cast<std::uint8_t>(s.failure)} << 40 |
                                   std::uint64_t{static_cast<std::uint8_t>(s.heardstep)} << 48;
        if (state_.exchange(word) == word) return;
        const std::lock_guard lock(wakelock_);
        if (wake_) wake_();
    }
    WorkerState state() const {
        const std::uint64_t word = state_.load();
        return {static_cast<std::uint32_t>(word), static_cast<SinkPhase>((word >> 32) & 0xff),
                static_cast<PlaybackFailure>((word >> 40) & 0xff),
                static_cast<int>((word >> 48) & 0xff)};
    }
    // Once this returns, the previous function is no longer called.
    void onchange(std::function<void()> wake) {
        const std::lock_guard lock(wakelock_);
        wake_ = std::move(wake);
    }
    void beat() { heartbeat_.store(Clock::now().time_since_epoch().count()); }
    Clock::time_point lastbeat() const {
        return Clock::time_point(Clock::duration(heartbeat_.load()));
    }

private:
    std::atomic<std::uint64_t> state_{0};
    std::atomic<Clock::rep> heartbeat_{0};
    std::mutex wakelock_;
    std::function<void()> wake_;
};

} // namespace plectora
