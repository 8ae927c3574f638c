/*
 * Writes the notes of the sounding bar as MIDI events straight into the host's buffer, block by
 * block. start comes first in each block, since it sets the buffer, its capacity and the frame
 * that event times count from. playnotes then merges two streams: the bar's notes in order and the
 * note-offs pending in sounding_. The sequence's atom.size doubles as the write position, and
 * pending note-offs carry over between blocks because they are kept in timeline frames.
 */
#include "lv2/midiout.h"

#include "lv2/outsequence.h"
#include <algorithm>
#include <cstring>
#include <lv2/midi/midi.h>

namespace plectora::lv2 {

namespace {

// A note-on or note-off on channel 1, padded as a sequence pads its events.
constexpr std::uint32_t messagesize = 3;
// The event header takes 16 bytes: 16 + 3 + 7 = 26, rounded down to a multiple of 8, gives 24.
constexpr std::uint32_t eventsize = (sizeof(LV2_Atom_Event) + messagesize + 7) & ~7u;

} // namespace

void MidiOut::start(LV2_Atom_Sequence* port, const protocol::Uris& uris, std::int64_t frame) {
    port_ = port;
    midievent_ = uris.midi_Event;
    blockstart_ = frame;
    full_ = false;
    if (!port_) {
        // Forgetting the bar and its notes means a port connected later gets no note-offs for
        // notes it never received.
        bar_ = nullptr;
        count_ = 0;
        return;
    }
    capacity_ = beginsequence(*port_, uris.atom_Sequence);
    full_ = capacity_ == 0; // no room for any event
}

void MidiOut::playnotes(const HostBar* bar, std::int64_t barstart, std::int64_t from,
                        std::int64_t to) {
    if (bar != bar_ || barstart != barstart_) follow(bar, barstart, from);
    for (;;) {
        // Once a note-off has failed to fit, the others stay pending. Note-ons still advance
        // next_, but noteon drops them for want of room, so they don't sound late in the next
        // block.
        const std::size_t first = full_ ? count_ : firstoff();
        const std::int64_t offat = first < count_ ? sounding_[first].off : untilbarline;
        const bool onleft = bar && next_ < bar->notes.size();
        const std::int64_t onat = onleft ? barstart + bar->notes[next_].on : untilbarline;
        // On a tie the note-off goes first, so a key struck again at the frame where it ends isn't
        // silenced by its old note-off. One overdue at 990 when from is 1000 is written at 1000.
        if (offat <= onat && offat < to) {
            noteoff(first, std::max(offat, from));
        } else if (onleft && onat < to) {
            noteon(bar->notes[next_], barstart, std::max(onat, from));
            ++next_;
        } else {
            return;
        }
    }
}

void MidiOut::silence(std::int64_t frame) {
    if (!port_) return;
    endall(frame);
    bar_ = nullptr;
}

void MidiOut::follow(const HostBar* bar, std::int64_t barstart, std::int64_t frame) {
    endall(frame);
    bar_ = bar;
    barstart_ = barstart;
    next_ = 0;
    // The skip stops at the first note not before frame, so it relies on the notes being ordered
    // by on.
    while (bar && next_ < bar->notes.size() && barstart + bar->notes[next_].on < frame)
        ++next_;
}

void MidiOut::endall(std::int64_t frame) {
    // Pulled back before anything is written, so notes that find no room remain in sounding_ as
    // overdue.
    for (std::size_t k = 0; k < count_; ++k)
        sounding_[k].off = std::min(sounding_[k].off, frame);
    while (count_ > 0 && !full_)
        noteoff(count_ - 1, frame);
}

std::size_t MidiOut::firstoff() const {
    std::size_t first = count_;
    for (std::size_t k = 0; k < count_; ++k)
        if (first == count_ || sounding_[k].off < sounding_[first].off) first = k;
    return first;
}

void MidiOut::noteon(const BarNote& note, std::int64_t barstart, std::int64_t frame) {
    // Room for count_ pending note-offs, this note-on and its own note-off: with 3 notes sounding,
    // 5 events or 120 bytes.
    if (count_ == sounding_.size() || !room(count_ + 2)) return;
    write(frame, LV2_MIDI_MSG_NOTE_ON, note.key, note.velocity);
    sounding_[count_++] = {note.off == untilbarline ? untilbarline : barstart + note.off, note.key};
}

void MidiOut::noteoff(std::size_t which, std::int64_t frame) {
    if (!room(1)) {
        full_ = true;
        return;
    }
    write(frame, LV2_MIDI_MSG_NOTE_OFF, sounding_[which].key, releasevelocity);
    // The last note fills the gap, so sounding_ has no order and firstoff must search it all.
    sounding_[which] = sounding_[--count_];
}

bool MidiOut::room(std::size_t events) const {
    // The first comparison keeps the unsigned subtraction from wrapping.
    return capacity_ >= port_->atom.size && capacity_ - port_->atom.size >= events * eventsize;
}

void MidiOut::write(std::int64_t frame, std::uint8_t status, std::uint8_t key,
                    std::uint8_t velocity) {
    LV2_Atom_Event event{};
    event.time.frames = frame - blockstart_;
    event.body = {messagesize, midievent_};
    // The bytes not named are zero, so the padding is too.
    const std::uint8_t message[eventsize - sizeof event] = {status, key, velocity};
    // The host's buffer, past the sequence's header: the bytes it holds so far.
    std::uint8_t* at = reinterpret_cast<std::uint8_t*>(port_) + sizeof(LV2_Atom) + port_->atom.size;
    std::memcpy(at, &event, sizeof event);
    std::memcpy(at + sizeof event, message, sizeof message);
    port_->atom.size += eventsize;
}

} // namespace plectora::lv2
