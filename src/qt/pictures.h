#pragma once
// The main window's pictures, drawn in code at their fixed sizes.
#include <QPixmap>

namespace plectora {

struct Pictures {
    QPixmap smallreleased;  // 28 x 25, a green oval push-button
    QPixmap smallpressed;   // 28 x 24
    QPixmap renderreleased; // 113 x 24, "render & go"
    QPixmap renderpressed;  // 113 x 24
    QPixmap lamplit;        // 11 x 10, a red light
    QPixmap lampdark;       // 11 x 10
    QPixmap stepcursor;     // 20 x 8, a black triangle pointing down on light green
    QPixmap fretboard;      // 633 x 235, the neck with the nut at the left, high E at the top
    QPixmap stepstrip;      // 335 x 26, light green with thin dark lines between the steps
    QPixmap playreleased;   // 81 x 24, "play" on the render button's face
    QPixmap playpressed;    // 81 x 24
    QPixmap stopreleased;   // 81 x 24, "stop"
    QPixmap stoppressed;    // 81 x 24
};

Pictures drawpictures();
// What the window shows as it first appears; the pressed buttons and the stop button are left
// empty for drawpressed, which can wait until after the first paint.
Pictures drawfirstpictures();
void drawpressed(Pictures& pictures);

QPixmap drawfretboard();

} // namespace plectora
