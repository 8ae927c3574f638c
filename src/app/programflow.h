#pragma once
// The contract with the host: the command line, start-up, Render and go, and Cancel.
#include "pattern/patternfile.h"
#include "view/mainmodel.h"
#include <string>
#include <vector>

namespace plectora {

// args are the parameters after the program name. True when they are valid, and then
// host holds them; on false host is left alone.
bool getparams(const std::vector<std::string>& args, HostValues& host);

// The start-up sequence, run once when the main window first becomes active.
void initall(MainModel& m, const std::vector<std::string>& args);
// What start-up sets before a pattern is loaded: the tempo from the host (or "Synchronize
// tempo with Tu" disabled), the lamps, the string and the burst.
void prepareeditor(MainModel& m);
// Reads the pattern file into the pattern, step 1 plucked, and shows what it carries.
void loadpattern(MainModel& m);
// Shows the settings that a pattern read into m.pattern carries.
void showstoredsettings(MainModel& m, const StoredSettings& stored);
void rendergo(MainModel& m);
void closeprog(MainModel& m);

} // namespace plectora
