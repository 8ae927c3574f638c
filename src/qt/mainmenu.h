#pragma once
// The main window's menu bar: three menus; only the items added for undo carry shortcuts.
#include <QAction>
#include <QKeySequence>
#include <QMenuBar>
#include <string_view>

namespace plectora {

struct MainMenu {
    QAction* clear = nullptr;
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
};

MainMenu buildmenu(QMenuBar* bar);

// Keys written as the core lists them, "Ctrl+Shift+Z".
QKeySequence keysequence(std::string_view keys);

} // namespace plectora
