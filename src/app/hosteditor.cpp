#include "app/hosteditor.h"

#include "app/programflow.h"
#include "app/storedpattern.h"
#include "editor/editing.h"

namespace plectora {

void openhostpattern(MainModel& m, const std::optional<PatternBytes>& bytes) {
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
    for (int k = 1; k <= stepcount; ++k)
        m.view.label(k) = pitchlabeltext(m.pattern.step(k));
    showstoredsettings(m, storedsettings(m.pattern));
    m.colourblocks();
    if (m.settings.currentstep >= 1)
        m.setactivestep(static_cast<std::int16_t>(m.settings.currentstep));
}

// Tempo and shuffle as they are in force: a field being typed into counts once it is left.
PatternBytes shownpattern(const MainModel& m) {
    StoredSettings stored = windowsettings(m);
    stored.tempo = static_cast<std::uint16_t>(m.settings.tempo);
    stored.shuffle = static_cast<std::uint16_t>(m.settings.shuffle);
    return encodepattern(packsettings(m.pattern, stored));
}

PatternBytes storehostpattern(MainModel& m) {
    validatefields(m);
    if (!m.host.patternfile.empty())
        writepatternfile(m.host.patternfile, m.pattern, windowsettings(m));
    return shownpattern(m);
}

} // namespace plectora
