#pragma once
// The pattern file behind the plugin, and what its state keeps of it. Used off the audio
// thread only: by the worker, and by saving and restoring state, which may run beside it.
#include "lv2/hostbar.h"
#include "pattern/patternfile.h"
#include "synth/karplus.h"
#include "synth/samplebuffer.h"
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

    // A new path: changed when the file there gave other bytes than those held. A file that
    // cannot be read, or holds fewer than 128 bytes, leaves the bytes as they were.
    ReadResult setpath(const std::string& path);
    // Reads the file again: changed when the file has changed since it was last read and
    // holds other bytes than those in force. Bytes set by the editor stay until the file
    // changes.
    ReadResult refresh();
    // The editor's bytes, in force until the file changes.
    void setbytes(const PatternBytes& bytes);
    void restore(const SourceState& state);
    SourceState state() const;
    // The file's bytes as they were last read, or nothing when it has not been read.
    std::optional<PatternBytes> lastfilebytes() const;
    // Nothing when no pattern has been read yet.
    std::optional<HostBar> render(const BarRequest& request, double rate) const;
    // The bar of bytes moved into chord from the riff's own key, as plectora-render --chord
    // writes it.
    HostBar renderchord(const PatternBytes& bytes, const BarRequest& request, const Key& chord,
                        double rate) const;
    // Step k of the pattern bytes on its own, as the program previews a note entered; a
    // hammer-on takes up the string the last preview left.
    std::vector<float> rendernote(const PatternBytes& bytes, int k, double rate);

private:
    ReadResult readlocked();
    // The bar of bytes, in chord when one is given; the mutex held.
    HostBar renderlocked(const PatternBytes& bytes, const BarRequest& request, double rate,
                         const std::optional<Key>& chord) const;

    mutable std::mutex mutex_;
    SourceState state_;
    std::optional<PatternBytes> lastread_; // the file's bytes when it was last read
    std::uint64_t fileversion_ = 0;        // counts the new bytes the file brought
    SampleBuffer pluckbuf_{};
    StringState notestring_;
};

} // namespace plectora::lv2
