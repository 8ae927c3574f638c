#pragma once
// What Render and go stores in the pattern file, in one place for it, Save and the exports.
#include "pattern/patternfile.h"
#include "synth/loadedbar.h"
#include "view/mainmodel.h"

namespace plectora {

// The settings as the window shows them, the two fields validated as Render and go validates
// them, without changing what they show.
StoredSettings windowsettings(const MainModel& m);

// The 128 bytes that Render and go would store now.
PatternBytes storedbytes(const MainModel& m);

// Those bytes as start-up, plectora-render and the plugin load them.
LoadedBar storedbar(const MainModel& m);

} // namespace plectora
