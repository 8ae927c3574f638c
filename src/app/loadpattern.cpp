/*
 * Reads a pattern file into the model and shows its settings; the host editor uses the second half
 * alone for patterns that arrive as bytes.
 */
#include <string>

#include "app/programflow.h"
#include "editor/editing.h"
#include "pattern/patternsettings.h"

namespace plectora {

void loadpattern(MainModel& m) {
    const StoredSettings stored = readpatternfile(m.host.patternfile, m.pattern);
    pluckfirststep(m.pattern);
    showstoredsettings(m, stored);
}

void showstoredsettings(MainModel& m, const StoredSettings& stored) {
    const PatternSettings loaded = applystoredsettings(stored);
    m.showpitchlabels(PitchLabels::playing);
    m.settings.nylon = loaded.nylon;
    m.dostringleds();
    // SpeedChange is given no value, so the text has to be in place first: a stored tempo of 120
    // becomes "120". The shuffle below works the same way.
    m.view.speedtext = std::to_string(stored.tempo);
    SpeedChange(m);
    m.view.shuffletext = std::to_string(stored.shuffle);
    changeshuffle(m);
    m.view.globaldampbar = loaded.globaldamp;
    m.settings.loopmode = loaded.loopmode;
    m.doendleds();
    if (loaded.version == FileVersion::old10) m.shell.showmessage(oldversionmessage);
    if (loaded.version == FileVersion::newer) m.shell.showmessage(newerversionmessage);
    m.settings.advancemode = loaded.advancemode;
    m.doadvleds();
}

} // namespace plectora
