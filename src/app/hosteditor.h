#pragma once
// The window as an editor that a plugin host opened: the pattern comes from the plugin's
// 128 bytes and goes back to it as bytes, with every edit.
#include "pattern/patternfile.h"
#include "view/mainmodel.h"
#include <optional>

namespace plectora {

// Start-up without a command line: the plugin's pattern, or the cleared pattern when the
// plugin has none. There is no Tu to synchronize the tempo with.
void openhostpattern(MainModel& m, const std::optional<PatternBytes>& bytes);

// A pattern the host brought while the window is open (a session restored, the file changed).
void takehostpattern(MainModel& m, const PatternBytes& bytes);

// The bytes that play: the pattern with the settings in force, as Render and go stores them
// once the fields have been validated.
PatternBytes shownpattern(const MainModel& m);

// Render and go inside a host: the fields validated, and the pattern file stored where the
// plugin has one, so that the file and the session agree. Returns the bytes that play.
PatternBytes storehostpattern(MainModel& m);

} // namespace plectora
