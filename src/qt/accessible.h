#pragma once
// The windows as a screen reader meets them: a role and an action for each kind of control,
// and the names and descriptions of the main window's controls.
#include "qt/maincontrols.h"
#include "view/accessible.h"

class QWidget;

namespace plectora {

// Gives the program's own kinds of control their roles and actions; once, with the application.
void installaccessibility();

// The names that never change, given once the controls are built.
void nameclient(QWidget* client, MainControls& c);
// The names and descriptions that follow the pattern and the view.
void speak(MainControls& c, QWidget* playbutton, const MainSpoken& s);

// Sets a control's name and description, only where they differ.
void setspoken(QWidget* control, const Spoken& spoken);

} // namespace plectora
