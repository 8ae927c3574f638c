/*
 * Sets up and runs the file dialogs and turns their outcome into optional values. The MIDI and
 * audio dialogs both go through preparesave and then chosenfile, which are open to other callers
 * too. For audio, one table ties filter, suffix and format together, so the filter picked in the
 * dialog decides the last two.
 */
#include "qt/exportdialog.h"

#include "qt/dialognames.h"
#include <array>

namespace plectora {

namespace {

struct AudioType {
    const char* filter;
    const char* suffix;
    OutputFormat format;
};

// The order matters: askaudiopath lists the filters in this order and turns a filter's position
// back into its entry. The first entry gives the starting suffix and is the fallback.
constexpr std::array<AudioType, 3> audiotypes{{
    {"WAV files (*.wav)", "wav", OutputFormat::wav},
    {"FLAC files (*.flac)", "flac", OutputFormat::flac},
    {"AIFF files (*.aiff)", "aiff", OutputFormat::aiff},
}};

} // namespace

void preparesave(QFileDialog& dialog, const char* name, const QStringList& filters,
                 const QString& suffix, const std::string& suggestion) {
    dialog.setObjectName(name);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(QString::fromStdString(suggestion));
}

std::optional<std::string> chosenfile(QFileDialog& dialog) {
    // Naming waits until the caller has finished its set-up and comes just before the dialog is
    // shown.
    namedialogparts(dialog);
    // An accepted dialog with no file counts as cancelled, so front() below has an element to
    // return.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> askmidipath(QWidget* parent, const std::string& suggestion) {
    QFileDialog dialog(parent, "Export MIDI");
    preparesave(dialog, "exportmididialog", {"MIDI files (*.mid *.midi)", "All files (*)"}, "mid",
                suggestion);
    return chosenfile(dialog);
}

std::optional<AudioTarget> askaudiopath(QWidget* parent, const std::string& suggestion) {
    QFileDialog dialog(parent, "Export Audio");
    QStringList filters;
    for (const AudioType& type : audiotypes)
        filters << type.filter;
    preparesave(dialog, "exportaudiodialog", filters, audiotypes[0].suffix, suggestion);
    // A name typed without an extension gets the chosen type's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters](const QString& filter) {
                         // The FLAC filter gives 1 and so "flac". An unknown filter gives -1,
                         // which becomes the largest size_t and fails the range test, leaving the
                         // suffix alone.
                         const auto i = static_cast<std::size_t>(filters.indexOf(filter));
                         if (i < audiotypes.size()) dialog.setDefaultSuffix(audiotypes[i].suffix);
                     });
    const std::optional<std::string> path = chosenfile(dialog);
    if (!path) return std::nullopt;
    // The format follows the filter, not the typed name: "song.flac" under the WAV filter returns
    // that path with OutputFormat::wav.
    const auto chosen = static_cast<std::size_t>(filters.indexOf(dialog.selectedNameFilter()));
    return AudioTarget{*path, audiotypes[chosen < audiotypes.size() ? chosen : 0].format};
}

} // namespace plectora
