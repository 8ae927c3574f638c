/*
 * Turns tempo, shuffle and loop mode into step boundaries and renders between them; string carries
 * its state to the caller's next bar.
 */
#include "synth/renderbar.h"

#include "synth/steptiming.h"

namespace plectora {

std::size_t renderbar(const BarSettings& settings, const Pattern& pattern,
                      const SampleBuffer& pluckbuf, StringState& string, SampleSink& sink) {
    return Karplus(steptimes(settings.tempo, settings.shuffle, settings.loopmode), pattern,
                   settings.nylon, pluckbuf, string, sink);
}

} // namespace plectora
