#pragma once
// The main window's menu bar: three menus without shortcuts, then the Play menu.
#include <QAction>
#include <QMenuBar>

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
    QAction* playbar = nullptr;
    QAction* stop = nullptr;
    QAction* hearnotes = nullptr;
};

MainMenu buildmenu(QMenuBar* bar);

} // namespace plectora
