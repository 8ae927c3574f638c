/*
 * Gives the command tests a main window model in a known state and a way to compare two states.
 * RiffModel writes the pattern, settings and host values directly and then has the model redraw
 * blocks, cursor and lamps, so that the view agrees with what is stored from the start. Shown
 * copies out of a model what an undo must bring back; tests take snapshots around an edit and
 * compare them, and PrintTo spells them out when a check fails.
 */
#pragma once
// A started main window model holding a short riff, every lamp shown, and what of it an undo
// must put back.
#include "pattern/patternfile.h"
#include "support/fakeshell.h"
#include "view/mainmodel.h"
#include <array>
#include <ostream>
#include <string>
#include <tuple>

namespace plectora {

// The view state that follows from an edit state, and the edit state itself. The damping
// pop-up is left out: putting a state back closes it.
struct Shown {
    Pattern pattern;
    Settings settings;
    std::string speedtext, shuffletext;
    int globaldampbar;
    std::array<BlockFill, stepcount> blockfill;
    std::array<bool, fretpositioncount> fretfilled;
    std::array<std::string, stepcount> pitchlabel;
    std::array<bool, stepcount> cursorshown;
    std::array<Lamp, 7> lamps;

    explicit Shown(const MainModel& m)
        : pattern(m.pattern), settings(m.settings), speedtext(m.view.speedtext),
          shuffletext(m.view.shuffletext), globaldampbar(m.view.globaldampbar),
          blockfill(m.view.blockfill), fretfilled(m.view.fretfilled), pitchlabel(m.view.pitchlabel),
          cursorshown(m.view.cursorshown), lamps{m.view.hammerled,  m.view.advledall,
                                                 m.view.advledmark, m.view.steelled,
                                                 m.view.nylonled,   m.view.loopled,
                                                 m.view.decayled} {}
    // Compares member by member, so a new member counts at once, but the constructor above has to
    // fill it.
    bool operator==(const Shown&) const = default;
};

// Leaves out blocks, frets, cursor marks and lamps, so two snapshots that differ in those alone
// print alike.
inline void PrintTo(const Shown& s, std::ostream* os) {
    *os << "cursor " << s.settings.currentstep << ", tempo " << s.settings.tempo << " \""
        << s.speedtext << "\", shuffle " << s.settings.shuffle << " \"" << s.shuffletext
        << "\", bar " << s.globaldampbar << ", nylon " << s.settings.nylon << ", loop "
        << s.settings.loopmode << ", advance " << s.settings.advancemode << "; notes";
    for (int k = 1; k <= stepcount; ++k) {
        // Printed as note/level/hammer/damp and the label; the casts keep one-byte fields from
        // coming out as characters.
        const TStepRec& r = s.pattern.step(k);
        *os << ' ' << r.note << '/' << int(r.level) << '/' << int(r.hammer) << '/' << int(r.damp)
            << '"' << s.pitchlabel[static_cast<std::size_t>(k - 1)] << '"';
    }
}

// A constant seed makes each randomize repeatable.
inline std::uint64_t fixedclock() {
    return 7;
}

struct RiffModel {
    // Has to stand before m, which is built from it.
    FakeShell shell;
    MainModel m{shell};

    RiffModel() {
        defaultpattern(m.pattern);
        m.renderer.seedclock = fixedclock;
        m.host.hostversion = 2;
        // Well away from the riff's own 120, so that taking over the host's tempo shows as a
        // change.
        m.host.hosttempo = 500;
        m.settings.tempo = 120;
        m.pattern.step(1).setting = 120; // as the tempo field's validation leaves it
        m.settings.loopmode = true;
        // Step, note, hammer-on and damping; the steps not listed stay as defaultpattern left
        // them.
        const std::array<std::tuple<int, std::uint16_t, std::uint8_t, std::int8_t>, 5> riff = {
            {{1, 45, 0, 0}, {2, 47, 0, 4}, {3, 48, 1, 0}, {4, 53, 0, 2}, {6, 74, 0, 0}}};
        for (const auto& [k, note, hammer, damp] : riff) {
            TStepRec& s = m.pattern.step(k);
            s.note = note;
            s.level = levelon;
            s.hammer = hammer;
            s.damp = damp;
            m.view.label(k) = pitchlabeltext(s);
        }
        m.colourblocks();
        m.setactivestep(1);
        m.doadvleds();
        m.dostringleds();
        m.doendleds();
    }
};

} // namespace plectora
