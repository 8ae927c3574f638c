#pragma once
// The instrument's controls as the host sets them: read once a block from the control
// ports, each value taken within its range, whatever the host wrote there.
#include "pattern/chordmove.h"
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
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
    // True when a port holds other bits than at the last call, or was connected or left
    // unconnected since: most blocks change no control, and read() is then skipped.
    bool changed() {
        bool any = false;
        std::size_t k = 0;
        // Each looked at, so that the bits seen are kept for all five.
        for (const float* port : {level, follow, change, latch, key})
            any = seen(k++, port) || any;
        return any;
    }

private:
    // An unconnected port reads as a NaN: read() takes both as the default.
    static constexpr std::uint32_t unconnected = 0x7fc00000u;
    bool seen(std::size_t k, const float* port) {
        const std::uint32_t bits = port ? std::bit_cast<std::uint32_t>(*port) : unconnected;
        const bool changed = bits != seen_[k];
        seen_[k] = bits;
        return changed;
    }
    std::array<std::uint32_t, 5> seen_{unconnected, unconnected, unconnected, unconnected,
                                       unconnected};
};

} // namespace plectora::lv2
