#include "lv2/heldchord.h"

namespace plectora::lv2 {

namespace {

constexpr std::uint8_t noteoff = 0x80;
constexpr std::uint8_t noteon = 0x90;
constexpr std::uint8_t controlchange = 0xB0;
constexpr std::uint8_t allnotesoff = 123;

} // namespace

bool HeldChord::midi(const std::uint8_t* message, std::size_t size) {
    if (size < 3) return false;
    const std::uint8_t kind = message[0] & 0xF0;
    const std::uint8_t note = message[1] & 0x7F;
    if (kind == noteon && message[2] != 0) {
        held_.set(note);
        return take(readheld());
    }
    if (kind == noteoff || kind == noteon)
        held_.reset(note);
    else if (kind == controlchange && message[1] == allnotesoff)
        held_.reset();
    else
        return false;
    // Fingers leaving the keys one after another choose no chord: latched, the one chosen
    // stays.
    return latch_ ? false : take(readheld());
}

bool HeldChord::setlatch(bool latch) {
    latch_ = latch;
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
    if (read == inforce_) return false;
    inforce_ = read;
    return true;
}

} // namespace plectora::lv2
