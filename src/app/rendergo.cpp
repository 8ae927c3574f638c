#include "app/programflow.h"
#include "app/storedpattern.h"
#include "editor/editing.h"
#include "synth/renderbar.h"
#include "synth/samplefile.h"

namespace plectora {

namespace {

void rendersamplefile(MainModel& m) {
    RawSampleFile file(m.host.samplefile);
    renderbar(barsettings(m.settings), m.pattern, m.renderer.pluckbuf, m.renderer.string, file);
    file.commit();
}

// The settings go into a copy of the records, so the pattern in memory keeps step 1 a
// plucked step should this save fail and the user render again.
void savepattern(const MainModel& m) {
    writepatternfile(m.host.patternfile, m.pattern, windowsettings(m));
}

} // namespace

void rendergo(MainModel& m) {
    validatefields(m);
    rendersamplefile(m);
    savepattern(m);
    if (!m.settings.loopmode)
        m.shell.showinformation(
            "Decay selected- remember to set sample type to stream and pitch to fit 4 measures!");
    m.shell.requestquit();
}

void closeprog(MainModel& m) {
    m.shell.requestquit();
}

} // namespace plectora
