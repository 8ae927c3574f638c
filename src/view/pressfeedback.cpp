/*
 * Records presses and releases of the picture buttons in the view state, where a toolkit can read
 * them; nothing here runs a button's action.
 */
#include <string>

#include "view/components.h"
#include "view/mainmodel.h"

namespace plectora {

void MainModel::buttondown(PictureButtonId button) {
    view.button(button) = ButtonPicture::pressed;
}

void MainModel::buttonup(PictureButtonId button) {
    view.button(button) = ButtonPicture::released;
}

void MainModel::renderdown() {
    view.renderbutton = ButtonPicture::pressed;
}

void MainModel::renderup() {
    view.renderbutton = ButtonPicture::released;
}

void MainModel::playdown() {
    view.playbutton = ButtonPicture::pressed;
}

void MainModel::playup() {
    view.playbutton = ButtonPicture::released;
}

// Replaces the step's note name with its label's component number: step 2 shows 125 + 2 = 127.
// Step 1 and numbers outside the bar change nothing.
void MainModel::findcomponentno(int step) {
    if (step < 2 || step > stepcount) return;
    view.label(step) = std::to_string(pitchbase + step);
}

} // namespace plectora
