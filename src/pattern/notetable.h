#pragma once
// The 36 fret positions: note codes, names, note names, string lengths and rectangles.
#include <cstdint>
#include <optional>
#include <string_view>

namespace plectora {

constexpr std::uint16_t firstfret = 39;            // E0, the open low E string
constexpr std::uint16_t lastfret = firstfret + 35; // he5, high E fret 5
constexpr int fretpositioncount = 36;

struct Rect {
    int left, top, width, height;
    bool contains(int x, int y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

struct FretPosition {
    std::uint16_t code;
    std::string_view name;     // "E0" ... "he5"
    std::string_view notename; // "E2" ... "A4"
    int stringlength;          // period in samples
    int string;                // 0 low E ... 5 high E
    int fret;                  // 0 open ... 5
    Rect rect;                 // relative to the fretboard panel
};

// The entry for codes 39 to 74, nothing for any other code.
const FretPosition* fretposition(std::uint16_t code);
// The note name of a code; empty for a code that names no fret position.
std::string_view notename(std::uint16_t code);
// A code outside 39 to 74 taken as the nearest of the two.
std::uint16_t clampcode(std::uint16_t code);
// The string length of clampcode(code): always a valid period.
int stringlength(std::uint16_t code);
// The fret position under a point of the fretboard panel; the higher code where two overlap.
// Only the tests call it, to pin the table's rectangles: the window leaves the choice to the
// stacking order of its controls.
std::optional<std::uint16_t> codeat(int x, int y);

} // namespace plectora
