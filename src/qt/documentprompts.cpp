#include "qt/documentprompts.h"

#include "qt/looks.h"
#include "view/shell.h"
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <array>

namespace plectora {

namespace {

std::optional<std::string> chosenfile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

struct AudioType {
    const char* filter;
    const char* suffix;
    OutputFormat format;
};

constexpr std::array<AudioType, 3> audiotypes{{
    {"WAV files (*.wav)", "wav", OutputFormat::wav},
    {"FLAC files (*.flac)", "flac", OutputFormat::flac},
    {"AIFF files (*.aiff)", "aiff", OutputFormat::aiff},
}};

} // namespace

Unsaved QtDocumentPrompts::askunsaved(const std::string& name, bool cansave) {
    const QString text =
        cansave ? QString("Save the changes to \"%1\"?").arg(QString::fromStdString(name))
                : QString("Close without the changes to the pattern?");
    QMessageBox box(QMessageBox::Warning, looks::qtext(applicationtitle), text,
                    QMessageBox::NoButton, owner_);
    box.setObjectName("unsavedquestion");
    box.setInformativeText(cansave ? "They are lost if you do not save them."
                                   : "Only \"Render and go\" stores them for Tu.");
    QPushButton* save = cansave ? box.addButton("&Save", QMessageBox::AcceptRole) : nullptr;
    QPushButton* discard = box.addButton("&Discard", QMessageBox::DestructiveRole);
    QPushButton* goback = box.addButton("&Go Back", QMessageBox::RejectRole);
    box.setDefaultButton(cansave ? save : goback);
    box.setEscapeButton(goback);
    box.exec();
    if (save != nullptr && box.clickedButton() == save) return Unsaved::save;
    return box.clickedButton() == discard ? Unsaved::discard : Unsaved::goback;
}

std::optional<std::string> QtDocumentPrompts::asksavepath(const std::string& suggestion) {
    QFileDialog dialog(owner_, "Save Pattern");
    dialog.setObjectName("savepatterndialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({"Pattern files (*.pat)", "All files (*)"});
    dialog.setDefaultSuffix("pat");
    dialog.selectFile(QString::fromStdString(suggestion));
    return chosenfile(dialog);
}

std::optional<std::string> QtDocumentPrompts::askopenpath(const std::string& folder) {
    QFileDialog dialog(owner_, "Open Pattern", QString::fromStdString(folder));
    dialog.setObjectName("openpatterndialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({"Pattern files (*.pat)", "All files (*)"});
    return chosenfile(dialog);
}

std::optional<AudioTarget> askaudiopath(QWidget* parent, const std::string& suggestion) {
    QFileDialog dialog(parent, "Export Audio");
    dialog.setObjectName("exportaudiodialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const AudioType& type : audiotypes)
        filters << type.filter;
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(audiotypes[0].suffix);
    // A name typed without an extension gets the chosen type's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters](const QString& filter) {
                         const auto i = static_cast<std::size_t>(filters.indexOf(filter));
                         if (i < audiotypes.size()) dialog.setDefaultSuffix(audiotypes[i].suffix);
                     });
    dialog.selectFile(QString::fromStdString(suggestion));
    const std::optional<std::string> path = chosenfile(dialog);
    if (!path) return std::nullopt;
    const auto chosen = static_cast<std::size_t>(filters.indexOf(dialog.selectedNameFilter()));
    return AudioTarget{*path, audiotypes[chosen < audiotypes.size() ? chosen : 0].format};
}

} // namespace plectora
