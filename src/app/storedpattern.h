#pragma once
// What Render and go stores in the pattern file, in one place for it, Save, the exports, the
// audition and the plugin's editor.
#include "pattern/patternfile.h"
#include "synth/loadedbar.h"
#include "view/mainmodel.h"

namespace plectora {

// Where the tempo and shuffle come from: the fields' texts validated as Render and go
// validates them (without changing what they show), or the values in force, where a field
// being typed into counts only once it is left.
enum class FieldReading { validated, inforce };

// The settings as the window shows them.
StoredSettings windowsettings(const MainModel& m, FieldReading fields = FieldReading::validated);

// The 128 bytes that Render and go would store now.
PatternBytes storedbytes(const MainModel& m, FieldReading fields = FieldReading::validated);

// Those bytes as start-up, plectora-render and the plugin load them.
LoadedBar storedbar(const MainModel& m);

} // namespace plectora
