#pragma once
// The editing mode around the main window, "plectora --edit [PATTERN_FILE]": the program flow
// of the mode, the File menu's items for the pattern file with their keys, and the title that
// names the file and marks changes that are not saved. The window and the document are all it
// needs, so that another mode can put the same window around another document.
#include "app/document.h"
#include "qt/mainwindow.h"
#include "qt/recentfiles.h"
#include "view/flow.h"
#include <QAction>
#include <functional>
#include <string>

namespace plectora {

struct DocumentMenu {
    QAction* newpattern = nullptr;
    QAction* open = nullptr;
    QMenu* recent = nullptr;
    QMenu* factory = nullptr;
    QAction* save = nullptr;
    QAction* saveas = nullptr;
    QAction* exportaudio = nullptr;
    QAction* quit = nullptr;
};

// Start-up opens path. "Render and go" stores the pattern as Save does and ends once it is
// stored; "Cancel", a close from outside and "Quit" end, asking first to save, discard or go
// back when that would drop changes. stop ends any playing before
// the program ends.
FlowHandlers editflow(MainModel& m, PatternDocument& document, const std::string& path,
                      std::function<void()> stop);

// The host mode's flow keeps the host's rules, but for a close from outside after an edit,
// which asks to discard the changes or go back. stop ends any playing.
FlowHandlers hostflow(MainModel& m, PatternDocument& document, std::vector<std::string> args,
                      std::function<void()> stop);

// Adds the document's items to the window's File menu (New, Open..., Open Recent, Open
// Factory Pattern, Save, Save As..., Export audio... beside Export MIDI..., Quit), has the
// title follow the document and opens a pattern file dropped on the window. Files opened and
// saved go to the front of recent; a factory pattern opens without its file.
DocumentMenu attachdocument(TMain& window, MainModel& m, PatternDocument& document,
                            RecentFiles& recent);

} // namespace plectora
