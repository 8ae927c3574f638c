#pragma once
// The step blocks' places in the step bar, which also decide where the damping pop-up opens.
#include "pattern/steprec.h"
#include <array>

namespace plectora {

// Step k's block at index k - 1; every block is 17 x 17.
constexpr std::array<int, stepcount> stepblockleft = {11,  32,  53,  74,  95,  116, 137, 158,
                                                      178, 199, 220, 241, 262, 283, 304, 326};
constexpr int stepblocktop = 40;

} // namespace plectora
