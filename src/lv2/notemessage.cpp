/*
 * Sorts a raw MIDI message into a press, a release, a release of all keys or none of these.
 */
#include "lv2/notemessage.h"

#include <lv2/midi/midi.h>

namespace plectora::lv2 {

NoteMessage readnote(const std::uint8_t* message, std::size_t size) {
    // Each of these messages has two data bytes.
    if (size < 3) return {};
    // The low four bits hold the channel: 0x93 becomes 0x90.
    const std::uint8_t status = message[0] & 0xF0;
    const auto key = static_cast<std::uint8_t>(message[1] & 0x7F);
    if (status == LV2_MIDI_MSG_NOTE_ON && message[2] != 0) return {NoteMessage::press, key};
    // A note-on gets this far only with velocity 0.
    if (status == LV2_MIDI_MSG_NOTE_OFF || status == LV2_MIDI_MSG_NOTE_ON)
        return {NoteMessage::release, key};
    if (status == LV2_MIDI_MSG_CONTROLLER &&
        (message[1] == LV2_MIDI_CTL_ALL_NOTES_OFF || message[1] == LV2_MIDI_CTL_ALL_SOUNDS_OFF))
        return {NoteMessage::releaseall, 0};
    return {};
}

} // namespace plectora::lv2
