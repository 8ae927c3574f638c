#pragma once
// What a step's pitch label shows after a whole-pattern operation rewrote the step.
#include <string>
#include "pattern/notetable.h"
#include "pattern/steprec.h"

namespace plectora {

inline std::string steplabel(const TStepRec& step) {
    return stepplays(step) ? std::string(notename(step.note)) : std::string("-");
}

} // namespace plectora
