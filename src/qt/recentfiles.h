#pragma once
// The pattern files the editing mode opened or saved last, newest first, kept between runs in
// the user's configuration ($XDG_CONFIG_HOME/plectora/plectora.conf).
#include <QSettings>
#include <QString>
#include <QStringList>

namespace plectora {

class RecentFiles {
public:
    static constexpr qsizetype most = 8;

    // The list kept in file; by default the user's.
    explicit RecentFiles(const QString& file = userfile());
    static QString userfile();

    QStringList files() const;
    // To the front of the list, once; the oldest beyond the most drop out.
    void add(const QString& path);
    void remove(const QString& path);

private:
    void keep(const QStringList& files);
    QSettings settings_;
};

} // namespace plectora
