#include "audio/workerreport.h"

namespace plectora {

// One word, so that the window never sees the fields of two different moments.
void WorkerReport::publish(const WorkerState& s) {
    const std::uint64_t word = std::uint64_t{s.serial} |
                               std::uint64_t{static_cast<std::uint8_t>(s.phase)} << 32 |
                               std::uint64_t{static_cast<std::uint8_t>(s.failure)} << 40 |
                               std::uint64_t{static_cast<std::uint8_t>(s.heardstep)} << 48;
    state_.store(word);
}

WorkerState WorkerReport::state() const {
    const std::uint64_t word = state_.load();
    return {static_cast<std::uint32_t>(word), static_cast<SinkPhase>((word >> 32) & 0xff),
            static_cast<PlaybackFailure>((word >> 40) & 0xff),
            static_cast<int>((word >> 48) & 0xff)};
}

} // namespace plectora
