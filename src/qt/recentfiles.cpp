/*
 * Keeps a list of paths, newest first, in an INI file; each change reads the list, edits it and
 * writes it back whole.
 */
#include "qt/recentfiles.h"

#include <QStandardPaths>

namespace plectora {

namespace {

const QString key = "recent/files";

} // namespace

RecentFiles::RecentFiles(const QString& file) : settings_(file, QSettings::IniFormat) {}

QString RecentFiles::userfile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/plectora/plectora.conf";
}

QStringList RecentFiles::files() const {
    return settings_.value(key).toStringList();
}

void RecentFiles::add(const QString& path) {
    QStringList list = files();
    // Taken out first, a known path moves to the front instead of appearing twice; a ninth path
    // pushes out the last.
    list.removeAll(path);
    list.prepend(path);
    keep(list.mid(0, most));
}

void RecentFiles::remove(const QString& path) {
    QStringList list = files();
    if (list.removeAll(path) > 0) keep(list);
}

// Written at once: another window, or the next run, reads the file.
void RecentFiles::keep(const QStringList& list) {
    settings_.setValue(key, list);
    settings_.sync();
}

} // namespace plectora
