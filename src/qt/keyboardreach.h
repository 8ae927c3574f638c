#pragma once
// The keyboard reaches every control of the main window: Tab and Shift+Tab walk them in
// reading order (the fields, the steps one by one with their numbers and blocks, the fret
// positions row by row, the switches, play, Render and go), Return presses the control in
// focus with the left button and Shift+Return (or the menu key) with the right one, and a
// ring drawn over the window shows where the focus is. A click never takes the focus, so the
// fields keep it while the mouse edits.
#include "qt/maincontrols.h"
#include <QWidget>
#include <vector>

namespace plectora {

// The controls in the order Tab walks them, the fields first.
std::vector<QWidget*> readingorder(const MainControls& c, PictureBox* playbutton);

// Makes the pictures and shapes among them reachable, chains them for Tab, and adds the ring
// to client.
void reachbykeyboard(QWidget* client, const std::vector<QWidget*>& order);

// Draws a two-colour frame around the control in focus, over everything else; it takes no
// mouse events and no focus.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* client);
    // Around target, or hidden for none.
    void follow(QWidget* target);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace plectora
