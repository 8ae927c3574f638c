#include "qt/exportdialog.h"

#include <QFileDialog>

namespace plectora {

std::optional<std::string> askmidipath(QWidget* parent, const std::string& suggestion) {
    QFileDialog dialog(parent, "Export MIDI");
    dialog.setObjectName("exportmididialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({"MIDI files (*.mid *.midi)", "All files (*)"});
    dialog.setDefaultSuffix("mid");
    dialog.selectFile(QString::fromStdString(suggestion));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace plectora
