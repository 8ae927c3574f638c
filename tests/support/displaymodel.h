/*
 * Lets a test put notes on steps and read which frets and cursors the view shows. play writes only
 * the pattern, so the view must be updated before it is read.
 */
#pragma once
// A main window model holding the default pattern, as before start-up loads one.
#include "fakeshell.h"
#include "pattern/patternfile.h"
#include "view/mainmodel.h"
#include <algorithm>

namespace plectora {

struct DisplayModel {
    // Declared before m, which is constructed with it.
    FakeShell shell;
    MainModel m{shell};

    DisplayModel() { defaultpattern(m.pattern); }

    void play(int step, std::uint16_t code, std::uint8_t hammer = 0) {
        TStepRec& s = m.pattern.step(step);
        s.level = levelon;
        s.note = code;
        s.hammer = hammer;
    }
    int filledcount() const {
        return static_cast<int>(
            std::count(m.view.fretfilled.begin(), m.view.fretfilled.end(), true));
    }
    // Code 39 is index 0, so 48 is index 9. A code below 39 wraps to a huge index, and at()
    // throws.
    bool filled(std::uint16_t code) const { return m.view.fretfilled.at(code - 39u); }
    int cursorcount() const {
        return static_cast<int>(
            std::count(m.view.cursorshown.begin(), m.view.cursorshown.end(), true));
    }
};

} // namespace plectora
