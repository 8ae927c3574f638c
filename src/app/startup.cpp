/*
 * Takes the editor from the host's command line to a window ready for use. initall stores the
 * host's values in the shared MainModel, sets the editor's defaults, then loads the host's pattern
 * file or fills in a default pattern. Colouring the blocks and selecting step 1 come last, so they
 * work on whichever pattern resulted.
 */
#include <exception>
#include <string>

#include "app/programflow.h"
#include "editor/editing.h"
#include "fileio/fileerror.h"
#include "fileio/readfile.h"
#include "pattern/patternfile.h"
#include "synth/excitation.h"

namespace plectora {

namespace {

void takehostvalues(MainModel& m, const std::vector<std::string>& args) {
    if (!getparams(args, m.host)) {
        m.shell.showmessage("Invalid parameters passed by Tu!");
        m.shell.requestquit();
    }
}

void showhosttempo(MainModel& m) {
    if (m.host.hostversion >= 2)
        dotemposync(m);
    else
        m.view.synctempoenabled = false;
}

void buildexcitation(MainModel& m) {
    // Reseeding comes first because the burst is drawn from this generator.
    m.renderer.random.reseed(m.renderer.seedclock());
    m.renderer.pluckbuf = drawexcitation(m.renderer.random);
    m.renderer.string.prevbuf = {};
    m.renderer.string.curbuf = {};
}

} // namespace

void prepareeditor(MainModel& m) {
    showhosttempo(m);
    m.renderer.string.dampfactor = undamped;
    m.settings.loopmode = true;
    m.doendleds();
    m.settings.nylon = true;
    m.dostringleds();
    m.view.hammerled = Lamp::dark;
    buildexcitation(m);
}

void initall(MainModel& m, const std::vector<std::string>& args) {
    if (m.started) return;
    // Set before the work, so a second call returns at once even if the first one threw.
    m.started = true;
    takehostvalues(m, args);
    prepareeditor(m);

    // A failed load is still reported, but only after the editor has been made usable and
    // shows the steps that were read.
    std::exception_ptr failure;
    try {
        if (isexistingfile(m.host.patternfile)) {
            loadpattern(m);
        } else {
            // Filled before the name is checked, so the pattern is there even if the check throws.
            defaultpattern(m.pattern);
            checkfilename(m.host.patternfile);
        }
    } catch (const FileError&) {
        failure = std::current_exception();
        pluckfirststep(m.pattern);
        m.showpitchlabels(PitchLabels::playing);
    }
    m.colourblocks();
    m.setactivestep(1);
    if (failure) std::rethrow_exception(failure);
}

} // namespace plectora
