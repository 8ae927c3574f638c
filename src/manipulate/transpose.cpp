// Moving the whole pattern along the pitch order of the fretboard.
#include "manipulate/patterntools.h"
#include "pattern/pitchorder.h"

namespace plectora {

void transposeit(MainModel& m, std::int16_t amount) {
    for (int k = 1; k <= stepcount; ++k) {
        TStepRec& step = m.pattern.step(k);
        step.note = shiftnote(step.note, amount);
    }
    m.showpitchlabels(PitchLabels::playing);
    m.updatefretboard();
}

} // namespace plectora
