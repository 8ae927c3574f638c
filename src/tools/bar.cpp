/*
 * Joins a pattern with its stored settings into a bar ready to render, and renders such a bar into
 * a sink.
 */
#include "tools/bar.h"

#include "synth/steptiming.h"

namespace plectora {

LoadedBar loadbar(const Pattern& pattern, const StoredSettings& stored) {
    LoadedBar bar{pattern, applystoredsettings(stored)};
    // Step 1 goes out without a hammer-on, whatever the pattern held.
    bar.pattern.step(1).hammer = 0;
    return bar;
}

std::size_t renderbar(const LoadedBar& bar, const SampleBuffer& pluckbuf, SampleSink& sink) {
    const PatternSettings& s = bar.settings;
    StringState string;
    return Karplus(steptimes(s.tempo, s.shuffle, s.loopmode), bar.pattern, s.nylon, pluckbuf,
                   string, sink);
}

} // namespace plectora
