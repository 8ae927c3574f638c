#pragma once
// The main window's menu bar: three menus, no shortcuts.
#include <QAction>
#include <QMenuBar>

namespace plectora {

struct MainMenu {
    QAction* clear = nullptr;
    QAction* exportmidi = nullptr;
    QAction* renderandgo = nullptr;
    QAction* cancel = nullptr;
    QAction* transpose = nullptr;
    QAction* randomall = nullptr;
    QAction* mixupnotes = nullptr;
    QAction* synctempo = nullptr;
    QAction* about = nullptr;
};

MainMenu buildmenu(QMenuBar* bar);

} // namespace plectora
