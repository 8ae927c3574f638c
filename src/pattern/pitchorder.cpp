#include "pattern/pitchorder.h"

#include "pattern/notetable.h"
#include <algorithm>
#include <array>

namespace plectora {
namespace {

// The positions that repeat a pitch at a change of string are jumped over, so that every
// single move is exactly one semitone.
int moveup(int code) {
    switch (code) {
    case 44:
    case 50:
    case 56:
    case 68:
        return code + 2;
    case 62:
        return code + 3;
    default:
        return code + 1;
    }
}

int movedown(int code) {
    switch (code) {
    case 45:
    case 51:
    case 57:
    case 69:
        return code - 2;
    case 63:
        return code - 3;
    default:
        return code - 1;
    }
}

} // namespace

std::optional<int> pitchof(std::uint16_t code) {
    // The open strings of standard tuning, low E to high E.
    constexpr std::array<int, 6> openstring{40, 45, 50, 55, 59, 64};
    const FretPosition* position = fretposition(code);
    if (!position) return std::nullopt;
    return openstring[static_cast<std::size_t>(position->string)] + position->fret;
}

std::uint16_t shiftnote(std::uint16_t code, std::int16_t amount) {
    if (code == 0) return 0;
    // Wide arithmetic so that a damaged code near either end of the range cannot wrap.
    int moved = code;
    for (int i = 0; i < amount; ++i)
        moved = moveup(moved);
    for (int i = 0; i > amount; --i)
        moved = movedown(moved);
    return static_cast<std::uint16_t>(std::clamp<int>(moved, firstfret, lastfret));
}

} // namespace plectora
