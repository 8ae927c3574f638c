// Step cursor, note entry on the fretboard and the auto advance that follows it.
#include "editor/editing.h"
#include "pattern/notetable.h"
#include "pattern/patternsettings.h"
#include <string>
#include <string_view>

namespace plectora {
namespace {

constexpr std::string_view checkedstepsmessage = "The checked steps auto advance mode requires "
                                                 "at least 1 note to be selected in the note grid.";

void shownotename(MainModel& m, std::uint16_t code) {
    m.view.label(m.settings.currentstep) = std::string(notename(code));
}

void movetofollowingstep(MainModel& m) {
    m.setactivestep(static_cast<std::int16_t>(stepafter(m.settings.currentstep)));
}

// Turns the step on if it was off; the checked steps mode does without this and leaves the level
// as it is.
void switchonandshow(MainModel& m, std::uint16_t code) {
    m.current().level = levelon;
    shownotename(m, code);
    m.colourblocks();
}

// Starts at the step after the cursor; with only the current step on it goes all the way round.
void advancetocheckedstep(MainModel& m) {
    // The cursor moves before the step is tested, so the starting step is tried last. With 16
    // steps and only step 5 on, the search tries 6 to 16, then 1 to 5, and ends there after 16
    // moves.
    int moves = 0;
    do {
        movetofollowingstep(m);
        ++moves;
    } while (!stepplays(m.current()) && moves < stepcount);
    // With no step on, the count alone ends the loop, after a full round.
    if (!stepplays(m.current())) m.shell.showmessage(std::string(checkedstepsmessage));
}

} // namespace

void gotostep(MainModel& m, int step) {
    m.setactivestep(static_cast<std::int16_t>(step));
}

void dofret(MainModel& m, std::uint16_t code, MouseButton button) {
    TStepRec& step = m.current();
    step.note = code;
    step.hammer = button == MouseButton::right ? 1 : 0;
    pluckfirststep(m.pattern);
    m.updatehammer();
    if (stepplays(step)) shownotename(m, code);
    auto& filled = m.view.fretfilled;
    // Counted from firstfret, so code must not lie below it: the negative difference would become
    // a huge index.
    const auto pressed = static_cast<std::size_t>(code - firstfret);
    if (!filled[pressed]) {
        filled.fill(false);
        filled[pressed] = true;
    }
}

void nextstep(MainModel& m, std::uint16_t code, MouseButton /*button*/) {
    switch (m.settings.advancemode) {
    case advancemodes::off:
        switchonandshow(m, code);
        break;
    case advancemodes::eachstep:
        switchonandshow(m, code);
        movetofollowingstep(m);
        break;
    case advancemodes::checkedsteps:
        // The name goes first, because it is written to the label of the current step and the
        // search then moves the cursor.
        shownotename(m, code);
        m.colourblocks();
        advancetocheckedstep(m);
        break;
    default:
        break;
    }
}

void doadvance(MainModel& m) {
    auto& mode = m.settings.advancemode;
    // Wraps from the last mode to off; a value outside the range stays as it is.
    if (mode == advancemodes::checkedsteps)
        mode = advancemodes::off;
    else if (mode >= advancemodes::off && mode < advancemodes::checkedsteps)
        ++mode;
    m.doadvleds();
}

} // namespace plectora
