/*
 * Works out what the window shows from the pattern and the settings: block colours, pitch labels,
 * fretboard, cursor and lamps. The routines only write into view, so callers change the pattern or
 * settings first. setactivestep is the exception: it stores the new step itself, then refreshes
 * the hammer lamp and the fretboard for it.
 */
#include "view/mainmodel.h"

#include "pattern/notetable.h"
#include "pattern/patternsettings.h"

namespace plectora {

namespace {

Lamp lampfor(bool lit) {
    return lit ? Lamp::lit : Lamp::dark;
}

// The fret position a step sounds, if it plays one.
const FretPosition* soundedposition(const TStepRec& step) {
    return stepplays(step) ? fretposition(step.note) : nullptr;
}

} // namespace

std::string pitchlabeltext(const TStepRec& step) {
    const FretPosition* position = soundedposition(step);
    return position != nullptr ? std::string(position->notename) : "-";
}

void MainModel::colourblocks() {
    for (int k = 1; k <= stepcount; ++k) {
        const TStepRec& s = pattern.step(k);
        // Asked first, so a step that is off stays light green even with its hammer byte set.
        if (!stepplays(s))
            view.block(k) = BlockFill::lightgreen;
        else if (s.hammer != 0)
            view.block(k) = BlockFill::grey;
        else
            view.block(k) = BlockFill::black;
    }
}

void MainModel::showpitchlabels(PitchLabels which) {
    for (int k = 1; k <= stepcount; ++k)
        if (which == PitchLabels::all || stepplays(pattern.step(k)))
            view.label(k) = pitchlabeltext(pattern.step(k));
}

void MainModel::updatefretboard() {
    // Cleared first, so at most one position is filled, and none when the current step is off.
    view.fretfilled.fill(false);
    if (isstep(settings.currentstep)) {
        view.label(settings.currentstep) = pitchlabeltext(current());
        const FretPosition* position = soundedposition(current());
        // Codes start at firstfret, 39: code 41 fills index 2, and -1 stands for no position.
        const int index = position != nullptr ? position->code - firstfret : -1;
        if (index >= 0 && index < fretpositioncount)
            view.fretfilled[static_cast<std::size_t>(index)] = true;
    }
    // Moving the cursor closes the pop-up as well, since setactivestep ends here.
    view.dampenpopup.visible = false;
    view.dampenpopup.enabled = false;
}

void MainModel::setactivestep(std::int16_t step) {
    // Hides the old cursor by the stored step, so this must run before the new one is stored.
    if (isstep(settings.currentstep))
        view.cursorshown[static_cast<std::size_t>(settings.currentstep - 1)] = false;
    settings.currentstep = step;
    if (isstep(step)) view.cursorshown[static_cast<std::size_t>(step - 1)] = true;
    updatehammer();
    updatefretboard();
}

void MainModel::updatehammer() {
    // Without a valid step the lamp keeps its last state.
    if (!isstep(settings.currentstep)) return;
    view.hammerled = lampfor(current().hammer != 0);
}

void MainModel::doadvleds() {
    // An unknown mode leaves both lamps as they were, while off darkens both.
    if (settings.advancemode < advancemodes::off ||
        settings.advancemode > advancemodes::checkedsteps)
        return;
    view.advledall = lampfor(settings.advancemode == advancemodes::eachstep);
    view.advledmark = lampfor(settings.advancemode == advancemodes::checkedsteps);
}

void MainModel::dostringleds() {
    view.steelled = lampfor(!settings.nylon);
    view.nylonled = lampfor(settings.nylon);
}

void MainModel::doendleds() {
    view.loopled = lampfor(settings.loopmode);
    view.decayled = lampfor(!settings.loopmode);
}

} // namespace plectora
