// Every menu item, triggered through the main window, does its own operation and no other.
#include "mainharness.h"
#include "qt/aboutform.h"
#include "qt/mnemonics.h"
#include "qt/transposeform.h"
#include "qtapplication.h"
#include "support/casename.h"
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace plectora {
namespace {

// Sixteen different playing steps, none of them a hammer-on; tempo 100, shuffle 25, and a host
// that passes tempo 140.
PreparedFile riff() {
    PreparedFile f;
    defaultpattern(f.pattern);
    for (int k = 1; k <= stepcount; ++k) {
        TStepRec& step = f.pattern.step(k);
        // Step 1 gets firstfret + 2, step 2 firstfret + 4 and so on. With no two steps alike, any
        // change of order shows up when patterns are compared.
        step.note = static_cast<std::uint16_t>(firstfret + 2 * k);
        step.level = levelon;
        // The damping equals the step number, which lets the Randomize all case check that each
        // step kept its own.
        step.damp = static_cast<std::int8_t>(k);
    }
    f.settings.tempo = 100;
    f.settings.shuffle = 25;
    return f;
}

// Stands in for the clock that seeds the random items, so they give the same result on every run.
// With a real clock a shuffle could now and then return the order it began with and fail the test.
std::uint64_t fixedseed() {
    return 7;
}

// The window with its two dialogs, after start-up from the riff.
struct MenuWindow : MainHarness {
    TransposeDialogModel transposemodel;
    // The harness base is built before these members, so window and model already exist here, and
    // transposemodel has to stay declared above the dialog that uses it. Destruction runs the
    // other way, so both dialogs are gone before the window.
    Tform2 about{window.get()};
    Ttransposeform transpose{transposemodel, model, window.get()};
    QWidget* opened = nullptr; // the modal dialog an item opened, closed again at once
    Pattern loaded;
    QByteArray storedfile;

    MenuWindow() : MainHarness(riff(), "140") {
        window->setdialogs(&about, &transpose);
        model.renderer.seedclock = fixedseed;
        // An ASSERT cannot be used in a constructor, since it returns from the function on
        // failure. A failed start is therefore recorded and construction goes on.
        EXPECT_TRUE(start());
        // The reference copies are taken after start-up, and the shell's record is emptied, so
        // whatever differs later was done by the item under test.
        loaded = model.pattern;
        storedfile = filebytes("pattern.pat");
        shell.events.clear();
    }

    // A file that cannot be opened gives an empty array. That is how a comparison with
    // QByteArray() checks that sample.raw was not written.
    QByteArray filebytes(const char* name) const {
        QFile file(QString::fromStdString(path(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void trigger(const char* item) {
        QAction* action = window->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        // Queued before the trigger, because a modal dialog holds the call until it is closed. The
        // timer then fires in the dialog's own event loop, notes which dialog is open and closes
        // it.
        QTimer::singleShot(0, [this] {
            opened = QApplication::activeModalWidget();
            if (opened != nullptr) opened->close();
        });
        action->trigger();
        // For an item without a dialog the timer is still waiting. It runs here, leaving opened
        // null, while the object it refers to still exists.
        QApplication::processEvents();
    }

    std::string shown(const char* field) const {
        return find<QLineEdit>(field)->text().toStdString();
    }
};

// Sorting by all four fields makes the result independent of the order of the steps: two patterns
// give equal lists exactly when they hold the same steps, repeats included.
std::vector<TStepRec> sortedsteps(const Pattern& pattern) {
    std::vector<TStepRec> steps;
    for (int k = 1; k <= stepcount; ++k)
        steps.push_back(pattern.step(k));
    std::sort(steps.begin(), steps.end(), [](const TStepRec& a, const TStepRec& b) {
        return std::tie(a.note, a.damp, a.level, a.hammer) <
               std::tie(b.note, b.damp, b.level, b.hammer);
    });
    return steps;
}

// Nothing but the item's own effect: no render, no quit, no box, the file as it was.
void expectnothingelse(MenuWindow& w) {
    EXPECT_EQ(w.rendercalls, 0);
    EXPECT_EQ(w.shell.events, std::vector<ShellRecord>{});
    EXPECT_EQ(w.filebytes("pattern.pat"), w.storedfile);
    EXPECT_EQ(w.filebytes("sample.raw"), QByteArray());
}

// expect is a plain function pointer, so the lambdas in the table cannot capture anything and
// reach all they need through the MenuWindow.
struct MenuCase {
    const char* name;
    const char* item; // the action's name
    void (*expect)(MenuWindow&);
};

const MenuCase menucases[] = {
    {"ClearPattern", "clear",
     [](MenuWindow& w) {
         // Starts as a copy of the loaded pattern, so anything defaultpattern does not touch is
         // expected to survive the clearing too.
         Pattern cleared = w.loaded;
         defaultpattern(cleared);
         EXPECT_EQ(w.model.pattern, cleared);
         EXPECT_EQ(w.shown("Shuffle"), "0");
         EXPECT_EQ(w.model.settings.currentstep, 1);
         expectnothingelse(w);
     }},
    {"RenderAndGo", "Renderandgo1",
     [](MenuWindow& w) {
         // The harness counts the render instead of doing it, so one call and an untouched pattern
         // are all there is to see. expectnothingelse does not fit here, as it demands no render.
         EXPECT_EQ(w.rendercalls, 1);
         EXPECT_EQ(w.shell.events, std::vector<ShellRecord>{});
         EXPECT_EQ(w.model.pattern, w.loaded);
     }},
    {"Cancel", "Cancel1",
     [](MenuWindow& w) {
         EXPECT_EQ(w.shell.events, (std::vector<ShellRecord>{{ShellEvent::quit, ""}}));
         EXPECT_EQ(w.rendercalls, 0);
         EXPECT_EQ(w.filebytes("pattern.pat"), w.storedfile);
         EXPECT_EQ(w.filebytes("sample.raw"), QByteArray());
     }},
    {"Transpose", "NothingYet1",
     [](MenuWindow& w) {
         // The dialog was closed without any input, so opening it alone must not alter the
         // pattern.
         EXPECT_EQ(w.opened, &w.transpose);
         EXPECT_EQ(w.model.pattern, w.loaded);
         expectnothingelse(w);
     }},
    // Randomize all draws new notes; Randomize order only moves the steps about.
    {"RandomizeAll", "Randomall",
     [](MenuWindow& w) {
         // Comparing sorted lists rules out a mere change of order: at least one step must have
         // new contents. The check below shows that the damping is not among them.
         EXPECT_NE(sortedsteps(w.model.pattern), sortedsteps(w.loaded));
         for (int k = 1; k <= stepcount; ++k)
             EXPECT_EQ(w.model.pattern.step(k).damp, k) << k;
         EXPECT_EQ(w.model.settings.currentstep, 1);
         expectnothingelse(w);
     }},
    {"RandomizeOrder", "mixupnotes",
     [](MenuWindow& w) {
         EXPECT_EQ(sortedsteps(w.model.pattern), sortedsteps(w.loaded));
         // Taken with the line above: the same sixteen steps, but in another order.
         EXPECT_NE(w.model.pattern, w.loaded);
         EXPECT_EQ(w.model.settings.currentstep, 1);
         expectnothingelse(w);
     }},
    {"SynchronizeTempo", "SynchronizetempowithTu1",
     [](MenuWindow& w) {
         EXPECT_EQ(w.shown("Speed"), "140");
         EXPECT_EQ(w.model.settings.tempo, 140);
         EXPECT_EQ(w.model.pattern, w.loaded);
         expectnothingelse(w);
     }},
    {"AutoAdvance", "Autoadvance1",
     [](MenuWindow& w) {
         EXPECT_EQ(w.model.settings.advancemode, 1);
         EXPECT_EQ(w.model.view.advledall, Lamp::lit);
         expectnothingelse(w);
     }},
    {"StringMaterial", "Stringmaterial1",
     [](MenuWindow& w) {
         EXPECT_FALSE(w.model.settings.nylon);
         EXPECT_EQ(w.model.view.steelled, Lamp::lit);
         expectnothingelse(w);
     }},
    {"OutputType", "Outputtype1",
     [](MenuWindow& w) {
         EXPECT_FALSE(w.model.settings.loopmode);
         EXPECT_EQ(w.model.view.decayled, Lamp::lit);
         expectnothingelse(w);
     }},
    {"About", "AboutPlectora1",
     [](MenuWindow& w) {
         EXPECT_EQ(w.opened, &w.about);
         EXPECT_EQ(w.model.pattern, w.loaded);
         expectnothingelse(w);
     }},
};

class MenuItem : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuItem, DoesItsOwnOperation) {
    // A fresh window for each item, so no effect carries over. The two checks that follow fix the
    // starting texts, so that "140" or "0" seen afterwards can only come from the item.
    MenuWindow w;
    ASSERT_EQ(w.shown("Speed"), "100");
    ASSERT_EQ(w.shown("Shuffle"), "25");
    w.trigger(GetParam().item);
    GetParam().expect(w);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuItem, testing::ValuesIn(menucases), testsupport::CaseName());

// F10 opens the first menu; Down walks its items and Right the menus, round to the first
// again, so that every item is reached. Escape ends it all.
// Undo and Redo are in the Edit menu too, the same items as at the end of Manipulate.
TEST(EditMenu, HoldsUndoAndRedoFirst) {
    MenuWindow w;
    const QList<QAction*> edit = w.window->findChild<QMenu*>("Edit1")->actions();
    ASSERT_GE(edit.size(), 2);
    EXPECT_EQ(edit[0], w.window->menu().undo);
    EXPECT_EQ(edit[1], w.window->menu().redo);
    EXPECT_TRUE(
        w.window->findChild<QMenu*>("Transpose1")->actions().contains(w.window->menu().undo));
}

// Receives what the program asks the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// F1, or Help > User guide, opens the installed guide; the Help menu has About too.
TEST(HelpMenu, F1OpensTheUserGuide) {
    MenuWindow w;
    OpenedUrls opened;
    QDesktopServices::setUrlHandler("file", &opened, "open");
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    QTest::keyClick(w.window.get(), Qt::Key_F1);
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(userguide())});
    EXPECT_TRUE(userguide().endsWith("/doc/plectora/README.md"));
    const QMenu* help = w.window->findChild<QMenu*>("Help1");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->actions().contains(w.window->menu().about));
    expectnothingelse(w);
}

TEST(MenuKeys, F10AndTheArrowsReachEveryItem) {
    MenuWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    w.find<QLineEdit>("Shuffle")->setFocus();
    QTest::keyClick(w.window->windowHandle(), Qt::Key_F10);
    QMenuBar* bar = w.window->menuBar();
    std::set<std::string> expected, reached;
    for (QAction* title : bar->actions())
        for (QAction* item : title->menu()->actions())
            if (!item->isSeparator() && item->isEnabled())
                expected.insert(withoutmnemonic(item->text()).toStdString());
    for (QAction* title : bar->actions()) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(menu, title->menu()) << title->text().toStdString();
        const QList<QAction*> items = menu->actions();
        const auto first = std::find_if(items.begin(), items.end(), [](QAction* a) {
            return a->isEnabled() && !a->isSeparator();
        });
        EXPECT_EQ(menu->activeAction(), *first) << "opens at its first item that can be chosen";
        for (int i = 0; i < menu->actions().size(); ++i) {
            QTest::keyClick(menu, Qt::Key_Down);
            if (menu->activeAction() != nullptr)
                reached.insert(withoutmnemonic(menu->activeAction()->text()).toStdString());
        }
        QTest::keyClick(menu, Qt::Key_Right);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }));
    EXPECT_EQ(QApplication::activePopupWidget(), bar->actions().constFirst()->menu())
        << "Right from the last menu comes round to the first";
    EXPECT_EQ(reached, expected);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_EQ(w.shown("Shuffle"), "25") << "nothing typed into the field";
    expectnothingelse(w);
}

// Ctrl+Return is "Render and go", from the keypad too, with the focus in a field as well.
TEST(MenuKeys, CtrlReturnRendersAndGoes) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        MenuWindow w;
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
        auto* speed = w.find<QLineEdit>("Speed");
        speed->setFocus();
        // The key goes to the field itself, so the shortcut has to win over the field's own
        // handling of Return. Qt has separate codes for the main key and the keypad's, hence the
        // two rounds.
        QTest::keyClick(speed, key, Qt::ControlModifier);
        EXPECT_EQ(w.rendercalls, 1) << key;
    }
}

} // namespace
} // namespace plectora

#include "menu_test.moc"
