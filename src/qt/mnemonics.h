#pragma once
// Alt letters: every menu title and every item of a menu gets one of its own, so that Alt+F
// opens File and a letter then picks an item.
#include <QMenu>
#include <QString>

namespace plectora {

// Marks a letter of each item of menu with "&", none twice in the menu: the first letter of
// the caption where it is free, else the first free letter that starts a word, else any free
// letter. Captions that change (Undo, Redo) and items another menu shares are lettered anew
// each time the menu opens.
void givemnemonics(QMenu* menu);

// The caption without its Alt letter mark.
QString withoutmnemonic(QString caption);

} // namespace plectora
