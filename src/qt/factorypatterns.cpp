/*
 * Finds the folder of the factory pattern files and builds a menu with one item per riff.
 * factoryfolder takes the first candidate that exists; factorymenu joins the folder it is given
 * with a riff's id and hands that path to open when the item is chosen.
 */
#include "qt/factorypatterns.h"

#include "pattern/factoryriffs.h"
#include "qt/mnemonics.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace plectora {

QString factoryfolder() {
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(PLECTORA_FACTORY_FROM_PROGRAM);
    for (const QString& folder : {installed, QStringLiteral(PLECTORA_FACTORY_BUILD)})
        if (QFileInfo(folder).isDir()) return QDir::cleanPath(folder);
    // The last resort is returned unchecked; if that folder is missing too, the menu shows its
    // riffs disabled.
    return QStringLiteral(PLECTORA_FACTORY);
}

QMenu* factorymenu(QWidget* parent, const QString& folder,
                   std::function<void(const std::string&)> open) {
    auto* menu = new QMenu("Open Factory Pattern", parent);
    menu->setObjectName("OpenFactoryPattern1");
    menu->setAccessibleName("Open Factory Pattern");
    for (const FactoryRiff& riff : factoryriffs()) {
        const QString file =
            QDir(folder).filePath(QString::fromStdString(std::string(riff.id)) + ".pat");
        QAction* item = menu->addAction(QString::fromStdString(std::string(riff.label)));
        // Tested once, while the menu is built, so a file that appears later does not enable its
        // item.
        item->setEnabled(QFileInfo(file).isFile());
        QObject::connect(item, &QAction::triggered, menu,
                         [open, path = file.toStdString()] { open(path); });
    }
    givemnemonics(menu);
    return menu;
}

} // namespace plectora
