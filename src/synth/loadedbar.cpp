/*
 * Fixes pattern and settings once, so rendering only reads the bar.
 */
#include "synth/loadedbar.h"

#include "synth/renderbar.h"

namespace plectora {

LoadedBar loadbar(const Pattern& pattern, const StoredSettings& stored) {
    LoadedBar bar{pattern, applystoredsettings(stored)};
    // Alters the bar's copy; the caller's pattern stays unchanged.
    pluckfirststep(bar.pattern);
    return bar;
}

std::size_t renderloaded(const LoadedBar& bar, const SampleBuffer& pluckbuf, SampleSink& sink) {
    // Fresh for each call, with zeroed period buffers, so no earlier render rings on.
    StringState string;
    return renderbar(barsettings(bar.settings), bar.pattern, pluckbuf, string, sink);
}

} // namespace plectora
