/*
 * Maps keys to edits of the current step and builds the text that lists them. An entry of keyedits
 * runs a function that does nothing unless the step cursor is on a step, and otherwise passes the
 * change to gotostep, stepstate, changehammer or localdamp. A note is changed in place and the
 * fretboard redrawn after it.
 */
#include "commands/keyedits.h"

#include "commands/editlabels.h"
#include "editor/editing.h"
#include "manipulate/patterntools.h"
#include <algorithm>

namespace plectora {
namespace {

constexpr std::int16_t octave = 12;

bool cursorshown(const MainModel& m) {
    return isstep(m.settings.currentstep);
}

} // namespace

void cursorback(MainModel& m) {
    if (!cursorshown(m)) return;
    gotostep(m, stepbefore(m.settings.currentstep));
}

void cursorforward(MainModel& m) {
    if (!cursorshown(m)) return;
    gotostep(m, stepafter(m.settings.currentstep));
}

void movecurrentnote(MainModel& m, std::int16_t semitones) {
    if (!cursorshown(m)) return;
    TStepRec& step = m.current();
    step.note = shiftnote(step.note, semitones);
    // The note has moved by now, so both branches redraw with the new one. A step that is off goes
    // through stepstate, which switches it on and calls updatefretboard itself; a step that plays
    // must not, as the same call would switch it off.
    if (stepplays(step))
        m.updatefretboard();
    else
        switchcurrentstep(m);
}

void switchcurrentstep(MainModel& m) {
    if (!cursorshown(m)) return;
    stepstate(m, m.settings.currentstep, MouseButton::left);
}

void dampcurrentstep(MainModel& m, int change) {
    if (!cursorshown(m)) return;
    // localdamp narrows and stores the position unchecked, so the range is kept here: at 0 a
    // change of -1 stays 0.
    localdamp(m, std::clamp(m.current().damp + change, 0, mostdamp));
}

// The keyboard list follows this order. A row removed without lowering the 10 leaves an empty
// entry whose run is null.
const std::array<KeyEdit, 10> keyedits = {{
    {"Ctrl+Left", "step cursor to the previous step", editlabels::stepcursor, cursorback},
    {"Ctrl+Right", "step cursor to the next step", editlabels::stepcursor, cursorforward},
    {"Ctrl+Up", "note a semitone up", editlabels::semitoneup,
     [](MainModel& m) { movecurrentnote(m, 1); }, true},
    {"Ctrl+Down", "note a semitone down", editlabels::semitonedown,
     [](MainModel& m) { movecurrentnote(m, -1); }, true},
    {"Ctrl+Shift+Up", "note an octave up", editlabels::octaveup,
     [](MainModel& m) { movecurrentnote(m, octave); }, true},
    {"Ctrl+Shift+Down", "note an octave down", editlabels::octavedown,
     [](MainModel& m) { movecurrentnote(m, -octave); }, true},
    {"Ctrl+Delete", "step on or off", editlabels::stepswitch, switchcurrentstep},
    {"Ctrl+H", "hammer-on", editlabels::hammeron,
     [](MainModel& m) {
         // changehammer uses the current step without a test of its own.
         if (cursorshown(m)) changehammer(m);
     }},
    {"Ctrl+PgUp", "more damping on the step", editlabels::stepdamping,
     [](MainModel& m) { dampcurrentstep(m, 1); }},
    {"Ctrl+PgDown", "less damping on the step", editlabels::stepdamping,
     [](MainModel& m) { dampcurrentstep(m, -1); }},
}};

std::string keyboardlist() {
    std::string text;
    const auto line = [&text](std::string_view keys, std::string_view does) {
        text.append(keys).append(": ").append(does).append("\n");
    };
    for (const KeyEdit& k : keyedits)
        line(k.keys, k.does);
    line(undokeys, "undo");
    line(std::string(redokeys[0]) + " or " + std::string(redokeys[1]), "redo");
    // Drops the last line's newline; the undo and redo lines mean the text is never empty here.
    text.pop_back();
    return text;
}

} // namespace plectora
