#pragma once
// Names for the parts of Qt's own file dialogs and message boxes that a screen reader would
// otherwise meet unnamed: the panes, the lists, the pages between them, the dividers, the
// icon and the row of buttons.
#include <QWidget>

namespace plectora {

// Names every part of dialog that has no accessible name yet, after its role in the dialog.
void namedialogparts(QWidget& dialog);

} // namespace plectora
