// Listening in the real main window: the Play menu, the play button, Space and Escape, note
// previews from the fretboard and the playhead, against an audio output that only records.
#include "mainharness.h"
#include "qt/controls.h"
#include "qt/looks.h"
#include "qt/mnemonics.h"
#include "qtapplication.h"
#include "support/fakeplayback.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace plectora {
namespace {

// Drives the main window through menu items, keys and mouse clicks, with an output that records in
// place of a sound device. Every test builds its own Listened, acts on the window and compares the
// calls the output recorded with the state in the model's view. Data also runs the other way: some
// tests write output.status, and the window takes the step being heard or a failure from it. The
// constructor attaches the listening first and only then starts the window.
struct Listened : MainHarness {
    FakePlayback output;
    // Built from output, so it must stay declared after it: members are initialised in order of
    // declaration.
    Listening listening{output};

    Listened() {
        window->setlistening(&listening);
        // An ASSERT cannot stand in a constructor because it returns, so a failed start is
        // recorded here and the test body still runs.
        EXPECT_TRUE(start());
    }
    // The press and release go straight to the given widget, so a test can choose the receiver
    // itself.
    void key(QWidget* to, Qt::Key k) { QTest::keyClick(to, k); }
    QAction* item(const char* name) { return window->findChild<QAction*>(name); }
};

TEST(PlayMenu, ComesAfterAboutWithItsThreeItems) {
    Listened w;
    QStringList menus;
    // The actions come in the menu bar's order, so the comparison below checks positions as well
    // as names.
    for (QAction* a : w.window->menuBar()->actions())
        menus << withoutmnemonic(a->text());
    EXPECT_EQ(menus, (QStringList{"File", "Manipulate", "About", "Play", "Edit", "Help"}));
    EXPECT_EQ(withoutmnemonic(w.item("Playbar1")->text()), "Play bar");
    EXPECT_EQ(withoutmnemonic(w.item("Stop1")->text()), "Stop");
    EXPECT_EQ(withoutmnemonic(w.item("Hearnotes1")->text()), "Hear notes as they are entered");
    EXPECT_TRUE(w.item("Hearnotes1")->isChecked());

    w.item("Playbar1")->trigger();
    w.item("Playbar1")->trigger();
    EXPECT_EQ(w.output.started, 1) << "a bar that plays goes on";
    w.item("Stop1")->trigger();
    EXPECT_FALSE(w.model.view.barplaying);
    // The item began checked, so one trigger turns previews off, in the view and in the item's
    // check mark alike.
    w.item("Hearnotes1")->trigger();
    EXPECT_FALSE(w.model.view.hearnotes);
    EXPECT_FALSE(w.item("Hearnotes1")->isChecked());
}

TEST(PlayKeys, SpaceInTheTempoFieldPlaysAndTypesNothing) {
    Listened w;
    auto* speed = w.find<QLineEdit>("Speed");
    speed->setFocus();
    QTest::keyClicks(speed, "14");
    w.key(speed, Qt::Key_Space);
    EXPECT_EQ(speed->text(), "12014") << "typed at the end of 120";
    ASSERT_EQ(w.output.started, 1);
    w.key(speed, Qt::Key_Space);
    EXPECT_FALSE(w.model.view.barplaying);
    // Space now goes to the window and Escape to the field, so either receiver must reach the same
    // bar. The two stops counted below are the second Space and this Escape.
    w.key(w.window.get(), Qt::Key_Space);
    EXPECT_TRUE(w.model.view.barplaying);
    w.key(speed, Qt::Key_Escape);
    EXPECT_FALSE(w.model.view.barplaying);
    EXPECT_EQ(w.output.stops, 2);
}

// Escape only stops: with nothing playing it starts nothing, from the window or a field.
TEST(PlayKeys, EscapeWithNothingPlayingStartsNothing) {
    Listened w;
    auto* speed = w.find<QLineEdit>("Speed");
    w.key(w.window.get(), Qt::Key_Escape);
    speed->setFocus();
    w.key(speed, Qt::Key_Escape);
    EXPECT_EQ(w.output.started, 0);
    EXPECT_FALSE(w.model.view.barplaying);
}

// A held Space sends its press again and again, marked as repeats: the bar starts once and
// plays on.
TEST(PlayKeys, AHeldSpaceTogglesOnce) {
    Listened w;
    QWidget* window = w.window.get();
    // The first pair is a fresh press, the other three are repeats. Toggling on each of the four
    // presses would start, stop, start and stop, giving two starts and two stops instead of one
    // and none.
    for (const bool repeat : {false, true, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", repeat);
        QApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", repeat);
        QApplication::sendEvent(window, &release);
    }
    EXPECT_EQ(w.output.started, 1);
    EXPECT_EQ(w.output.stops, 0);
    EXPECT_TRUE(w.model.view.barplaying);
}

TEST(PlayButton, LiesInTheStripBelowTheFretboardClearOfEveryOtherControl) {
    Listened w;
    const QWidget* button = w.find("playbutton");
    const QRect place = button->geometry();
    const QWidget* client = button->parentWidget();
    // Geometry counts from the parent's corner, so only siblings compare directly. The fret panel
    // is left out here and its contents are checked one by one below.
    for (const QWidget* other : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == button || !other->isVisible() || other->objectName() == "fretpanel") continue;
        EXPECT_FALSE(place.intersects(other->geometry())) << other->objectName().toStdString();
    }
    for (const QWidget* fret : w.find("fretpanel")->findChildren<QWidget*>()) {
        if (fret->objectName() == "fretboard") continue;
        // The shift brings a rectangle from the panel's coordinates into the button's: one at y 10
        // is compared as y 138.
        EXPECT_FALSE(place.intersects(fret->geometry().translated(0, 128)))
            << fret->objectName().toStdString();
    }
    EXPECT_TRUE(client->rect().contains(place));

    w.click(w.at("playbutton"));
    EXPECT_TRUE(w.model.view.barplaying);
    w.click(w.at("playbutton"));
    EXPECT_FALSE(w.model.view.barplaying);
}

TEST(NotePreview, SoundsAsAFretIsPressedUnlessABarPlays) {
    Listened w;
    w.press(w.at("a3"));
    w.release(w.at("a3"));
    // An ASSERT, since the next line reads the first note.
    ASSERT_EQ(w.output.notes.size(), 1u);
    EXPECT_FALSE(w.output.notes[0]->empty());
    w.item("Playbar1")->trigger();
    // The fret is pressed just as before, but the count must stay at 1 because the bar plays.
    w.press(w.at("d2"));
    w.release(w.at("d2"));
    EXPECT_EQ(w.output.notes.size(), 1u);
}

TEST(NotePreview, SoundsAsAKeyMovesTheNoteAndNotAsTheCursorMoves) {
    Listened w;
    // Keys sent to the window handle pass through the window system, so the window has to be
    // active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    QWindow* keys = w.window->windowHandle();
    QTest::keyClick(keys, Qt::Key_Up, Qt::ControlModifier);
    ASSERT_EQ(w.output.notes.size(), 1u);
    EXPECT_FALSE(w.output.notes[0]->empty());
    // The cursor move leaves the count at 1; the next key changes the note and makes it 2.
    QTest::keyClick(keys, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.output.notes.size(), 2u) << "a cursor move is no note";
}

TEST(Playing, UndoAndRedoPlayFromTheNextBar) {
    Listened w;
    w.item("Playbar1")->trigger();
    w.click(w.at("timbrebutton"));
    // Bar 0 is the sound before the timbre click and bar 1 the sound after it. Undo adds bar 2,
    // which must match bar 0, and redo adds bar 3, which must match bar 1.
    ASSERT_EQ(w.output.bars.size(), 2u);
    w.item("Undo1")->trigger();
    ASSERT_EQ(w.output.bars.size(), 3u);
    EXPECT_EQ(w.output.bars[2]->samples, w.output.bars[0]->samples);
    w.item("Redo1")->trigger();
    ASSERT_EQ(w.output.bars.size(), 4u);
    EXPECT_EQ(w.output.bars[3]->samples, w.output.bars[1]->samples);
    EXPECT_EQ(w.output.started, 1) << "the loop keeps running";
}

TEST(Playhead, LightsTheWholeStepHeardAndGoesOnStop) {
    Listened w;
    w.output.status.heardstep = 6;
    w.item("Playbar1")->trigger();
    // Only step 1 has a capital in its object names: "Step1text", but "step6text".
    const auto name = [](int k, const char* part) {
        return (k == 1 ? "Step" : "step") + std::to_string(k) + part;
    };
    const auto number = [&](int k) {
        return w.find<CaptionLabel>(name(k, "text").c_str())->colour();
    };
    const auto ring = [&](int k) { return w.find<ShapeBox>(name(k, "block").c_str())->ring(); };
    // The window takes the step from the output while events run, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.model.view.playhead == 6; }));
    EXPECT_NE(number(6), QColor(looks::black));
    EXPECT_EQ(ring(6), number(6)) << "the block is lit as its number is";
    EXPECT_EQ(number(5), QColor(looks::black));
    EXPECT_EQ(ring(5), std::nullopt);
    // The playhead is apart from the editing cursor, which stays on step 1.
    EXPECT_EQ(w.model.settings.currentstep, 1);
    w.item("Stop1")->trigger();
    EXPECT_EQ(number(6), QColor(looks::black));
    EXPECT_EQ(ring(6), std::nullopt);
}

TEST(PlayMenu, StopIsEnabledOnlyWhileTheBarPlays) {
    Listened w;
    EXPECT_FALSE(w.item("Stop1")->isEnabled());
    w.item("Playbar1")->trigger();
    EXPECT_TRUE(w.item("Stop1")->isEnabled());
    w.key(w.window.get(), Qt::Key_Escape);
    EXPECT_FALSE(w.item("Stop1")->isEnabled());
}

// The output's wake is all it takes: the window does not wait for its slow look.
TEST(Playhead, MovesAsTheOutputWakesTheWindow) {
    Listened w;
    w.item("Playbar1")->trigger();
    ASSERT_TRUE(w.output.wake);
    // Clears what the start has queued, so that the new step below arrives through the wake.
    QCoreApplication::processEvents();
    w.output.status.heardstep = 9;
    w.output.wake();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.model.view.playhead, 9);
    w.item("Stop1")->trigger();
    w.output.status.heardstep = 3;
    w.output.wake();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.model.view.playhead, 0) << "a wake after Stop lights nothing";
}

TEST(Playhead, AFailedBarShowsItsBoxAndEnds) {
    Listened w;
    // The failure is in place before the bar starts, so the window meets it when it next reads the
    // status.
    w.output.status = {false, 0, PlaybackFailure::nodevice};
    w.item("Playbar1")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.model.view.barplaying; }));
    const std::vector<ShellRecord> box = {{ShellEvent::message, "No audio output device found."}};
    EXPECT_EQ(w.shell.events, box);
}

} // namespace
} // namespace plectora
