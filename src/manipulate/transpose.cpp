// Moving the whole pattern along the pitch order of the fretboard.
#include "manipulate/patterntools.h"
#include "pattern/notetable.h"
#include <algorithm>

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

void transposeit(MainModel& m, std::int16_t amount) {
    for (int k = 1; k <= stepcount; ++k) {
        TStepRec& step = m.pattern.step(k);
        step.note = shiftnote(step.note, amount);
    }
    m.showpitchlabels(PitchLabels::playing);
    m.updatefretboard();
}

} // namespace plectora
