#include "qt/mainmenu.h"

#include <QMenu>

namespace plectora {

namespace {

QMenu* addmenu(QMenuBar* bar, const char* name, const char* caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

QAction* additem(QMenu* menu, const char* name, const char* caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

} // namespace

MainMenu buildmenu(QMenuBar* bar) {
    bar->setObjectName("MainMenu1");
    MainMenu m;
    QMenu* file = addmenu(bar, "File1", "File");
    m.clear = additem(file, "clear", "Clear pattern");
    m.exportmidi = additem(file, "ExportMIDI1", "Export MIDI...");
    m.renderandgo = additem(file, "Renderandgo1", "Render and go");
    m.cancel = additem(file, "Cancel1", "Cancel");
    QMenu* manipulate = addmenu(bar, "Transpose1", "Manipulate");
    m.transpose = additem(manipulate, "NothingYet1", "Transpose...");
    m.randomall = additem(manipulate, "Randomall", "Randomize all");
    m.mixupnotes = additem(manipulate, "mixupnotes", "Randomize order");
    m.synctempo = additem(manipulate, "SynchronizetempowithTu1", "Synchronize tempo with Tu");
    QMenu* about = addmenu(bar, "About1", "About");
    m.about = additem(about, "AboutPlectora1", "About Plectora...");
    return m;
}

} // namespace plectora
