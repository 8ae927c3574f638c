#pragma once
// One step of the pattern and the sixteen steps of one bar.
#include <array>
#include <cstdint>

namespace plectora {

// Eight bytes with no gaps, as in memory and (little-endian) in the pattern file.
struct __attribute__((packed)) TStepRec {
    std::uint8_t hammer = 0;   // non-zero: a hammer-on (record 1 in the file: string material)
    std::uint16_t note = 0;    // note code of the fret position
    std::uint8_t level = 0;    // non-zero: the step plays
    std::uint16_t setting = 0; // records 1 to 6: one global setting, in the file only
    std::int8_t damp = 0;      // 0 (none) to 16 (most)
    std::uint8_t spare = 0;

    bool operator==(const TStepRec&) const = default;
};
static_assert(sizeof(TStepRec) == 8);

constexpr int stepcount = 16;
constexpr std::uint8_t levelon = 100;
// A step's damping and the bar's global one run from 0 (none) to this (most): the right end of
// the two dampening bars, "MAX".
constexpr int mostdamp = 16;

// Whether k numbers a step, 1 to 16.
constexpr bool isstep(int k) {
    return k >= 1 && k <= stepcount;
}

// The step after k and the step before it, round from 16 to 1.
constexpr int stepafter(int k) {
    return k == stepcount ? 1 : k + 1;
}
constexpr int stepbefore(int k) {
    return k == 1 ? stepcount : k - 1;
}

// Steps numbered 1 to 16, as the user sees them.
class Pattern {
public:
    TStepRec& step(int k) { return steps_[static_cast<std::size_t>(k - 1)]; }
    const TStepRec& step(int k) const { return steps_[static_cast<std::size_t>(k - 1)]; }
    bool operator==(const Pattern&) const = default;

private:
    std::array<TStepRec, stepcount> steps_{};
};

inline bool stepplays(const TStepRec& s) {
    return s.level != 0;
}

// Step 1 is plucked: no string rings before it for a hammer-on to take up, and in the file
// its hammer byte holds the string material. Applied wherever a pattern comes in or an edit
// may have set that flag.
inline void pluckfirststep(Pattern& pattern) {
    pattern.step(1).hammer = 0;
}

} // namespace plectora
