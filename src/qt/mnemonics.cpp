/*
 * Hands out Alt letters down a menu in item order, dropping old marks first so that a repeated
 * pass starts afresh.
 */
#include "qt/mnemonics.h"

#include <QAction>
#include <QSet>

namespace plectora {

namespace {

// Where in caption the Alt letter goes, or -1 when every letter is taken.
qsizetype freeletter(const QString& caption, const QSet<QChar>& taken) {
    const auto isfree = [&](qsizetype i) {
        return caption[i].isLetterOrNumber() && !taken.contains(caption[i].toLower());
    };
    // Word starts come first: after "Randomize all" has taken r, "Randomize order" gets o.
    for (qsizetype i = 0; i < caption.size(); ++i)
        if ((i == 0 || caption[i - 1] == ' ') && isfree(i)) return i;
    // Then any letter inside a word: with r taken, "Redo" gets e.
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (isfree(i)) return i;
    return -1;
}

} // namespace

QString withoutmnemonic(QString caption) {
    // A doubled ampersand is a literal one, so it is parked as \x01 while the single marks go.
    return caption.replace("&&", "\x01").remove('&').replace("\x01", "&");
}

void givemnemonics(QMenu* menu) {
    QSet<QChar> taken;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) continue;
        QString caption = withoutmnemonic(item->text());
        const qsizetype at = freeletter(caption, taken);
        if (at >= 0) {
            taken.insert(caption[at].toLower());
            caption.insert(at, '&');
        }
        if (item->text() != caption) item->setText(caption);
    }
}

} // namespace plectora
