/*
 * Fills a plugin's output buffer with a known pattern before a block and inspects afterwards what
 * the plugin left there. Both checkers share one walk over the sequence, which looks for overruns
 * first, then the header, then each event's bounds, and hands each event that fits to a callback
 * for its content. The first fault ends the walk and comes back as text; an empty optional means
 * none was found. The same size, capacity and URID map must serve the preparation and the check.
 */
#include "support/notifycheck.h"

#include <algorithm>
#include <functional>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>

namespace plectora::testsupport {

namespace {

// As a host's reader would go through it, with each size checked against what holds it.
std::optional<std::string> patchsetfault(const LV2_Atom& atom, UridMap& urids) {
    const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&atom);
    // The size is tested before otype is read, since a shorter body would not hold that field.
    if (atom.type != urids.map(LV2_ATOM__Object) || atom.size < sizeof(LV2_Atom_Object_Body) ||
        object->body.otype != urids.map(LV2_PATCH__Set))
        return "an event that is no patch:Set, of type " + std::to_string(atom.type);
    // An atom's size leaves out its own header, so the end is counted from the body.
    const auto* end = reinterpret_cast<const std::uint8_t*>(&object->body) + atom.size;
    bool property = false, value = false;
    for (const auto* at = reinterpret_cast<const std::uint8_t*>(&object->body + 1); at < end;) {
        const auto* p = reinterpret_cast<const LV2_Atom_Property_Body*>(at);
        // The header must fit before value.size can be read, and before the unsigned subtraction,
        // which would otherwise wrap to a huge number.
        if (end - at < static_cast<std::ptrdiff_t>(sizeof *p) ||
            p->value.size > static_cast<std::size_t>(end - at) - sizeof *p)
            return "a property past the end of its object";
        property = property || (p->key == urids.map(LV2_PATCH__property) &&
                                p->value.type == urids.map(LV2_ATOM__URID));
        // Any typed value will do, while the property above must be a URID: an Int there leaves
        // property false.
        value = value || (p->key == urids.map(LV2_PATCH__value) && p->value.type != 0);
        // Properties start on 8-byte bounds: a 16-byte header with a 4-byte value takes 20 bytes
        // and steps 24. The last one may lack its padding, as the loop ends once at reaches or
        // passes end.
        at += lv2_atom_pad_size(static_cast<std::uint32_t>(sizeof *p + p->value.size));
    }
    if (!property || !value) return "a patch:Set without its property or its value";
    return std::nullopt;
}

} // namespace

// Needed before each block, because the plugin replaces the header that carries the capacity. With
// capacity 64 and size 128, the canaries fill bytes 72 to 127. The size must be at least the atom
// header plus capacity. The Chunk type lets a port the plugin never wrote show up as "no
// sequence".
void preparenotify(std::uint8_t* buffer, std::size_t size, std::uint32_t capacity, UridMap& urids) {
    std::fill(buffer + sizeof(LV2_Atom) + capacity, buffer + size, notifycanary);
    *reinterpret_cast<LV2_Atom*>(buffer) = {capacity, urids.map(LV2_ATOM__Chunk)};
}

namespace {

using EventFault = std::function<std::optional<std::string>(const LV2_Atom_Event&)>;

// The sequence walked as a host's reader would, each event checked by eventfault.
std::optional<std::string> sequencefault(const std::uint8_t* buffer, std::size_t size,
                                         std::uint32_t capacity, UridMap& urids,
                                         const EventFault& eventfault) {
    // Searched before the sequence is parsed, so an overrun is reported ahead of any malformed
    // content. The offset in the message counts from the start of the buffer, atom header
    // included.
    const std::uint8_t* past = std::find_if(buffer + sizeof(LV2_Atom) + capacity, buffer + size,
                                            [](std::uint8_t b) { return b != notifycanary; });
    if (past != buffer + size)
        return "a byte written past its buffer, at " + std::to_string(past - buffer);
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*>(buffer);
    if (sequence->atom.type != urids.map(LV2_ATOM__Sequence)) return "no sequence";
    if (sequence->atom.size > capacity) return "a sequence longer than its buffer";
    // An empty sequence may leave out even its body header; a size from 1 to 7 is refused below.
    if (sequence->atom.size == 0) return std::nullopt;
    const auto* first = reinterpret_cast<const std::uint8_t*>(&sequence->body);
    const std::uint8_t* end = first + sequence->atom.size;
    const std::uint8_t* at = first + sizeof(LV2_Atom_Sequence_Body);
    if (at > end) return "a sequence without its body";
    while (at < end) {
        const auto* event = reinterpret_cast<const LV2_Atom_Event*>(at);
        // As with properties, the event's header must fit before its size is read and subtracted
        // from what remains.
        if (end - at < static_cast<std::ptrdiff_t>(sizeof *event) ||
            event->body.size > static_cast<std::size_t>(end - at) - sizeof *event)
            return "an event past the end of the sequence";
        if (auto fault = eventfault(*event)) return fault;
        at += lv2_atom_pad_size(static_cast<std::uint32_t>(sizeof *event + event->body.size));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> notifyfault(const std::uint8_t* buffer, std::size_t size,
                                       std::uint32_t capacity, UridMap& urids) {
    return sequencefault(buffer, size, capacity, urids, [&](const LV2_Atom_Event& event) {
        return patchsetfault(event.body, urids);
    });
}

std::optional<std::string> midifault(const std::uint8_t* buffer, std::size_t size,
                                     std::uint32_t capacity, UridMap& urids, std::uint32_t frames) {
    // Kept outside the lambda, so that each event is compared with the one before it. Starting at
    // 0 also refuses negative frames.
    std::int64_t last = 0;
    return sequencefault(
        buffer, size, capacity, urids,
        [&](const LV2_Atom_Event& event) -> std::optional<std::string> {
            const auto* message = reinterpret_cast<const std::uint8_t*>(&event.body + 1);
            const std::uint8_t status = message[0] & 0xf0;
            if (event.body.type != urids.map(LV2_MIDI__MidiEvent) || event.body.size != 3 ||
                (status != LV2_MIDI_MSG_NOTE_ON && status != LV2_MIDI_MSG_NOTE_OFF))
                return "an event that is no note-on or note-off, of type " +
                       std::to_string(event.body.type);
            // Equal frames pass, so chords are allowed. In a block of 256, frames 0, 10, 10, 255
            // pass, while 256, or 9 after 10, is a fault.
            if (event.time.frames < last || event.time.frames >= frames)
                return "a note at frame " + std::to_string(event.time.frames) + " after " +
                       std::to_string(last) + ", in a block of " + std::to_string(frames);
            last = event.time.frames;
            return std::nullopt;
        });
}

} // namespace plectora::testsupport
