#pragma once
// The main window's menu bar: three menus, then the Play, Edit and Help menus; only the items
// added for undo, playing, the key edits and the user guide carry shortcuts. Every title and
// item has an Alt letter.
#include "commands/keyedits.h"
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <array>
#include <string_view>

namespace plectora {

struct MainMenu {
    QMenu* file = nullptr;
    QAction* clear = nullptr;
    QAction* exportmidi = nullptr;
    QAction* renderandgo = nullptr;
    QAction* cancel = nullptr;
    QAction* transpose = nullptr;
    QAction* randomall = nullptr;
    QAction* mixupnotes = nullptr;
    QAction* synctempo = nullptr;
    QAction* about = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* keyboard = nullptr;
    QAction* playbar = nullptr;
    QAction* stop = nullptr;
    QAction* hearnotes = nullptr;
    std::array<QAction*, keyedits.size()> keyitems{}; // the key edits, in their order
    QAction* autoadvance = nullptr;
    QAction* material = nullptr;
    QAction* outputtype = nullptr;
    QMenu* help = nullptr;
    QAction* userguide = nullptr; // F1; "About Plectora..." is in the Help menu too
};

MainMenu buildmenu(QMenuBar* bar);

// Keys written as the core lists them, "Ctrl+Shift+Z".
QKeySequence keysequence(std::string_view keys);

} // namespace plectora
