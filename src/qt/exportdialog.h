#pragma once
// The save dialog of "Export MIDI...".
#include <QWidget>
#include <optional>
#include <string>

namespace plectora {

// Opens at suggestion; a name typed without an extension gets .mid. Nothing when cancelled.
std::optional<std::string> askmidipath(QWidget* parent, const std::string& suggestion);

} // namespace plectora
