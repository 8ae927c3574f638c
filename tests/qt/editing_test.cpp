// Editing in the real main window, with mouse and key events through the window system.
#include "mainharness.h"
#include "qt/controls.h"
#include "qt/looks.h"
#include "qtapplication.h"
#include "support/casename.h"
#include <QApplication>
#include <QMenuBar>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace plectora {
namespace {

// The window after start-up without a pattern file: the default pattern, the cursor on step 1.
struct Started : MainHarness {
    // EXPECT and not ASSERT, because ASSERT returns from the function and can't be used in a
    // constructor.
    Started() { EXPECT_TRUE(start()); }

    // Sent to the native window and not to a widget, so Qt itself works out which widget gets the
    // event. Positions are therefore in window coordinates.
    void move(QPoint p) { QTest::mouseMove(window->windowHandle(), p); }
    // Empty when the box has no fill, which then compares unequal to any colour.
    std::optional<QColor> fill(const std::string& name) {
        return find<ShapeBox>(name.c_str())->fill();
    }
};

struct EntryCase {
    const char* name;
    int step;
    const char* fret;
    std::uint16_t code;
    Qt::MouseButton button;
    const char* releaseover; // where the pointer is let go
    QRgb blockcolour;
    std::uint8_t hammer;
    bool lamplit;
    const char* notename;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case picks a step, presses a fret, and lets go over the same or another control.
class PointerEntry : public testing::TestWithParam<EntryCase> {};

TEST_P(PointerEntry, PressAndReleaseEnterTheNote) {
    const EntryCase& c = GetParam();
    Started w;
    const std::string k = std::to_string(c.step);
    // Clicking the step's number first makes it the step that the fret press writes to.
    w.click(w.at(("step" + k + "text").c_str()));
    w.press(w.at(c.fret), c.button);
    // The pointer travels before the release, so the release can happen over another control. With
    // g1 and "Speed" the note must still be entered.
    w.move(w.at(c.releaseover));
    w.release(w.at(c.releaseover), c.button);

    const TStepRec& step = w.model.pattern.step(c.step);
    EXPECT_EQ(step.note, c.code);
    EXPECT_EQ(step.level, levelon);
    EXPECT_EQ(step.hammer, c.hammer);
    // The block tells how the note was entered: black for a plain note, grey for one hammered on.
    EXPECT_EQ(w.fill("step" + k + "block"), QColor(c.blockcolour));
    EXPECT_EQ(w.find<CaptionLabel>(("pitchlabel" + k).c_str())->text(), c.notename);
    EXPECT_EQ(w.fill(c.fret), QColor(looks::mauve));
    const Pictures& pictures = w.window->pictures();
    const QPixmap& lamp = c.lamplit ? pictures.lamplit : pictures.lampdark;
    // QPixmap has no comparison operator. Copies of a pixmap share its cache key, so equal keys
    // mean the label shows that very picture.
    EXPECT_EQ(w.find<PictureBox>("hammerled")->picture().cacheKey(), lamp.cacheKey());
}

// The codes can't be turned into names by counting semitones: 48 is C3 and 58 is G#3, ten codes
// but eight semitones apart.
const EntryCase entrycases[] = {
    {"RightButtonHammersOn", 4, "a3", 48, Qt::RightButton, "a3", looks::grey, 1, true, "C3"},
    {"ReleasedOffTheFretboard", 7, "g1", 58, Qt::LeftButton, "Speed", looks::black, 0, false,
     "G#3"},
};

INSTANTIATE_TEST_SUITE_P(Pointer, PointerEntry, testing::ValuesIn(entrycases),
                         testsupport::CaseName());

// The second press of a double click must switch the step once, not twice.
TEST(DoubleClick, OnAStepBlockSwitchesTwice) {
    Started w;
    // Sends two full clicks, the second marked as a double click. The step goes on with the first
    // press and off with the second, so its level ends at 0; a third switch would leave it on.
    QTest::mouseDClick(w.window->windowHandle(), Qt::LeftButton, {}, w.at("step6block"));
    EXPECT_EQ(w.model.settings.currentstep, 6);
    EXPECT_EQ(w.model.pattern.step(6).level, 0);
    EXPECT_EQ(w.fill("step6block"), QColor(looks::lightgreen));
}

TEST(DampenPopup, ItsBarDampsOnlyTheRightPressedStep) {
    Started w;
    w.click(w.at("step3block"), Qt::RightButton);
    QWidget* popup = w.find("dampenpopup");
    ASSERT_TRUE(popup->isVisible());
    QWidget* client = w.window->centralWidget();
    // isVisible() says nothing about stacking. Asking which child lies at the popup's centre shows
    // that no other control covers it.
    EXPECT_TRUE(popup->isAncestorOf(client->childAt(popup->geometry().center())));

    // Drag the handle from the left end past the right end of the bar.
    auto* bar = w.find<QSlider>("localdampbar");
    // At the lowest value the middle of the handle lies half its length from the left end.
    // Pressing there grabs the handle; a press on the groove beside it would not start a drag.
    const int handle = bar->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, bar);
    const int y = bar->height() / 2;
    w.press(w.at("localdampbar", QPoint(handle / 2, y)));
    // Moves in steps of 10 pixels and on past the right end, where the value has to stay at its
    // maximum of 16.
    for (int x = handle / 2; x <= bar->width() + 20; x += 10)
        w.move(w.at("localdampbar", QPoint(x, y)));
    w.release(w.at("localdampbar", QPoint(bar->width() + 20, y)));

    // Checks all the steps, so that a value written to the wrong step, or to more than one, is
    // caught.
    for (int k = 1; k <= stepcount; ++k)
        EXPECT_EQ(w.model.pattern.step(k).damp, k == 3 ? 16 : 0) << k;
    EXPECT_TRUE(popup->isVisible());
}

struct FieldCase {
    const char* name;
    const char* field;
    const char* typed;
    const char* shown;
    // The number taken over once the field is left. It can differ from the text: "150bpm" stays as
    // typed but counts as 150.
    std::int16_t value;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.field << " typed [" << c.typed << "]";
}

class NumberField : public testing::TestWithParam<FieldCase> {};

// The tempo goes into step 1's setting word, the shuffle into step 2's.
TEST_P(NumberField, ClampsWhenAClickMovesTheFocus) {
    const FieldCase& c = GetParam();
    const bool tempo = std::string(c.field) == "Speed";
    const char* other = tempo ? "Shuffle" : "Speed";
    Started w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    // Puts the focus in the other field first, so that the next click really moves it into the one
    // under test.
    w.click(w.at(other));
    w.click(w.at(c.field));
    auto* field = w.find<QLineEdit>(c.field);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QWindow* keys = w.window->windowHandle();
    // Selects and deletes the old text, so the typed characters replace it. For the empty case
    // this is the whole edit, as the loop below sends no keys.
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Backspace);
    for (const char* p = c.typed; *p != '\0'; ++p)
        QTest::keyClick(keys, *p);
    // While the user types, the view follows the raw text: "500" is not yet cut to 303. Clamping
    // waits until the focus leaves.
    EXPECT_EQ(tempo ? w.model.view.speedtext : w.model.view.shuffletext, c.typed);

    // Leaving the field is what triggers the check: "25" becomes "30" and "-5" becomes "0".
    w.click(w.at(other));
    EXPECT_EQ(field->text(), c.shown);
    EXPECT_EQ(tempo ? w.model.settings.tempo : w.model.settings.shuffle, c.value);
    // The setting word is unsigned, so the expected value is converted to the same type before the
    // comparison.
    EXPECT_EQ(w.model.pattern.step(tempo ? 1 : 2).setting, static_cast<std::uint16_t>(c.value));
}

INSTANTIATE_TEST_SUITE_P(Typed, NumberField,
                         testing::Values(FieldCase{"TempoBelowRange", "Speed", "25", "30", 30},
                                         FieldCase{"TempoAboveRange", "Speed", "500", "303", 303},
                                         FieldCase{"TempoWithUnit", "Speed", "150bpm", "150bpm",
                                                   150},
                                         FieldCase{"TempoEmpty", "Speed", "", "30", 30},
                                         FieldCase{"TempoInRange", "Speed", "96", "96", 96},
                                         FieldCase{"ShuffleAboveRange", "Shuffle", "75", "50", 50},
                                         FieldCase{"ShuffleNegative", "Shuffle", "-5", "0", 0},
                                         FieldCase{"ShuffleInRange", "Shuffle", "25", "25", 25}),
                         testsupport::CaseName());

// The menu bar takes the keyboard for a while (Alt, or a menu left with Escape): that is no
// move of the user's out of the field, so a typed tempo stays as typed.
struct MenuKeysCase {
    const char* name;
    // Takes the keyboard to the menu bar and back. An ASSERT inside returns from this function
    // alone; the checks that follow in the test still run.
    std::function<void(Started&, QWindow*)> use;
};

void PrintTo(const MenuKeysCase& c, std::ostream* os) {
    *os << c.name;
}

// Sends a press or a release by itself. Alt needs this, because its press carries the Alt modifier
// and its release does not.
void key(QWindow* keys, QTest::KeyAction action, Qt::Key code, Qt::KeyboardModifiers modifiers) {
    QTest::sendKeyEvent(action, keys, code, QString(), modifiers);
}

class MenuKeys : public testing::TestWithParam<MenuKeysCase> {};

TEST_P(MenuKeys, LeaveATypedTempoAlone) {
    Started w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    w.click(w.at("Speed"));
    auto* speed = w.find<QLineEdit>("Speed");
    ASSERT_EQ(QApplication::focusWidget(), speed);
    // Noted before typing. 25 is below the limit of 30, so an early check would change both the
    // text and this tempo.
    const std::int16_t tempo = w.model.settings.tempo;
    QWindow* keys = w.window->windowHandle();
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, '2');
    QTest::keyClick(keys, '5');
    ASSERT_EQ(w.model.view.speedtext, "25");

    GetParam().use(w, keys);
    // Lets pending focus events arrive, so a late check of the field would still be caught below.
    QTest::qWait(50);
    EXPECT_EQ(speed->text(), "25");
    EXPECT_EQ(w.model.view.speedtext, "25");
    EXPECT_EQ(w.model.settings.tempo, tempo);

    // The field still validates once the user does move out of it.
    w.click(w.at("Shuffle"));
    EXPECT_EQ(speed->text(), "30");
}

const MenuKeysCase menukeys[] = {
    {"AltPressedAndReleased",
     [](Started&, QWindow* keys) {
         // Alt pressed and released with no other key in between hands the keyboard to the menu
         // bar; the Escape gives it back.
         key(keys, QTest::Press, Qt::Key_Alt, Qt::AltModifier);
         key(keys, QTest::Release, Qt::Key_Alt, Qt::NoModifier);
         QTest::qWait(20);
         QTest::keyClick(keys, Qt::Key_Escape);
     }},
    {"MenuOpenedAndLeftWithEscape",
     [](Started& w, QWindow* keys) {
         auto* bar = w.window->menuBar();
         const QRect file = bar->actionGeometry(bar->actions().first());
         w.click(bar->mapTo(w.window.get(), file.center()));
         // The menu opens through the event loop, so the popup is waited for before a key is sent
         // to it.
         ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
         QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
         QTest::qWait(20);
         // The first Escape closes the menu, which can leave the keyboard with the menu bar. This
         // second one goes to the window to leave the bar as well.
         QTest::keyClick(keys, Qt::Key_Escape);
     }},
    {"F10AndEscape",
     [](Started&, QWindow* keys) {
         QTest::keyClick(keys, Qt::Key_F10);
         ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
         QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
         QTest::qWait(20);
         QTest::keyClick(keys, Qt::Key_Escape);
     }},
};

INSTANTIATE_TEST_SUITE_P(Focus, MenuKeys, testing::ValuesIn(menukeys), testsupport::CaseName());

// A letter with Alt is a menu key, never text, in a number field.
TEST(NumberField, AltWithALetterTypesNothing) {
    // Shares its suite name with the parameterised tests above without a clash, because those are
    // registered under "Typed/NumberField".
    Started w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    w.click(w.at("Shuffle"));
    auto* shuffle = w.find<QLineEdit>("Shuffle");
    ASSERT_EQ(QApplication::focusWidget(), shuffle);
    // The field holds "0" at the start. If the letter got in, the 5 typed next would give "0m5"
    // instead of "05".
    QTest::keyClick(shuffle, Qt::Key_M, Qt::AltModifier);
    QTest::keyClick(shuffle, '5');
    EXPECT_EQ(shuffle->text(), "05");
    EXPECT_EQ(w.model.view.shuffletext, "05");
}

} // namespace
} // namespace plectora
