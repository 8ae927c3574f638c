#pragma once
// The save dialogs of "Export MIDI..." and "Export audio...", and what every save dialog shares.
#include "encoding/outputformat.h"
#include <QFileDialog>
#include <QWidget>
#include <optional>
#include <string>

namespace plectora {

// A save dialog's set-up: its object name, any new name allowed, the filters, the suffix that
// a name typed without one gets, and the name it opens at.
void preparesave(QFileDialog& dialog, const char* name, const QStringList& filters,
                 const QString& suffix, const std::string& suggestion);

// Runs a file dialog: the first file chosen, or nothing when cancelled.
std::optional<std::string> chosenfile(QFileDialog& dialog);

// Opens at suggestion; a name typed without an extension gets .mid. Nothing when cancelled.
std::optional<std::string> askmidipath(QWidget* parent, const std::string& suggestion);

struct AudioTarget {
    std::string path;
    OutputFormat format; // the file type chosen in the dialog
};

// WAV, FLAC or AIFF; a name typed without an extension gets the chosen type's. Nothing when
// cancelled.
std::optional<AudioTarget> askaudiopath(QWidget* parent, const std::string& suggestion);

} // namespace plectora
