#pragma once
// The factory patterns the editing mode opens: their folder, and a File menu of them.
#include <QMenu>
#include <QString>
#include <functional>
#include <string>

namespace plectora {

// Where the factory pattern files are: installed beside the program's prefix, or, for a
// program run from the build folder, in the build folder.
QString factoryfolder();

// A menu of the factory riffs by their labels; an item opens its file with open. A riff whose
// file is missing is shown disabled.
QMenu* factorymenu(QWidget* parent, const QString& folder,
                   std::function<void(const std::string&)> open);

} // namespace plectora
