#pragma once
// What a MIDI message of any channel says of the keys, read in one place for the held chord
// and the audition alike.
#include <cstddef>
#include <cstdint>

namespace plectora::lv2 {

struct NoteMessage {
    enum Kind {
        other,      // nothing of the keys, or cut short
        press,      // a note-on
        release,    // a note-off, or a note-on of velocity 0
        releaseall, // all-notes-off or all-sound-off
    };
    Kind kind = other;
    std::uint8_t key = 0;
};

NoteMessage readnote(const std::uint8_t* message, std::size_t size);

} // namespace plectora::lv2
