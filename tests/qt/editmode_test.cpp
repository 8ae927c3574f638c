// The editing mode's window: its File menu and keys, the title, and the question a close asks,
// answered in the real box; the host mode's File menu stays as it was.
#include "app/document.h"
#include "app/storedpattern.h"
#include "pattern/factoryriffs.h"
#include "qt/documentprompts.h"
#include "qt/editmode.h"
#include "qt/factorypatterns.h"
#include "qt/mainwindow.h"
#include "qt/mnemonics.h"
#include "qtapplication.h"
#include "support/fakeshell.h"
#include "support/testsupport.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace plectora {
namespace {

struct EditWindow {
    testsupport::ScratchFolder dir;
    FakeShell shell;
    MainModel model{shell};
    QtDocumentPrompts prompts;
    PatternDocument document{model, prompts};
    int stops = 0;
    testsupport::ScratchFolder config; // the user's configuration, apart from the patterns
    RecentFiles recent{QString::fromStdString(config.path("plectora.conf"))};
    TMain window;

    // Starts on the file name in the scratch folder; an empty name starts untitled.
    explicit EditWindow(const std::string& name = "riff.pat")
        : window(model, editflow(model, document, name.empty() ? "" : dir.path(name),
                                 [this] { ++stops; })) {
        prompts.setowner(&window);
        attachdocument(window, model, document, recent);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(QTest::qWaitFor([this] { return model.started; }));
    }
};

std::vector<std::string> fileitems(const TMain& window) {
    std::vector<std::string> items;
    for (const QAction* item : window.menu().file->actions()) {
        const QString keys = item->shortcut().toString();
        items.push_back(item->isSeparator() ? "-"
                                            : withoutmnemonic(item->text()).toStdString() +
                                                  (keys.isEmpty() ? "" : " " + keys.toStdString()));
    }
    return items;
}

// What the box that opened showed.
struct Seen {
    QString text;
    QStringList buttons; // in alphabetical order
};

// Runs answer on the modal window of type T that opens next, once it is there.
template <class T> void whenmodal(std::function<void(T*)> answer) {
    auto* waiting = new QTimer;
    QObject::connect(waiting, &QTimer::timeout, [waiting, answer = std::move(answer)] {
        auto* shown = qobject_cast<T*>(QApplication::activeModalWidget());
        if (shown == nullptr) return;
        waiting->stop();
        waiting->deleteLater();
        answer(shown);
    });
    waiting->start(2);
}

// Clicks the button of the box that opens next, and notes what it showed.
void answernextbox(const QString& button, Seen* seen) {
    whenmodal<QMessageBox>([button, seen](QMessageBox* box) {
        seen->text = box->text();
        seen->buttons.clear();
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            seen->buttons << b->text().remove(QChar('&'));
            if (seen->buttons.back() == button) chosen = b;
        }
        seen->buttons.sort();
        if (chosen != nullptr) return chosen->click();
        ADD_FAILURE() << "no button " << button.toStdString();
        box->reject();
    });
}

// Cancels the file dialog that opens next, and notes the folder and name it suggested.
struct Suggested {
    QString folder;
    QString name;
    QString filter; // the first file type
};
void cancelnextdialog(Suggested* seen) {
    QTimer::singleShot(0, [seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen->folder = dialog->directory().absolutePath();
        const QStringList chosen = dialog->selectedFiles();
        seen->name = chosen.isEmpty() ? QString() : QFileInfo(chosen.front()).fileName();
        seen->filter = dialog->nameFilters().value(0);
        dialog->reject();
    });
}

// Presses Return in the box that opens next, where its keyboard focus is.
void returninnextbox(Seen* seen) {
    QTimer::singleShot(0, [seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen->text = box->text();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr && box->isAncestorOf(focus) ? focus : box, Qt::Key_Return);
        if (QApplication::activeModalWidget() == box) box->reject();
    });
}

TEST(EditMode, TheFileMenuHasTheDocumentsItemsBesideTheHostsOnes) {
    EditWindow w;
    EXPECT_EQ(fileitems(w.window),
              (std::vector<std::string>{
                  "Clear pattern", "Render and go", "Cancel", "-", "New Ctrl+N", "Open... Ctrl+O",
                  "Open Recent", "Open Factory Pattern", "Save Ctrl+S", "Save As... Ctrl+Shift+S",
                  "-", "Export audio...", "Export MIDI...", "-", "Quit Ctrl+Q"}));
}

// The Alt letter of a caption, or none.
QChar altletter(const QString& caption) {
    const qsizetype at = caption.indexOf('&');
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toLower() : QChar();
}

// Every menu title and every item of a menu, as it opens, has a letter of its own; Alt+F
// opens File.
TEST(EditMode, EveryTitleAndItemHasAnAltLetter) {
    EditWindow w;
    QSet<QChar> titles;
    for (QAction* title : w.window.menuBar()->actions()) {
        EXPECT_FALSE(altletter(title->text()).isNull()) << title->text().toStdString();
        titles.insert(altletter(title->text()));
        QMenu* menu = title->menu();
        emit menu->aboutToShow();
        QSet<QChar> items;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator()) continue;
            EXPECT_FALSE(altletter(item->text()).isNull()) << item->text().toStdString();
            EXPECT_FALSE(items.contains(altletter(item->text()))) << item->text().toStdString();
            items.insert(altletter(item->text()));
        }
    }
    EXPECT_EQ(titles.size(), w.window.menuBar()->actions().size());

    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    QTest::keyClick(&w.window, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    EXPECT_EQ(QApplication::activePopupWidget(), w.window.menu().file);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

TEST(EditMode, TheTitleNamesTheFileAndMarksChanges) {
    EditWindow w;
    // The [*] is Qt's place for the modified mark. windowTitle() returns it unchanged, so the mark
    // itself is checked through isWindowModified().
    EXPECT_EQ(w.window.windowTitle(), "riff.pat[*] - Plectora");
    EXPECT_FALSE(w.window.isWindowModified());
    QTest::keyClick(&w.window, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_TRUE(w.window.isWindowModified());
    QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(w.window.isWindowModified());
    EXPECT_EQ(w.dir.names(), std::vector<std::string>{"riff.pat"});
}

TEST(EditMode, ACloseWithChangesAsksAndGoBackKeepsTheWindow) {
    EditWindow w;
    QTest::keyClick(&w.window, Qt::Key_Up, Qt::ControlModifier);
    Seen asked;
    answernextbox("Go Back", &asked);
    // close() returns false when the window refuses the close event, here because of "Go Back".
    EXPECT_FALSE(w.window.close());
    EXPECT_EQ(asked.text, "Save the changes to \"riff.pat\"?");
    EXPECT_EQ(asked.buttons, (QStringList{"Discard", "Go Back", "Save"}));
    EXPECT_TRUE(w.window.isVisible());
    EXPECT_TRUE(w.shell.events.empty());

    // One call answers one box, so the second close needs its own. The changes are still there,
    // which is why it asks again.
    answernextbox("Discard", &asked);
    EXPECT_TRUE(w.window.close());
    EXPECT_EQ(w.shell.events, (std::vector{ShellRecord{ShellEvent::quit, ""}}));
    EXPECT_EQ(w.stops, 1);
    // The scratch folder is still empty: discarding wrote no file.
    EXPECT_TRUE(w.dir.names().empty());
}

// "Cancel" with changes offers to save them too; "Render and go" stores the pattern and ends.
TEST(EditMode, CancelAsksAndRenderAndGoStoresAndEnds) {
    EditWindow w;
    QTest::keyClick(&w.window, Qt::Key_Up, Qt::ControlModifier);
    Seen asked;
    answernextbox("Go Back", &asked);
    w.window.menu().cancel->trigger();
    EXPECT_EQ(asked.text, "Save the changes to \"riff.pat\"?");
    EXPECT_EQ(asked.buttons, (QStringList{"Discard", "Go Back", "Save"}));
    EXPECT_TRUE(w.shell.events.empty());
    EXPECT_TRUE(w.dir.names().empty());

    w.window.menu().renderandgo->trigger();
    EXPECT_EQ(w.shell.events, (std::vector{ShellRecord{ShellEvent::quit, ""}}));
    EXPECT_EQ(w.dir.names(), std::vector<std::string>{"riff.pat"});
    EXPECT_FALSE(w.window.isWindowModified());
}

// Render and go on a pattern without a file asks for one; cancelling that keeps the program
// running with the pattern.
TEST(EditMode, RenderAndGoOnAnUntitledPatternWhoseSaveIsCancelledKeepsThePattern) {
    EditWindow w("");
    QTest::keyClick(&w.window, Qt::Key_Up, Qt::ControlModifier);
    const Pattern edited = w.model.pattern;
    Suggested seen;
    cancelnextdialog(&seen);
    w.window.menu().renderandgo->trigger();
    EXPECT_EQ(seen.name, "Untitled.pat");
    EXPECT_TRUE(w.shell.events.empty());
    EXPECT_EQ(w.stops, 0);
    EXPECT_EQ(w.model.pattern, edited);
    EXPECT_TRUE(w.window.isWindowModified());
}

// Return at the question never drops the changes: it saves them, or asks for a name.
TEST(EditMode, ReturnAtTheQuestionDoesNotDiscard) {
    EditWindow w;
    QTest::keyClick(&w.window, Qt::Key_Up, Qt::ControlModifier);
    Seen asked;
    returninnextbox(&asked);
    w.window.close();
    EXPECT_EQ(asked.text, "Save the changes to \"riff.pat\"?");
    EXPECT_EQ(w.dir.names(), std::vector<std::string>{"riff.pat"}) << "the changes were dropped";
}

// Choosing FLAC or AIFF in the export dialog puts that type's extension on the name.
TEST(EditMode, TheExportTypeSetsTheExtension) {
    EditWindow w;
    std::vector<std::string> names;
    QTimer::singleShot(0, [&names] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        for (int i : {1, 2, 0}) {
            types->setCurrentIndex(i);
            emit types->activated(i);
            names.push_back(QFileInfo(dialog->selectedFiles().value(0)).fileName().toStdString());
        }
        dialog->reject();
    });
    w.document.save();
    w.window.findChild<QAction*>("ExportAudio1")->trigger();
    EXPECT_EQ(names, (std::vector<std::string>{"riff.flac", "riff.aiff", "riff.wav"}));
}

TEST(EditMode, SaveAsSuggestsTheFilesNameInItsOwnFolder) {
    EditWindow w;
    QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
    Suggested seen;
    cancelnextdialog(&seen);
    QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(seen.folder.toStdString(), w.dir.path());
    EXPECT_EQ(seen.name, "riff.pat");
    EXPECT_EQ(seen.filter, "Plectora patterns (*.pat)") << "the installed type's name";
}

// Open after an edit offers to save it; what was open before can no longer be undone into.
TEST(EditMode, OpenAfterEditsAsksAllThreeAndStartsAFreshHistory) {
    EditWindow w;
    Pattern other;
    defaultpattern(other);
    other.step(3).level = levelon;
    writepatternfile(w.dir.path("other.pat"), other, {});
    QTest::keyClick(&w.window, Qt::Key_Up, Qt::ControlModifier);
    Seen asked;
    answernextbox("Discard", &asked);
    // The file dialog follows the box.
    whenmodal<QFileDialog>([&w](QFileDialog* dialog) {
        dialog->selectFile(QString::fromStdString(w.dir.path("other.pat")));
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::keyClick(&w.window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(asked.buttons, (QStringList{"Discard", "Go Back", "Save"}));
    EXPECT_EQ(w.window.windowTitle(), "other.pat[*] - Plectora");
    const Pattern opened = w.model.pattern;
    EXPECT_EQ(opened.step(3).level, levelon);
    w.window.menu().undo->trigger();
    EXPECT_EQ(w.model.pattern, opened);
    EXPECT_FALSE(w.window.isWindowModified());
}

// A start whose pattern file cannot be read shows the error once; a close without an edit
// then ends without a question.
TEST(HostMode, AnUnreadablePatternFileClosedWithoutAnEditAsksNothing) {
    testsupport::ScratchFolder dir;
    std::ofstream(dir.path("riff.pat"), std::ios::binary) << "abc";
    FakeShell shell;
    MainModel model(shell);
    QtDocumentPrompts prompts;
    PatternDocument document(model, prompts);
    TMain window(model,
                 hostflow(model, document,
                          {"2", "0", dir.path("riff.raw"), dir.path("riff.pat"), "120"}, [] {}));
    prompts.setowner(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&model] { return model.started; }));
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            box->reject();
        }
    });
    EXPECT_TRUE(window.close());
    QTest::qWait(20);
    EXPECT_FALSE(asked);
    EXPECT_EQ(shell.events, (std::vector{ShellRecord{ShellEvent::error, "Read beyond end of file."},
                                         ShellRecord{ShellEvent::quit, ""}}));
}

// Open Recent lists the files opened and saved, newest first, kept between runs; an item
// opens its file, and one that is gone drops out of the list.
TEST(EditMode, OpenRecentListsTheFilesOpenedAndSaved) {
    EditWindow w;
    const QString riff = QString::fromStdString(w.dir.path("riff.pat"));
    EXPECT_TRUE(w.recent.files().isEmpty()) << "a new pattern not yet saved";
    QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w.recent.files(), QStringList{riff});
    EXPECT_EQ(RecentFiles(QString::fromStdString(w.config.path("plectora.conf"))).files(),
              QStringList{riff});

    QMenu* menu = w.window.findChild<QMenu*>("OpenRecent1");
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(withoutmnemonic(menu->actions()[0]->text()).toStdString(),
              "riff.pat (" + w.dir.path() + ")");
    w.document.startnew("");
    menu->actions()[0]->trigger();
    EXPECT_EQ(w.window.windowTitle(), "riff.pat[*] - Plectora");

    std::filesystem::remove(w.dir.path("riff.pat"));
    w.document.startnew("");
    menu->actions()[0]->trigger();
    EXPECT_EQ(w.shell.events.size(), 1u);
    EXPECT_TRUE(w.recent.files().isEmpty());
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
}

// A factory pattern opens as a new pattern: its riff in the window, without its file, so that
// Save asks where it goes and never writes over the factory's own.
TEST(EditMode, AFactoryPatternOpensWithoutItsFile) {
    EditWindow w;
    QMenu* menu = w.window.findChild<QMenu*>("OpenFactoryPattern1");
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> labels;
    for (const QAction* item : menu->actions()) {
        labels.push_back(withoutmnemonic(item->text()).toStdString());
        EXPECT_TRUE(item->isEnabled()) << labels.back();
    }
    std::vector<std::string> riffs;
    for (const FactoryRiff& riff : factoryriffs())
        riffs.emplace_back(riff.label);
    EXPECT_EQ(labels, riffs);

    const FactoryRiff& riff = factoryriffs()[1];
    const std::string file = factoryfolder().toStdString() + "/" + std::string(riff.id) + ".pat";
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    const std::vector<char> before = bytes(file);
    menu->actions()[1]->trigger();
    EXPECT_EQ(w.document.path(), "");
    EXPECT_FALSE(w.document.changed());
    EXPECT_EQ(w.window.windowTitle(), "Untitled[*] - Plectora");
    const PatternBytes shown = storedbytes(w.model);
    EXPECT_EQ(std::vector<char>(shown.begin(), shown.end()), before);

    Suggested suggested;
    cancelnextdialog(&suggested);
    QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(suggested.name, "Untitled.pat");
    EXPECT_EQ(bytes(file), before);
}

// A pattern file dropped on the window opens, after the question about the changes.
TEST(EditMode, ADroppedPatternFileOpens) {
    EditWindow w;
    writepatternfile(w.dir.path("other.pat"), Pattern{}, {});
    QTest::keyClick(&w.window, Qt::Key_Up, Qt::ControlModifier);
    QMimeData dragged;
    dragged.setUrls({QUrl::fromLocalFile(QString::fromStdString(w.dir.path("other.pat")))});
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &dragged, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&w.window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    Seen asked;
    answernextbox("Discard", &asked);
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.window, &drop);
    EXPECT_TRUE(
        QTest::qWaitFor([&w] { return w.window.windowTitle() == "other.pat[*] - Plectora"; }));
    EXPECT_EQ(asked.buttons, (QStringList{"Discard", "Go Back", "Save"}));
}

TEST(EditMode, TheHostsFileMenuIsAsItWas) {
    // No document is attached to this window, so the items for files, audio export and quitting
    // must be absent.
    FakeShell shell;
    MainModel model(shell);
    TMain window(model, FlowHandlers{});
    EXPECT_EQ(fileitems(window), (std::vector<std::string>{"Clear pattern", "Render and go",
                                                           "Cancel", "-", "Export MIDI..."}));
}

} // namespace
} // namespace plectora
