#pragma once
// The instrument's controls as the host sets them: read once a block from the control
// ports, each value taken within its range, whatever the host wrote there.
#include "pattern/chordmove.h"
#include <optional>

namespace plectora::lv2 {

// Where a new chord takes effect.
enum class ChangeAt { step, beat, bar };

struct Controls {
    float leveldb = 0.0f;
    bool follow = true; // move the riff into the chord held on the MIDI input
    ChangeAt change = ChangeAt::step;
    bool latch = true;      // the chord stays when its notes are released
    std::optional<Key> key; // the riff's own key; nothing: found from its lowest note
    bool operator==(const Controls&) const = default;
};

inline constexpr float minleveldb = -60.0f;
inline constexpr float maxleveldb = 6.0f;

/// The control ports the host connected; an unconnected one, or one holding no number, gives
/// its default.
struct ControlPorts {
    const float* level = nullptr;
    const float* follow = nullptr;
    const float* change = nullptr;
    const float* latch = nullptr;
    const float* key = nullptr;

    Controls read() const;
};

} // namespace plectora::lv2
