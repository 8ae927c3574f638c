#pragma once
// The string written out sample by sample with positions 1 to 600, no blocks and no shortcuts:
// what the renderer must agree with on every input. The lengths come from the table as
// written, not from the program's own.
#include "support/writtentable.h"
#include "synth/karplus.h"
#include <array>
#include <vector>

namespace plectora::testsupport {

inline std::vector<std::int16_t> referencerender(const StepBoundaries& boundaries,
                                                 const Pattern& pattern, bool nylon,
                                                 const SampleBuffer& pluckbuf) {
    std::array<std::int16_t, buflen + 1> prev{}; // index 0 stays 0, the first sample's neighbour
    std::array<std::int16_t, buflen + 1> cur{};
    DampMultiplier m = undamped;
    std::vector<std::int16_t> out;
    int i = 1;
    int period = nearestcode(pattern.step(1).note);
    for (int k = 1; k <= stepcount; ++k) {
        const TStepRec& step = pattern.step(k);
        if (stepplays(step)) {
            m = stepdamping(step.damp);
            period = writtenlength(step.note);
            if (step.hammer == 0) {
                for (int j = 1; j <= buflen; ++j)
                    cur[j] = prev[j] = pluckbuf[j - 1];
            }
        }
        for (std::int64_t n = std::int64_t{boundaries[k]} - boundaries[k - 1]; n > 0; --n) {
            if (nylon && i > 1) prev[i - 1] = cur[i - 1];
            cur[i] = dampsample(sar1(prev[i]) + sar1(prev[i - 1]), m);
            out.push_back(cur[i]);
            ++i;
            if (i > period) {
                cur[1] = dampsample(sar1(prev[1]) + sar1(cur[period]), m);
                out.push_back(cur[1]);
                i = 2;
                prev = cur;
            }
        }
    }
    return out;
}

} // namespace plectora::testsupport
