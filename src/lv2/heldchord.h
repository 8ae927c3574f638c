#pragma once
// The chord the musician holds, read from MIDI notes: the root is the lowest held note's pitch
// class, minor with the minor third above it and not the major, major with the major third,
// and otherwise of the riff's own quality. Knows no LV2 and allocates nothing, for the audio
// thread.
#include "lv2/notemessage.h"
#include "pattern/chordmove.h"
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace plectora::lv2 {

class HeldChord {
public:
    // Latch on: a chord is chosen by a note-on and stays as its notes are released; off: the
    // chord is what is held, and with nothing held the riff returns to its own key.
    explicit HeldChord(bool latch = true) : latch_(latch) {}

    // A message read from MIDI of any channel: presses and releases of keys. True when the
    // chord in force changed.
    bool midi(const NoteMessage& note);
    // Latch switched off: the chord is again what is held. True when that changed it.
    bool setlatch(bool latch);
    // The chord in force for a riff in key own; nothing when the riff plays in its own key.
    std::optional<Key> chord(const Key& own) const;

private:
    struct Read {
        int root;
        std::optional<bool> minor; // nothing: the riff's own quality
        bool operator==(const Read&) const = default;
    };
    std::optional<Read> readheld() const;
    bool take(const std::optional<Read>& read);

    bool latch_;
    std::bitset<128> held_;
    std::optional<Read> inforce_;
};

} // namespace plectora::lv2
