#include "qt/mainmenu.h"

#include "commands/keyedits.h"
#include "qt/mnemonics.h"
#include <QMenu>

namespace plectora {

namespace {

// Every title starts with a letter of its own: Alt and that letter open the menu.
QMenu* addmenu(QMenuBar* bar, const char* name, const char* caption) {
    QMenu* menu = bar->addMenu(QString("&") + caption);
    menu->setObjectName(name);
    menu->setAccessibleName(caption);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { givemnemonics(menu); });
    return menu;
}

QAction* additem(QMenu* menu, const char* name, const char* caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

} // namespace

QKeySequence keysequence(std::string_view keys) {
    return QKeySequence(QString::fromUtf8(keys.data(), static_cast<qsizetype>(keys.size())));
}

MainMenu buildmenu(QMenuBar* bar) {
    bar->setObjectName("MainMenu1");
    bar->setAccessibleName("Menu bar");
    MainMenu m;
    QMenu* file = addmenu(bar, "File1", "File");
    m.file = file;
    m.clear = additem(file, "clear", "Clear pattern");
    m.renderandgo = additem(file, "Renderandgo1", "Render and go");
    m.cancel = additem(file, "Cancel1", "Cancel");
    QMenu* manipulate = addmenu(bar, "Transpose1", "Manipulate");
    m.transpose = additem(manipulate, "NothingYet1", "Transpose...");
    m.randomall = additem(manipulate, "Randomall", "Randomize all");
    m.mixupnotes = additem(manipulate, "mixupnotes", "Randomize order");
    m.synctempo = additem(manipulate, "SynchronizetempowithTu1", "Synchronize tempo with Tu");
    QMenu* about = addmenu(bar, "About1", "About");
    m.about = additem(about, "AboutPlectora1", "About Plectora...");

    // Added after the menus' own items.
    file->addSeparator();
    m.exportmidi = additem(file, "ExportMIDI1", "Export MIDI...");
    // Their captions name the step they undo or redo once there is one.
    manipulate->addSeparator();
    m.undo = additem(manipulate, "Undo1", "Undo");
    m.undo->setShortcut(keysequence(undokeys));
    m.redo = additem(manipulate, "Redo1", "Redo");
    m.redo->setShortcuts({keysequence(redokeys[0]), keysequence(redokeys[1])});
    m.keyboard = additem(about, "Keyboard1", "Keyboard...");
    QMenu* play = addmenu(bar, "Play1", "Play");
    m.playbar = additem(play, "Playbar1", "Play bar");
    m.stop = additem(play, "Stop1", "Stop");
    play->addSeparator();
    m.hearnotes = additem(play, "Hearnotes1", "Hear notes as they are entered");
    m.hearnotes->setCheckable(true);
    // Every edit the keyboard makes, and the three switches of the picture buttons, so that
    // the keyboard reaches them all through the menu bar.
    QMenu* edit = addmenu(bar, "Edit1", "Edit");
    // Where a desktop program has them too, beside their places in Manipulate.
    edit->addAction(m.undo);
    edit->addAction(m.redo);
    edit->addSeparator();
    for (std::size_t i = 0; i < keyedits.size(); ++i) {
        QString caption = QString::fromUtf8(keyedits[i].does.data(),
                                            static_cast<qsizetype>(keyedits[i].does.size()));
        caption[0] = caption[0].toUpper();
        m.keyitems[i] = edit->addAction(caption);
        m.keyitems[i]->setShortcut(keysequence(keyedits[i].keys));
    }
    edit->addSeparator();
    m.autoadvance = additem(edit, "Autoadvance1", "Auto advance");
    m.material = additem(edit, "Stringmaterial1", "String material");
    m.outputtype = additem(edit, "Outputtype1", "Output type");
    QMenu* help = addmenu(bar, "Help1", "Help");
    m.help = help;
    m.userguide = additem(help, "Userguide1", "User guide");
    m.userguide->setShortcut(Qt::Key_F1);
    help->addAction(m.about);
    for (QMenu* menu : {file, manipulate, about, play, edit, help})
        givemnemonics(menu);
    // Shown in the menu only: the window takes Space and Escape wherever its focus is.
    m.playbar->setShortcut(Qt::Key_Space);
    m.stop->setShortcut(Qt::Key_Escape);
    m.playbar->setShortcutContext(Qt::WidgetShortcut);
    m.stop->setShortcutContext(Qt::WidgetShortcut);
    return m;
}

} // namespace plectora
