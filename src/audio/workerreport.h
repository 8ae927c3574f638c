#pragma once
// What the audio thread tells the window, through atomics: which request it has dealt with,
// what it is playing, a failure, and when it last did anything, with a call that wakes the
// window whenever that changes; and when each step coming up will be heard, so that the window
// can light it then without the audio thread waking at every step.
#include "pattern/steprec.h"
#include "synth/playback.h"
#include <array>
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
};

using Clock = std::chrono::steady_clock;

// When the steps of the passes written so far begin to be heard, in order.
struct StepChange {
    Clock::time_point at;
    int step;
};
inline constexpr std::size_t mostchanges = 3 * stepcount; // the passes a buffer can hold

struct HeardStep {
    int step = 0;                // 0 before the first step is heard
    Clock::duration untilnext{}; // zero when no later change is known
};

class WorkerReport {
public:
    // One word, so that the window never sees the fields of two different moments.
    void publish(const WorkerState& s) {
        const std::uint64_t word = std::uint64_t{s.serial} |
                                   std::uint64_t{static_cast<std::uint8_t>(s.phase)} << 32 |
                                   std::uint64_t{static_cast<std::uint8_t>(s.failure)} << 40;
        if (state_.exchange(word) == word) return;
        wake();
    }
    WorkerState state() const {
        const std::uint64_t word = state_.load();
        return {static_cast<std::uint32_t>(word), static_cast<SinkPhase>((word >> 32) & 0xff),
                static_cast<PlaybackFailure>((word >> 40) & 0xff)};
    }
    // The steps of request serial as they will be heard. The window is woken only when the
    // next change it can know of comes earlier than it could know before (the first steps of
    // a play, a pass written after the window saw the end of what was known), not at every
    // write.
    void publishsteps(std::uint32_t serial, const std::array<StepChange, mostchanges>& changes,
                      std::size_t count) {
        bool sooner = false;
        {
            const std::lock_guard lock(steplock_);
            const Clock::time_point now = Clock::now();
            const auto next = [&](const std::array<StepChange, mostchanges>& c, std::size_t n) {
                for (std::size_t i = 0; i < n; ++i)
                    if (c[i].at > now) return c[i].at;
                return Clock::time_point::max();
            };
            sooner = serial != stepserial_ ||
                     next(changes, count) + wakeslack < next(changes_, changecount_);
            stepserial_ = serial;
            changes_ = changes;
            changecount_ = count;
        }
        if (sooner) wake();
    }
    // The step of request serial heard now; none for another request's.
    HeardStep heardstep(std::uint32_t serial) const {
        const std::lock_guard lock(steplock_);
        HeardStep heard;
        if (serial != stepserial_) return heard;
        const Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < changecount_; ++i) {
            if (changes_[i].at > now) {
                heard.untilnext = changes_[i].at - now;
                break;
            }
            heard.step = changes_[i].step;
        }
        return heard;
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
    // Less than this sooner is the same change, moved by the server's timing reports.
    static constexpr auto wakeslack = std::chrono::milliseconds(3);

    void wake() {
        const std::lock_guard lock(wakelock_);
        if (wake_) wake_();
    }

    std::atomic<std::uint64_t> state_{0};
    std::atomic<Clock::rep> heartbeat_{0};
    std::mutex wakelock_;
    std::function<void()> wake_;
    mutable std::mutex steplock_;
    std::uint32_t stepserial_ = 0;
    std::array<StepChange, mostchanges> changes_{};
    std::size_t changecount_ = 0;
};

} // namespace plectora
