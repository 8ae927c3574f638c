// Choosing the source record of one target step of "Randomize order".
#include "manipulate/stepshuffle.h"

namespace plectora {

TStepRec pickstep(StepShuffle& work, Random& random, int k) {
    const auto istaken = [&work](int i) { return work.taken[static_cast<std::size_t>(i - 1)]; };
    if (k == stepcount) {
        int last = 0;
        for (int i = 1; i <= stepcount; ++i)
            if (!istaken(i)) last = i;
        return work.sources.step(last);
    }
    // Never 16 as the start: with nothing taken yet, step 1 cannot receive step 16's record.
    int i = 1 + static_cast<int>(random(stepcount - 1));
    while (istaken(i))
        i = stepafter(i);
    work.taken[static_cast<std::size_t>(i - 1)] = true;
    return work.sources.step(i);
}

} // namespace plectora
