#pragma once
// The MIDI output port's sequence of one run(): the notes of the bar that sounds, each event
// at its frame, every note ended where the bar stops sounding.
#include "lv2/hostbar.h"
#include "lv2protocol/uris.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <lv2/atom/atom.h>

namespace plectora::lv2 {

/// Follows the bar that sounds, told segment by segment in the frames of the plugin's
/// timeline. Another bar, or the same bar from another start (a bar line, a relocation, a
/// chord change), first ends every note that sounds, then plays the new bar's notes from the
/// same place on: those starting there or later. Each event goes in whole; a buffer without
/// room drops note-ons, never a note-off: a note-on is written only with room left for the
/// note-offs of all that would then sound, and a note-off that does not fit goes out at the
/// start of the next block.
class MidiOut {
public:
    // The block from frame on: an empty sequence in the host's buffer. Without one nothing is
    // written, and nothing is taken to sound.
    void begin(LV2_Atom_Sequence* port, const protocol::Uris& uris, std::int64_t frame) {
        if (port || port_) start(port, uris, frame); // a host without the port pays nothing
    }
    // Frames from to to of bar (null: none), which begins at barstart.
    void play(const HostBar* bar, std::int64_t barstart, std::int64_t from, std::int64_t to) {
        if (port_ && from < to) playnotes(bar, barstart, from, to);
    }
    // Nothing sounds from frame on: the transport stopped.
    void silence(std::int64_t frame);

private:
    void start(LV2_Atom_Sequence* port, const protocol::Uris& uris, std::int64_t frame);
    void playnotes(const HostBar* bar, std::int64_t barstart, std::int64_t from, std::int64_t to);
    struct Sounding {
        std::int64_t off;
        std::uint8_t key;
    };
    void follow(const HostBar* bar, std::int64_t barstart, std::int64_t frame);
    void endall(std::int64_t frame);
    // The sounding note whose note-off comes first; count_ when none.
    std::size_t firstoff() const;
    void noteon(const BarNote& note, std::int64_t barstart, std::int64_t frame);
    void noteoff(std::size_t which, std::int64_t frame);
    bool room(std::size_t events) const;
    void write(std::int64_t frame, std::uint8_t status, std::uint8_t key, std::uint8_t velocity);

    LV2_Atom_Sequence* port_ = nullptr;
    std::uint32_t capacity_ = 0; // the bytes the sequence's body may take
    LV2_URID midievent_ = 0;
    std::int64_t blockstart_ = 0;
    bool full_ = false; // a note-off did not fit: the block takes no more events

    const HostBar* bar_ = nullptr; // the bar followed, only ever compared
    std::int64_t barstart_ = 0;
    std::size_t next_ = 0; // its next note to start
    std::array<Sounding, stepcount> sounding_{};
    std::size_t count_ = 0;
};

} // namespace plectora::lv2
