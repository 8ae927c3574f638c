/*
 * Copies what an edit can change out of the model, compares two such copies and puts one back,
 * redrawing the view from it.
 */
#include "view/editstate.h"

#include "pattern/patternfile.h"

namespace plectora {

EditState takeeditstate(const MainModel& m) {
    return {m.pattern, m.settings, m.view.speedtext, m.view.shuffletext, m.view.globaldampbar};
}

bool samestoredstate(const EditState& a, const EditState& b) {
    EditState packeda = a;
    EditState packedb = b;
    // Packing the same default settings into both patterns evens out the bytes those settings
    // occupy, so only the rest of the records can differ.
    packeda.pattern = packsettings(a.pattern, {});
    packedb.pattern = packsettings(b.pattern, {});
    return packeda == packedb;
}

void puteditstate(MainModel& m, const EditState& state) {
    m.pattern = state.pattern;
    // The cursor moves through setactivestep, which hides the one shown now.
    const std::int32_t shown = m.settings.currentstep;
    m.settings = state.settings;
    // With the cursor shown at 3 and 7 saved, setactivestep must still find 3 here to hide it.
    m.settings.currentstep = shown;
    m.view.speedtext = state.speedtext;
    m.view.shuffletext = state.shuffletext;
    m.view.globaldampbar = state.globaldampbar;
    m.showpitchlabels(PitchLabels::all);
    m.colourblocks();
    m.setactivestep(static_cast<std::int16_t>(state.settings.currentstep));
    m.doadvleds();
    m.dostringleds();
    m.doendleds();
}

} // namespace plectora
