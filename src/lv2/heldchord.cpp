/*
 * Tracks the held keys as bits and reduces them to a root and a third. Presses, unlatched releases
 * and switching the latch off all reread the bits, and take() stores the result and reports
 * whether it differs.
 */
#include "lv2/heldchord.h"

namespace plectora::lv2 {

bool HeldChord::midi(const NoteMessage& note) {
    switch (note.kind) {
    case NoteMessage::press:
        held_.set(note.key);
        return take(readheld());
    case NoteMessage::release:
        held_.reset(note.key);
        break;
    case NoteMessage::releaseall:
        held_.reset();
        break;
    case NoteMessage::other:
        return false;
    }
    // Fingers leaving the keys one after another choose no chord: latched, the one chosen
    // stays.
    return latch_ ? false : take(readheld());
}

bool HeldChord::setlatch(bool latch) {
    latch_ = latch;
    // Switching the latch on keeps the chord in force; switching it off drops a chord whose keys
    // are all up.
    return latch_ ? false : take(readheld());
}

std::optional<Key> HeldChord::chord(const Key& own) const {
    if (!inforce_) return std::nullopt;
    return Key{inforce_->root, inforce_->minor.value_or(own.minor)};
}

std::optional<HeldChord::Read> HeldChord::readheld() const {
    int lowest = 0;
    while (lowest < 128 && !held_.test(static_cast<std::size_t>(lowest)))
        ++lowest;
    if (lowest == 128) return std::nullopt;
    bool minorthird = false;
    bool majorthird = false;
    for (int note = lowest + 1; note < 128; ++note) {
        if (!held_.test(static_cast<std::size_t>(note))) continue;
        // Taken modulo 12, so a third counts in any octave: 48 and 64 are 16 apart, which gives 4,
        // a major third on root 0.
        minorthird = minorthird || (note - lowest) % 12 == 3;
        majorthird = majorthird || (note - lowest) % 12 == 4;
    }
    Read read{lowest % 12, std::nullopt};
    if (majorthird)
        read.minor = false;
    else if (minorthird)
        read.minor = true;
    return read;
}

bool HeldChord::take(const std::optional<Read>& read) {
    // Compared before the riff's own quality is filled in, so a bare root that gains a third
    // counts as a change even if chord() gives the same key.
    if (read == inforce_) return false;
    inforce_ = read;
    return true;
}

} // namespace plectora::lv2
