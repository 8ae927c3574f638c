#pragma once
// The work copy of one "Randomize order" run: the sixteen source records and their marks.
#include "pattern/steprec.h"
#include "synth/random.h"
#include <array>

namespace plectora {

struct StepShuffle {
    explicit StepShuffle(const Pattern& pattern) : sources(pattern) {}
    Pattern sources;
    std::array<bool, stepcount> taken{}; // source k at k - 1
};

// The source record for target step k (1 to 16). Steps 1 to 15 start their search at a
// random source from 1 to 15 and take the next free one, wrapping after 16; step 16 takes
// the last free source without marking it.
TStepRec pickstep(StepShuffle& work, Random& random, int k);

} // namespace plectora
