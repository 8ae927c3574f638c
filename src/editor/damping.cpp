// The damping of one step through the pop-up, and of all steps through the global bar.
#include "editor/editing.h"

namespace plectora {

void localdamp(MainModel& m, int position) {
    m.current().damp = static_cast<std::int8_t>(position);
    m.view.localdampbar = position;
}

void hidepopup(MainModel& m) {
    m.view.dampenpopup.visible = false;
    m.view.dampenpopup.enabled = false;
}

void globaldamp(MainModel& m, int position) {
    for (int k = 1; k <= stepcount; ++k)
        m.pattern.step(k).damp = static_cast<std::int8_t>(position);
    m.view.globaldampbar = position;
}

} // namespace plectora
