#pragma once
// A main window model as start-up leaves it: blocks coloured, the cursor on step 1.
#include "editor/editing.h"
#include "support/displaymodel.h"
#include <initializer_list>

namespace plectora {

struct StartedModel : DisplayModel {
    StartedModel() {
        m.colourblocks();
        m.setactivestep(1);
    }

    // Turns steps on as a loaded pattern would, with blocks that agree.
    void switchon(std::initializer_list<int> steps) {
        for (int k : steps)
            m.pattern.step(k).level = levelon;
        m.colourblocks();
    }
};

// A press and release on one fret position.
inline void enter(MainModel& m, std::uint16_t code, MouseButton button) {
    dofret(m, code, button);
    nextstep(m, code, button);
}

} // namespace plectora
