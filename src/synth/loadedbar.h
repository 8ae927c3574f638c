#pragma once
// One bar as Render and go renders it right after start-up has loaded a pattern file.
#include "pattern/patternfile.h"
#include "pattern/patternsettings.h"
#include "synth/karplus.h"
#include "synth/samplebuffer.h"
#include <cstddef>

namespace plectora {

struct LoadedBar {
    Pattern pattern;
    PatternSettings settings;
};

// The settings validated as start-up does, and step 1 plucked as start-up loads it.
LoadedBar loadbar(const Pattern& pattern, const StoredSettings& stored);

// The bar rendered on a string at rest. Returns the number of samples written.
std::size_t renderloaded(const LoadedBar& bar, const SampleBuffer& pluckbuf, SampleSink& sink);

} // namespace plectora
