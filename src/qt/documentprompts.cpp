/*
 * Asks what to do with unsaved changes, and for a pattern path to save to or open, in modal
 * dialogs over owner_. Each call builds its dialog on the stack, runs it and returns the answer as
 * a value; a cancelled file dialog gives an empty optional. Both file dialogs use the same filters
 * and end in chosenfile.
 */
#include "qt/documentprompts.h"

#include "qt/dialognames.h"
#include "qt/exportdialog.h"
#include "qt/looks.h"
#include "view/shell.h"
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace plectora {

namespace {

// Named as the pattern type the program installs names it (desktop/org.example.plectora.mime.xml).
const QStringList patternfilters = {"Plectora patterns (*.pat)", "All files (*)"};

} // namespace

Unsaved QtDocumentPrompts::askunsaved(const std::string& name, bool cansave) {
    const QString file = QString::fromStdString(name);
    const QString text = cansave ? QString("Save the changes to \"%1\"?").arg(file)
                                 : QString("Discard the changes to \"%1\"?").arg(file);
    QMessageBox box(QMessageBox::Warning, looks::qtext(applicationtitle), text,
                    QMessageBox::NoButton, owner_);
    box.setObjectName("unsavedquestion");
    box.setInformativeText(cansave ? "They are lost if you do not save them."
                                   : "\"Render and go\" stores them; without it they are lost.");
    QPushButton* save = cansave ? box.addButton("&Save", QMessageBox::AcceptRole) : nullptr;
    QPushButton* discard = box.addButton("&Discard", QMessageBox::DestructiveRole);
    QPushButton* goback = box.addButton("&Go Back", QMessageBox::RejectRole);
    // Without a Save button, Enter falls on Go Back, so a stray key press does not drop the
    // changes.
    box.setDefaultButton(cansave ? save : goback);
    box.setEscapeButton(goback);
    // The buttons have to be added by now, since only children that exist already are named.
    namedialogparts(box);
    box.exec();
    // Without the null test, a box that ended with no button clicked would match the absent save
    // button. Whatever is neither Save nor Discard counts as going back.
    if (save != nullptr && box.clickedButton() == save) return Unsaved::save;
    return box.clickedButton() == discard ? Unsaved::discard : Unsaved::goback;
}

std::optional<std::string> QtDocumentPrompts::asksavepath(const std::string& suggestion) {
    QFileDialog dialog(owner_, "Save Pattern");
    preparesave(dialog, "savepatterndialog", patternfilters, "pat", suggestion);
    return chosenfile(dialog);
}

std::optional<std::string> QtDocumentPrompts::askopenpath(const std::string& folder) {
    QFileDialog dialog(owner_, "Open Pattern", QString::fromStdString(folder));
    dialog.setObjectName("openpatterndialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Limits the choice to one existing file, so the first entry that chosenfile returns is the
    // whole answer.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(patternfilters);
    return chosenfile(dialog);
}

} // namespace plectora
