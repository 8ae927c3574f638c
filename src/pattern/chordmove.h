#pragma once
// A riff moved into a chord: by the interval between the roots, the nearest way, with its
// thirds and sixths following the chord's quality.
#include "pattern/steprec.h"
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plectora {

struct Key {
    int root = 0; // pitch class, 0 C to 11 B
    bool minor = false;
    bool operator==(const Key&) const = default;
};

// Each key numbered once: the major keys from C, 0 to 11, then the minor ones, 12 to 23.
inline constexpr std::size_t keycount = 24;
constexpr std::size_t keyindex(const Key& key) {
    return static_cast<std::size_t>(key.root + (key.minor ? 12 : 0));
}
constexpr Key keyat(std::size_t index) {
    return {static_cast<int>(index % 12), index >= 12};
}

// "C", "C#", "Db" ... "B", with "m" after for minor ("Am", "F#m", "Bb"); nothing for any
// other text.
std::optional<Key> keynamed(std::string_view name);
std::string keyname(const Key& key);

// The riff's own key when none is set: the pitch class of its lowest sounding note, major;
// nothing when no step sounds.
std::optional<Key> ownkey(const Pattern& pattern);
// The key the riff is moved from: the one given (the instrument's key control, the renderer's
// --key), else ownkey().
std::optional<Key> riffkey(const Pattern& pattern, const std::optional<Key>& given);

// The riff in key own moved into chord: every note by the interval between the roots, -6 to
// +5 semitones; from major to minor the major third and sixth above own's root down a
// semitone, from minor to major the minor ones up; a note that leaves the fretboard's range
// goes an octave back inside it. Codes that name no fret position are left alone.
Pattern movedtochord(const Pattern& pattern, const Key& own, const Key& chord);

} // namespace plectora
