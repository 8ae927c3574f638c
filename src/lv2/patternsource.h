#pragma once
// The pattern file behind the plugin, and what its state keeps of it. Used off the audio
// thread only: by the worker, and by saving and restoring state, which may run beside it.
#include "lv2/hostbar.h"
#include "pattern/patternfile.h"
#include "synth/samplebuffer.h"
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace plectora::lv2 {

// The noise burst of a new instance is drawn from this seed, so that
// `plectora-render --loop --seed 1` writes what the plugin plays; the state keeps the seed.
inline constexpr std::uint64_t pluginseed = 1;

struct SourceState {
    std::string path;
    std::optional<PatternBytes> bytes;
    std::uint64_t seed = pluginseed;
};

// What reading the pattern file gave.
struct ReadResult {
    bool changed = false; // other bytes than those held
    std::string failure;  // why nothing was taken from it, or empty
};

/// The path, the last 128 bytes read from it and the burst; every member behind one mutex.
/// Only a regular file is read (as the program reads its pattern at start-up), never a pipe
/// or a device, and a read that would wait is given up: the worker never blocks.
class PatternSource {
public:
    PatternSource();

    // A new path. A file that cannot be read, or holds fewer than 128 bytes, leaves the
    // bytes as they were.
    ReadResult setpath(const std::string& path);
    // Reads the file again.
    ReadResult refresh();
    void restore(const SourceState& state);
    SourceState state() const;
    // Nothing when no pattern has been read yet.
    std::optional<HostBar> render(const BarRequest& request, double rate) const;

private:
    ReadResult readlocked();

    mutable std::mutex mutex_;
    SourceState state_;
    SampleBuffer pluckbuf_{};
};

} // namespace plectora::lv2
