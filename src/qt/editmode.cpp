/*
 * Connects a pattern document to the main window: two builders of FlowHandlers decide what
 * start-up, rendering, cancelling and closing do, and attachdocument fills the File menu. Handlers
 * given to bind run inside window.run, and a document call that returns true for a new or opened
 * pattern is followed by forgethistory. The ondrawn hook brings the title, the modified mark and
 * the recent files in line with the document. The lambdas hold references, so the window, model,
 * document and recent list must outlive them.
 */
#include "qt/editmode.h"

#include "app/exportaudio.h"
#include "app/exporttarget.h"
#include "app/programflow.h"
#include "qt/exportdialog.h"
#include "qt/factorypatterns.h"
#include "qt/mainmenu.h"
#include "qt/mnemonics.h"
#include <QFileInfo>

namespace plectora {

namespace {

// Inserts the item above before; a null before appends it at the end of the menu, as for Quit.
QAction* additem(TMain& window, QAction* before, const char* name, const char* caption,
                 const char* keys = nullptr) {
    auto* item = new QAction(caption, &window);
    item->setObjectName(name);
    if (keys != nullptr) item->setShortcut(QKeySequence(keys));
    window.menu().file->insertAction(before, item);
    return item;
}

// The window is also the connection's context, so the connection ends with the window that the
// lambda refers to.
void bind(TMain& window, QAction* item, std::function<void()> handler) {
    QObject::connect(item, &QAction::triggered, &window,
                     [&window, handler = std::move(handler)] { window.run(handler); });
}

// Ends the program as "Cancel" does once the document may be left: true when it ends.
std::function<bool()> endafterasking(MainModel& m, PatternDocument& document, bool cansave,
                                     std::function<void()> stop) {
    return [&m, &document, cansave, stop = std::move(stop)] {
        // A refusal returns before stop, so any playing goes on, and the false tells the caller
        // that the program is not ending.
        if (!document.mayleave(cansave)) return false;
        stop();
        closeprog(m);
        return true;
    };
}

// The menu lists the recent files each time it opens; an item opens its file.
void listrecent(TMain& window, QMenu& menu, RecentFiles& recent,
                std::function<void(const std::string&)> openfile) {
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&window, &menu, &recent, openfile] {
        // clear also deletes the actions the menu owns, and their connections with them, so items
        // do not pile up from one opening to the next.
        menu.clear();
        for (const QString& path : recent.files()) {
            const QFileInfo file(path);
            QAction* item = menu.addAction(file.fileName() + " (" + file.absolutePath() + ")");
            // path is copied into the handler, because the loop variable is gone by the time the
            // item is clicked.
            bind(window, item, [openfile, path] { openfile(path.toStdString()); });
        }
        if (menu.isEmpty()) menu.addAction("No recent files")->setEnabled(false);
        givemnemonics(&menu);
    });
}

// A file the window holds as it is on disk (opened, saved) goes to the front of the list,
// once each time it becomes so.
void keepifstored(const PatternDocument& document, bool changed, RecentFiles& recent,
                  std::string& kept) {
    // kept is the last path added. With kept at "a.pat", editing and saving that file again stops
    // here; opening "b.pat" adds it, and going back to "a.pat" then adds that once more.
    if (changed || document.path().empty() || document.path() == kept) return;
    const QString path = QString::fromStdString(document.path());
    // A path with no file behind it leaves kept as it was, so a later call tries again once the
    // file exists.
    if (!QFileInfo(path).isFile()) return;
    kept = document.path();
    recent.add(QFileInfo(path).absoluteFilePath());
}

} // namespace

FlowHandlers editflow(MainModel& m, PatternDocument& document, const std::string& path,
                      std::function<void()> stop) {
    FlowHandlers flow;
    flow.initall = [&m, &document, path] { initedit(m, document, path); };
    flow.rendergo = [&m, &document, stop] {
        // When save returns false, nothing is stopped and no quit is requested, so the program
        // keeps running.
        if (!document.save()) return;
        stop();
        m.shell.requestquit();
    };
    // This handler drops the answer that closewindow passes on; both ask the same question.
    flow.closeprog = [end = endafterasking(m, document, true, stop)] { end(); };
    flow.closewindow = endafterasking(m, document, true, stop);
    return flow;
}

FlowHandlers hostflow(MainModel& m, PatternDocument& document, std::vector<std::string> args,
                      std::function<void()> stop) {
    FlowHandlers flow;
    // What start-up shows, even when a failed load cut it short, is what an edit changes.
    flow.initall = [&m, &document, args = std::move(args)] {
        try {
            initall(m, args);
        } catch (...) {
            document.markstored();
            // Passed on, so the caller still learns that start-up failed.
            throw;
        }
        document.markstored();
    };
    flow.rendergo = [&m, stop] {
        stop();
        rendergo(m);
    };
    // There is no mayleave here, unlike in closewindow below: cancelling drops edits without a
    // question.
    flow.closeprog = [&m, stop] {
        stop();
        closeprog(m);
    };
    flow.closewindow = endafterasking(m, document, false, stop);
    return flow;
}

DocumentMenu attachdocument(TMain& window, MainModel& m, PatternDocument& document,
                            RecentFiles& recent) {
    // The fixed anchor: each insertion lands directly above it, so the items stand in the order of
    // the calls below, from New down to Export audio, with Export MIDI after them.
    QAction* exportmidi = window.menu().exportmidi;
    DocumentMenu d;
    d.newpattern = additem(window, exportmidi, "New1", "New", "Ctrl+N");
    d.open = additem(window, exportmidi, "Open1", "Open...", "Ctrl+O");
    d.recent = new QMenu("Open Recent", &window);
    d.recent->setObjectName("OpenRecent1");
    d.recent->setAccessibleName("Open Recent");
    window.menu().file->insertMenu(exportmidi, d.recent);
    d.factory =
        factorymenu(&window, factoryfolder(), [&window, &document](const std::string& path) {
            // factorymenu connects its actions itself, without bind, so the callback has to enter
            // window.run on its own.
            window.run([&window, &document, path] {
                if (document.openasnew(path)) window.forgethistory();
            });
        });
    window.menu().file->insertMenu(exportmidi, d.factory);
    d.save = additem(window, exportmidi, "Save1", "Save", "Ctrl+S");
    d.saveas = additem(window, exportmidi, "SaveAs1", "Save As...", "Ctrl+Shift+S");
    window.menu().file->insertSeparator(exportmidi);
    d.exportaudio = additem(window, exportmidi, "ExportAudio1", "Export audio...");
    window.menu().file->addSeparator();
    d.quit = additem(window, nullptr, "Quit1", "Quit", "Ctrl+Q");

    // A new pattern in the window starts a history of its own.
    bind(window, d.newpattern, [&window, &document] {
        // On false the old pattern is still in the window, and its history is kept.
        if (document.newpattern()) window.forgethistory();
    });
    bind(window, d.open, [&window, &document] {
        if (document.open()) window.forgethistory();
    });
    const auto openfile = [&window, &document, &recent](const std::string& path) {
        try {
            if (document.openfile(path)) window.forgethistory();
        } catch (...) {
            // A path that throws on opening leaves the recent list, whether it was picked there or
            // dropped on the window. A plain false keeps it listed. The rethrow leaves the error
            // to the caller, for a menu item window.run.
            recent.remove(QString::fromStdString(path));
            throw;
        }
    };
    listrecent(window, *d.recent, recent, openfile);
    window.ondropfile = openfile;
    window.setAcceptDrops(true);
    bind(window, d.save, [&document] { document.save(); });
    bind(window, d.saveas, [&document] { document.saveas(); });
    bind(window, d.exportaudio, [&window, &m, &document] {
        // The suggested ".wav" fits the file type the dialog starts with. A cancelled dialog gives
        // no target, and nothing is exported.
        if (const auto target = askaudiopath(&window, exportname(document.path(), ".wav")))
            exportaudio(m, target->path, soundformatfor(target->path, target->format));
    });
    // Quit closes the window rather than ending the program directly, so it takes the same way out
    // as any other close of the window.
    QObject::connect(d.quit, &QAction::triggered, &window, [&window] { window.close(); });

    // kept lives inside the lambda from one call to the next, hence mutable.
    window.ondrawn = [&window, &document, &recent, kept = std::string()]() mutable {
        // Qt shows its modified mark in place of "[*]" and warns when the title lacks it, so the
        // title is set before setWindowModified.
        window.setWindowTitle(QString::fromStdString(document.name()) + "[*] - Plectora");
        const bool changed = document.changed();
        window.setWindowModified(changed);
        keepifstored(document, changed, recent, kept);
    };
    // Called once here, so that the title is right without waiting for a redraw.
    window.ondrawn();
    return d;
}

} // namespace plectora
