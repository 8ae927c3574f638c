// Switching steps on and off from their blocks, and the hammer-on button.
#include "editor/editing.h"
#include "view/stepbar.h"

namespace plectora {
namespace {

// The sums are used as window coordinates, which puts the pop-up just under the block.
void showdampenpopup(MainModel& m, int step) {
    PopupState& popup = m.view.dampenpopup;
    popup.left = stepblockleft[static_cast<std::size_t>(step - 1)] + 120;
    popup.top = stepblocktop + 30;
    popup.visible = true;
    popup.enabled = true;
}

} // namespace

void stepstate(MainModel& m, int step, MouseButton button) {
    m.setactivestep(static_cast<std::int16_t>(step));
    TStepRec& rec = m.pattern.step(step);
    m.view.localdampbar = rec.damp;
    if (button == MouseButton::right) {
        showdampenpopup(m, step);
        return;
    }
    // The block's fill, not the level, decides: the two agree once every handler has finished.
    BlockFill& fill = m.view.block(step);
    if (fill == BlockFill::lightgreen) {
        fill = rec.hammer != 0 ? BlockFill::grey : BlockFill::black;
        rec.level = levelon;
    } else {
        fill = BlockFill::lightgreen;
        rec.level = 0;
    }
    m.updatefretboard();
}

void changehammer(MainModel& m) {
    m.current().hammer ^= 1;
    pluckfirststep(m.pattern);
    m.updatehammer();
    m.colourblocks();
}

} // namespace plectora
