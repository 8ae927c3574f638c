// Undo, redo and the key edits in the real main window, with key and mouse events through the
// window system, and the menu items that name the steps.
#include "commands/keyedits.h"
#include "mainharness.h"
#include "qt/controls.h"
#include "qt/mainmenu.h"
#include "qtapplication.h"
#include "support/casename.h"
#include "support/testsupport.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace plectora {
namespace {

// The window after start-up with a riff on steps 1 to 3, active so that its keys work.
struct Started : MainHarness {
    // Null until the constructor looks both up after start-up.
    QAction* undo = nullptr;
    QAction* redo = nullptr;

    Started() : MainHarness(riff()) {
        EXPECT_TRUE(start());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        undo = find<QAction>("Undo1");
        redo = find<QAction>("Redo1");
    }

    // Static because its result is the base class's argument, made before any member of Started
    // exists.
    static PreparedFile riff() {
        PreparedFile file;
        defaultpattern(file.pattern);
        // Step 2's 47 is the note whose label reads "B2" in the tests below.
        const std::uint16_t notes[] = {45, 47, 48};
        for (int k = 1; k <= 3; ++k) {
            file.pattern.step(k).note = notes[k - 1];
            file.pattern.step(k).level = levelon;
        }
        file.settings.tempo = 120;
        return file;
    }

    // Sends the key to the window handle, not to a widget, so the focus and the shortcuts decide
    // who gets it, as with real typing. Ctrl is the default since most edits tested here use it.
    void key(int keycode, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(window->windowHandle(), static_cast<Qt::Key>(keycode), modifiers);
    }
    void focus(const char* field) {
        click(at("Shuffle"));
        click(at(field));
    }
    QString text(const char* field) const { return find<QLineEdit>(field)->text(); }
};

TEST(UndoItems, NameTheStepAndAreEnabledOnlyWhenThereIsOne) {
    Started w;
    EXPECT_EQ(w.undo->text(), "Undo");
    EXPECT_EQ(w.redo->text(), "Redo");
    EXPECT_FALSE(w.undo->isEnabled());
    EXPECT_FALSE(w.redo->isEnabled());
    EXPECT_EQ(w.undo->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(w.redo->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));

    // Clearing is the only step in the history, so one undo must bring back the bare "Undo" and
    // disable it, while the step's name moves over to the redo item.
    w.find<QAction>("clear")->trigger();
    EXPECT_EQ(w.undo->text(), "Undo Clear pattern");
    EXPECT_TRUE(w.undo->isEnabled());
    EXPECT_FALSE(w.redo->isEnabled());

    w.undo->trigger();
    EXPECT_EQ(w.model.pattern.step(2).note, 47);
    EXPECT_EQ(w.find<CaptionLabel>("pitchlabel2")->text(), "B2");
    EXPECT_EQ(w.undo->text(), "Undo");
    EXPECT_FALSE(w.undo->isEnabled());
    EXPECT_EQ(w.redo->text(), "Redo Clear pattern");
    EXPECT_TRUE(w.redo->isEnabled());

    w.redo->trigger();
    EXPECT_EQ(w.model.pattern.step(2).level, 0);
    EXPECT_EQ(w.redo->text(), "Redo");
    EXPECT_EQ(w.undo->text(), "Undo Clear pattern");
}

// One of the two redo shortcuts, with the name that its test case takes.
struct RedoKey {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
};

// GoogleTest finds this by its name and prints the case's name in place of the struct's raw bytes,
// which hold a pointer.
void PrintTo(const RedoKey& k, std::ostream* os) {
    *os << k.name;
}

class UndoKeys : public testing::TestWithParam<RedoKey> {};

// In a field the keys are the window's, not the field's own undo of its typing.
TEST_P(UndoKeys, UndoAndRedoWhereverTheFocusIs) {
    Started w;
    // Switches step 2 off, which is the step that undo and redo act on below.
    w.click(w.at("step2block"));
    ASSERT_EQ(w.model.pattern.step(2).level, 0);
    w.focus("Shuffle");
    // Typed after the "0" in the field, giving "07". Ctrl+Z must then bring back step 2 and also
    // drop the typed digit, so the field reads "0" again.
    QTest::keyClick(w.window->windowHandle(), Qt::Key_7);
    ASSERT_EQ(w.text("Shuffle"), "07");

    w.key(Qt::Key_Z);
    EXPECT_EQ(w.model.pattern.step(2).level, levelon);
    EXPECT_EQ(w.text("Shuffle"), "0");
    EXPECT_EQ(w.find<ShapeBox>("step2block")->fill(), QColor(looks::black));

    w.key(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(w.model.pattern.step(2).level, 0);
    EXPECT_EQ(w.find<ShapeBox>("step2block")->fill(), QColor(looks::lightgreen));
    // Neither key may take the focus out of the field.
    EXPECT_EQ(QApplication::focusWidget(), w.find("Shuffle"));
}

INSTANTIATE_TEST_SUITE_P(Keys, UndoKeys,
                         testing::Values(RedoKey{"CtrlShiftZ", Qt::Key_Z,
                                                 Qt::ControlModifier | Qt::ShiftModifier},
                                         RedoKey{"CtrlY", Qt::Key_Y, Qt::ControlModifier}),
                         testsupport::CaseName());

// One row for each edit tested. The focus field says where the keyboard is when the key arrives,
// and null leaves it where the click on step 3 put it.
struct KeyCase {
    const char* name;
    const char* focus; // a field, or nothing
    std::size_t row;   // of keyedits
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyEdits : public testing::TestWithParam<KeyCase> {};

// Each key runs its edit on the model, redraws, and is one step that Ctrl+Z undoes.
TEST_P(KeyEdits, RunTheirEditAsOneUndoStep) {
    const KeyCase& c = GetParam();
    Started w;
    // Puts the cursor on step 3, which has a note from the riff and a neighbour on either side, so
    // moves both ways have somewhere to go.
    w.click(w.at("step3text"));
    if (c.focus != nullptr) w.focus(c.focus);
    const Pattern before = w.model.pattern;
    const std::int32_t cursor = w.model.settings.currentstep;
    FakeShell shell;
    // The twin starts from the same pattern, settings and view, and the table's edit is run on it
    // directly. The window must end in the same state, so this checks that the key reaches the
    // right edit, not what the edit should do.
    MainModel twin(shell);
    twin.pattern = w.model.pattern;
    twin.settings = w.model.settings;
    twin.view = w.model.view;
    const QString fieldtext = c.focus != nullptr ? w.text(c.focus) : QString();

    // The key comes from the table itself, so a changed shortcut needs no change here. Only the
    // first combination of the sequence is pressed.
    const QKeySequence keys = keysequence(keyedits[c.row].keys);
    const QKeyCombination pressed = keys[0];
    w.key(pressed.key(), pressed.keyboardModifiers());
    keyedits[c.row].run(twin);
    EXPECT_EQ(w.model.pattern, twin.pattern);
    EXPECT_EQ(w.model.settings, twin.settings);
    // Without this, a key that did nothing would pass whenever the edit did nothing to the twin
    // either.
    EXPECT_FALSE(w.model.pattern == before && w.model.settings.currentstep == cursor)
        << "the key changed nothing";
    // Read after the edit, because a cursor key moves to another step and the label to check is
    // the one there.
    const int k = w.model.settings.currentstep;
    EXPECT_EQ(w.find<CaptionLabel>(("pitchlabel" + std::to_string(k)).c_str())->text(),
              QString::fromStdString(twin.view.label(k)));
    // The label is passed with its length, so it need not end in a null character.
    EXPECT_EQ(w.undo->text(), "Undo " + QString::fromUtf8(keyedits[c.row].label.data(),
                                                          keyedits[c.row].label.size()));
    // The edit must leave the field's text as it was: the key is not typed into it.
    if (c.focus != nullptr) {
        EXPECT_EQ(w.text(c.focus), fieldtext);
    }

    w.key(Qt::Key_Z);
    EXPECT_EQ(w.model.pattern, before);
    EXPECT_EQ(w.model.settings.currentstep, cursor);
}

// The numbers are positions in keyedits, so inserting or moving a row there means renumbering
// these.
const KeyCase keycases[] = {
    {"CursorBack", nullptr, 0},
    {"CursorForwardInSpeed", "Speed", 1},
    {"SemitoneUpInShuffle", "Shuffle", 2},
    {"SemitoneDown", nullptr, 3},
    {"OctaveUpInSpeed", "Speed", 4},
    {"OctaveDown", nullptr, 5},
    {"StepSwitchInSpeed", "Speed", 6},
    {"HammerOn", nullptr, 7},
    {"MoreDampingInShuffle", "Shuffle", 8},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyEdits, testing::ValuesIn(keycases), testsupport::CaseName());

// However many positions a drag passes, it is one step.
TEST(Drag, OfTheGlobalBarIsOneStep) {
    Started w;
    // Makes an earlier step of a different name, which the last check needs.
    w.click(w.at("step1block"));
    auto* bar = w.find<QSlider>("globaldampbar");
    // At value 0 the handle lies at the left end, so half its length is its middle. Pressing there
    // takes hold of the handle and not the groove.
    const int handle = bar->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, bar);
    const int y = bar->height() / 2;
    w.press(w.at("globaldampbar", QPoint(handle / 2, y)));
    for (int x = handle / 2; x <= bar->width() / 2; x += 5)
        QTest::mouseMove(w.window->windowHandle(), w.at("globaldampbar", QPoint(x, y)));
    w.release(w.at("globaldampbar", QPoint(bar->width() / 2, y)));
    // The bar must have passed several values, or the drag could not show that they merge into one
    // step.
    ASSERT_GT(w.model.view.globaldampbar, 3);
    EXPECT_EQ(w.undo->text(), "Undo Global damping");

    // The item's text would be the same for one step or for many. Only the undo tells: the bar and
    // all dampings return to 0 at once, and the next step named is the earlier switch.
    w.undo->trigger();
    EXPECT_EQ(bar->value(), 0);
    for (int k = 1; k <= stepcount; ++k)
        EXPECT_EQ(w.model.pattern.step(k).damp, 0) << k;
    EXPECT_EQ(w.undo->text(), "Undo Step switch");
}

TEST(NoteEntry, PressAndReleaseAreOneStep) {
    Started w;
    // Moving the cursor is a step of its own, so "Undo Step cursor" at the end shows that the note
    // entry left nothing else behind.
    w.click(w.at("step5text"));
    const TStepRec before = w.model.pattern.step(5);
    w.click(w.at("a3"), Qt::RightButton);
    ASSERT_EQ(w.model.pattern.step(5).note, 48);
    EXPECT_EQ(w.undo->text(), "Undo Note entry");
    w.undo->trigger();
    EXPECT_EQ(w.model.pattern.step(5), before);
    EXPECT_EQ(w.undo->text(), "Undo Step cursor");
}

// A pattern file cut short stops start-up with an error; undo still goes back only as far as
// the state start-up left, not to the window as it was created.
TEST(History, StartsWhereAStartUpCutShortLeftTheModel) {
    MainHarness h;
    // Written before start(), so that start-up meets the short file.
    testsupport::writetext(h.path("pattern.pat"), std::string(20, '\0'));
    ASSERT_TRUE(h.start());
    ASSERT_EQ(h.shell.events.size(), 1u);
    ASSERT_EQ(h.shell.events[0].kind, ShellEvent::error);
    // The state to come back to. The timbre button then flips nylon to make the one step that is
    // undone.
    const Settings started = h.model.settings;
    ASSERT_TRUE(started.nylon);
    h.click(h.at("timbrebutton"));
    ASSERT_FALSE(h.model.settings.nylon);
    h.find<QAction>("Undo1")->trigger();
    EXPECT_EQ(h.model.settings, started);
    // Nothing may be left to undo, or a further step would lead back past start-up.
    EXPECT_FALSE(h.find<QAction>("Undo1")->isEnabled());
}

TEST(KeyboardItem, ShowsTheKeysInAPlainBox) {
    Started w;
    w.find<QAction>("Keyboard1")->trigger();
    // Start-up itself must have recorded nothing in the shell, so the box is the first and only
    // event.
    ASSERT_EQ(w.shell.events.size(), 1u);
    EXPECT_EQ(w.shell.events[0],
              (ShellRecord{ShellEvent::message,
                           keyboardlist() + "\nCtrl+Return: Render and go\nF10: the menu bar"
                                            "\nAlt and a menu's letter: that menu\nF1: the user "
                                            "guide\nTab, Shift+Tab: the next or the previous "
                                            "control\nReturn, Shift+Return: the control pressed "
                                            "with the left or the right button\nSpace: play the "
                                            "bar, or stop\nEscape: stop"}));
}

} // namespace
} // namespace plectora
