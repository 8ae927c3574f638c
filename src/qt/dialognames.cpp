/*
 * Gives the child widgets of a Qt dialog their accessible names in two passes. The first looks a
 * child up by object name and then by class name in two constant tables; the second reaches the
 * lists of combo boxes through view(). A name that is already set is kept, and a child found in
 * neither table stays unnamed.
 */
#include "qt/dialognames.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>

namespace plectora {

namespace {

// The parts by the object names Qt's dialogs give them, then by their kind.
const QHash<QString, QString> partnames = {
    {"splitter", "Places and files"},
    {"frame", "Files"},
    {"stackedWidget", "File views"},
    {"page", "List view"},
    {"page_2", "Detail view"},
    {"listView", "Files"},
    {"treeView", "Files"},
    {"qt_scrollarea_viewport", "Files"},
    {"qt_msgboxex_icon_label", "Icon"},
    {"qt_msgbox_buttonbox", "Answers"},
};
// The lookup uses className(), the exact class, so a subclass is not caught through its base: a
// QListView does not become "Group" by being a QFrame.
const QHash<QString, QString> kindnames = {
    {"QSplitterHandle", "Divider"},
    {"QSizeGrip", "Size grip"},
    {"QDialogButtonBox", "Buttons"},
    {"QLabel", "Icon"},
    {"QWidget", "Group"},
    {"QFrame", "Group"},
};

} // namespace

void namedialogparts(QWidget& dialog) {
    for (QWidget* part : dialog.findChildren<QWidget*>()) {
        if (!part->accessibleName().isEmpty()) continue;
        // The object name wins over the kind: a QFrame called "frame" becomes "Files", one without
        // an object name "Group".
        if (const auto name = partnames.find(part->objectName()); name != partnames.end())
            part->setAccessibleName(*name);
        else if (const auto kind = kindnames.find(part->metaObject()->className());
                 kind != kindnames.end())
            part->setAccessibleName(*kind);
    }
    // A choice's drop-down list is named after the choice.
    for (QComboBox* choice : dialog.findChildren<QComboBox*>())
        if (choice->view() != nullptr && choice->view()->accessibleName().isEmpty())
            choice->view()->setAccessibleName(choice->accessibleName().isEmpty()
                                                  ? choice->objectName()
                                                  : choice->accessibleName());
}

} // namespace plectora
