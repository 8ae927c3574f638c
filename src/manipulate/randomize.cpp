// "Randomize all" and "Randomize order".
#include "manipulate/patterntools.h"
#include "manipulate/stepshuffle.h"
#include "pattern/notetable.h"

namespace plectora {
namespace {

// A draw from 0 to 127 holds as many odd as even numbers, so both answers are equally likely.
bool drawodd(Random& random) {
    return random(128) % 2 == 1;
}

void showfromstepone(MainModel& m) {
    m.colourblocks();
    m.setactivestep(1);
}

} // namespace

void RandomallClick(MainModel& m) {
    m.renderer.random.reseed(m.renderer.seedclock());
    for (int k = 1; k <= stepcount; ++k) {
        TStepRec& step = m.pattern.step(k);
        // Step 1 keeps the hammer value it had and takes no draw for it, so it uses two random
        // numbers where the later steps use three. The step's damping is left alone.
        if (k > 1) step.hammer = drawodd(m.renderer.random) ? 1 : 0;
        step.note = static_cast<std::uint16_t>(firstfret + m.renderer.random(fretpositioncount));
        step.level = drawodd(m.renderer.random) ? levelon : 0;
    }
    m.showpitchlabels(PitchLabels::all);
    showfromstepone(m);
}

void mixupnotesClick(MainModel& m) {
    m.renderer.random.reseed(m.renderer.seedclock());
    StepShuffle work(m.pattern);
    for (int k = 1; k <= stepcount; ++k)
        m.pattern.step(k) = pickstep(work, m.renderer.random, k);
    // The shuffle can bring a hammered source to step 1, so this has to follow the loop.
    pluckfirststep(m.pattern);
    m.showpitchlabels(PitchLabels::all);
    showfromstepone(m);
}

} // namespace plectora
