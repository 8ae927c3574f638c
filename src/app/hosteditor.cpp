/*
 * Carries patterns between a plugin host and the window: bytes come in through openhostpattern at
 * the start and takehostpattern later, and go out through shownpattern or, once validated,
 * storehostpattern.
 */
#include "app/hosteditor.h"

#include "app/programflow.h"
#include "app/storedpattern.h"
#include "editor/editing.h"

namespace plectora {

void openhostpattern(MainModel& m, const std::optional<PatternBytes>& bytes) {
    // A repeated start-up call must not replace what has been edited since.
    if (m.started) return;
    m.started = true;
    prepareeditor(m); // without Tu's version: no tempo to synchronize with
    if (bytes)
        takehostpattern(m, *bytes);
    else
        defaultpattern(m.pattern);
    m.colourblocks();
    m.setactivestep(1);
}

void takehostpattern(MainModel& m, const PatternBytes& bytes) {
    m.pattern = loadedpattern(bytes);
    const StoredSettings stored = storedsettings(m.pattern);
    pluckfirststep(m.pattern);
    m.showpitchlabels(PitchLabels::all);
    showstoredsettings(m, stored);
    m.colourblocks();
    if (m.settings.currentstep >= 1)
        m.setactivestep(static_cast<std::int16_t>(m.settings.currentstep));
}

PatternBytes shownpattern(const MainModel& m) {
    return storedbytes(m, FieldReading::inforce);
}

PatternBytes storehostpattern(MainModel& m) {
    validatefields(m);
    // If this write throws, no bytes are returned, so the host is not handed a pattern its file
    // lacks.
    if (!m.host.patternfile.empty())
        writepatternfile(m.host.patternfile, m.pattern, windowsettings(m));
    return shownpattern(m);
}

} // namespace plectora
