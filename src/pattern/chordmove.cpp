/*
 * Moves a riff from its own key into a chord by changing each note's pitch and then its fret code,
 * on a copy of the pattern. Names are read into keys by root and quality; where no key is given,
 * one is taken from the riff's lowest sounding note. The move adds one shift for the whole riff, a
 * correction for each note that depends on its degree above the own root, and octaves where the
 * fretboard ends.
 */
#include "pattern/chordmove.h"

#include "pattern/pitchorder.h"
#include <array>

namespace plectora {

namespace {

constexpr std::array<std::string_view, 12> sharpnames{"C",  "C#", "D",  "D#", "E",  "F",
                                                      "F#", "G",  "G#", "A",  "A#", "B"};
constexpr std::array<std::string_view, 12> flatnames{"C",  "Db", "D",  "Eb", "E",  "F",
                                                     "Gb", "G",  "Ab", "A",  "Bb", "B"};

int pitchclass(int pitch) {
    // The remainder of a negative number is negative in C++: -3 gives -3, then 9 after adding 12.
    return ((pitch % 12) + 12) % 12;
}

// The interval from one root to another, the nearest way: -6 to +5.
int nearest(int from, int to) {
    const int up = pitchclass(to - from);
    return up > 5 ? up - 12 : up;
}

// How a note degree semitones above the root changes with the quality.
int qualitystep(int degree, const Key& own, const Key& chord) {
    if (!own.minor && chord.minor && (degree == 4 || degree == 9)) return -1;
    if (own.minor && !chord.minor && (degree == 3 || degree == 8)) return 1;
    return 0;
}

} // namespace

std::optional<Key> keynamed(std::string_view name) {
    Key key;
    // A lone "m" leaves an empty name, which matches no root.
    if (name.ends_with('m')) {
        key.minor = true;
        name.remove_suffix(1);
    }
    for (int root = 0; root < 12; ++root)
        if (name == sharpnames[static_cast<std::size_t>(root)] ||
            name == flatnames[static_cast<std::size_t>(root)]) {
            key.root = root;
            return key;
        }
    return std::nullopt;
}

std::string keyname(const Key& key) {
    // Flats are not kept: "Db" is read as root 1 and written as "C#".
    return std::string(sharpnames[static_cast<std::size_t>(key.root)]) + (key.minor ? "m" : "");
}

std::optional<Key> ownkey(const Pattern& pattern) {
    std::optional<int> lowest;
    for (int k = 1; k <= stepcount; ++k) {
        const TStepRec& step = pattern.step(k);
        const std::optional<int> pitch = pitchof(step.note);
        if (step.level != 0 && pitch && (!lowest || *pitch < *lowest)) lowest = pitch;
    }
    if (!lowest) return std::nullopt;
    // The quality is not worked out from the notes, so a minor riff needs its key given.
    return Key{pitchclass(*lowest), false};
}

std::optional<Key> riffkey(const Pattern& pattern, const std::optional<Key>& given) {
    return given ? given : ownkey(pattern);
}

Pattern movedtochord(const Pattern& pattern, const Key& own, const Key& chord) {
    const int shift = nearest(own.root, chord.root);
    Pattern moved = pattern;
    for (int k = 1; k <= stepcount; ++k) {
        TStepRec& step = moved.step(k);
        const std::optional<int> pitch = pitchof(step.note);
        if (!pitch) continue;
        // From C to Am the shift is -3, as 9 semitones up is more than 5. An E, degree 4, drops
        // one more and lands on C, the minor third of A.
        int target = *pitch + shift + qualitystep(pitchclass(*pitch - own.root), own, chord);
        while (target > highestpitch)
            target -= 12;
        while (target < lowestpitch)
            target += 12;
        // A note whose pitch stays the same keeps its code, and with it its string.
        if (target != *pitch)
            step.note = shiftnote(step.note, static_cast<std::int16_t>(target - *pitch));
    }
    return moved;
}

} // namespace plectora
