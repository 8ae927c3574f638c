// The editing mode's window: its File menu and keys, the title, and the question a close asks,
// answered in the real box; the host mode's File menu stays as it was.
#include "app/document.h"
#include "qt/documentprompts.h"
#include "qt/editmode.h"
#include "qt/mainwindow.h"
#include "qtapplication.h"
#include "support/fakeshell.h"
#include "support/testsupport.h"
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace plectora {
namespace {

// A window in editing mode with its own scratch folder and a shell that records events. The order
// of the members matters: the document is built from the model and the prompts, and the window
// from all of these, so it comes last and is destroyed first.
struct EditWindow {
    testsupport::ScratchFolder dir;
    FakeShell shell;
    MainModel model{shell};
    QtDocumentPrompts prompts;
    PatternDocument document{model, prompts};
    // Counts the calls of the stop handler given to the window; declared before the window because
    // the handler refers to it.
    int stops = 0;
    TMain window{model, editflow(model, document, dir.path("riff.pat"), [this] { ++stops; })};

    EditWindow() {
        // The prompts exist before the window does, so they learn their owner here, before any
        // question can be asked.
        prompts.setowner(&window);
        attachdocument(window, model, document);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Start-up finishes in the event loop after the window is shown; a test that went ahead
        // sooner could act on a model not yet started.
        EXPECT_TRUE(QTest::qWaitFor([this] { return model.started; }));
    }
};

// Turns each item into its text and shortcut, such as "Save Ctrl+S", and a separator into "-", so
// that one comparison covers order, wording and keys.
std::vector<std::string> fileitems(const TMain& window) {
    std::vector<std::string> items;
    for (const QAction* item : window.menu().file->actions()) {
        const QString keys = item->shortcut().toString();
        items.push_back(item->isSeparator() ? "-"
                                            : item->text().toStdString() +
                                                  (keys.isEmpty() ? "" : " " + keys.toStdString()));
    }
    return items;
}

// What the box that opened showed.
struct Seen {
    QString text;
    QStringList buttons; // in alphabetical order
};

// Clicks the button of the box that opens next, and notes what it showed.
void answernextbox(const QString& button, Seen* seen) {
    // Has to be called before the action that opens the box, since that action blocks until the
    // box is answered. The timer then fires inside the box's own event loop. The result goes
    // through a pointer, so the Seen must outlive the box.
    QTimer::singleShot(0, [button, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen->text = box->text();
        seen->buttons.clear();
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            // The text can carry an & that marks the access key; it is removed so that names
            // compare plainly.
            seen->buttons << b->text().remove(QChar('&'));
            if (seen->buttons.back() == button) chosen = b;
        }
        // The order of buttons in a message box depends on the platform's style, so the names are
        // sorted before they are compared.
        seen->buttons.sort();
        if (chosen != nullptr) return chosen->click();
        ADD_FAILURE() << "no button " << button.toStdString();
        // Closes the box even when the button is missing, as the blocked caller would otherwise
        // hang.
        box->reject();
    });
}

TEST(EditMode, TheFileMenuHasTheDocumentsItemsBesideTheHostsOnes) {
    EditWindow w;
    EXPECT_EQ(
        fileitems(w.window),
        (std::vector<std::string>{"Clear pattern", "Render and go", "Cancel", "-", "New Ctrl+N",
                                  "Open... Ctrl+O", "Save Ctrl+S", "Save As... Ctrl+Shift+S", "-",
                                  "Export audio...", "Export MIDI...", "-", "Quit Ctrl+Q"}));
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

// "Cancel" writes nothing and offers no save; "Render and go" stores the pattern and ends.
TEST(EditMode, CancelOnlyDiscardsAndRenderAndGoStoresAndEnds) {
    EditWindow w;
    QTest::keyClick(&w.window, Qt::Key_Up, Qt::ControlModifier);
    Seen asked;
    answernextbox("Go Back", &asked);
    w.window.menu().cancel->trigger();
    EXPECT_EQ(asked.text, "Discard the changes to \"riff.pat\"?");
    EXPECT_EQ(asked.buttons, (QStringList{"Discard", "Go Back"}));
    EXPECT_TRUE(w.shell.events.empty());

    // The changes are still pending after "Go Back", yet no answer is queued here, because this
    // item stores them without asking.
    w.window.menu().renderandgo->trigger();
    EXPECT_EQ(w.shell.events, (std::vector{ShellRecord{ShellEvent::quit, ""}}));
    EXPECT_EQ(w.dir.names(), std::vector<std::string>{"riff.pat"});
    EXPECT_FALSE(w.window.isWindowModified());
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
