/*
 * Loads a pattern and spreads the settings stored with it over the model, its lamps and its text
 * fields, with m.pattern filled first because the pitch labels are made from its steps.
 */
#include <string>

#include "app/programflow.h"
#include "editor/editing.h"
#include "pattern/patternsettings.h"

namespace plectora {

void showpitchlabels(MainModel& m) {
    for (int k = 1; k <= stepcount; ++k)
        if (stepplays(m.pattern.step(k))) m.view.label(k) = pitchlabeltext(m.pattern.step(k));
}

void loadpattern(MainModel& m) {
    // The read finishes before any setting is shown, so if it throws, the settings and fields stay
    // as they were.
    showstoredsettings(m, readpatternfile(m.host.patternfile, m.pattern));
}

void showstoredsettings(MainModel& m, const StoredSettings& stored) {
    const PatternSettings loaded = applystoredsettings(stored);
    showpitchlabels(m);
    m.settings.nylon = loaded.nylon;
    m.dostringleds();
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
