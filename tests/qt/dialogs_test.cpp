// The Transpose dialog and the About box, driven with real clicks and keys.
#include "qt/aboutform.h"
#include "qt/controls.h"
#include "qt/looks.h"
#include "qt/transposeform.h"
#include "qtapplication.h"
#include "support/displaymodel.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace plectora {
namespace {

// Looks a widget up by object name, at any depth below the window. The check is an EXPECT because
// ASSERT can't be used in a function that returns a value; the name in the message tells which
// lookup failed.
QWidget* child(QWidget& window, const char* name) {
    QWidget* widget = window.findChild<QWidget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void click(QWidget& window, const char* name, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* widget = child(window, name);
    // The event goes straight to the widget, so the position is in the widget's own coordinates,
    // not the window's.
    QTest::mouseClick(widget, button, {}, widget->rect().center());
}

QRgb pixel(QWidget& window, QPoint at) {
    // grab() renders the window with its children into a picture, so this does not depend on what
    // else is on the screen. The point counts picture pixels, which match window coordinates at a
    // device pixel ratio of 1.
    return window.grab().toImage().pixel(at);
}

// Step 1 plays a0 (A2) and is under the cursor.
struct TransposeFormFixture : testing::Test {
    DisplayModel d;
    TransposeDialogModel model;
    // Built from model and d.m, so it has to be declared after both: members are constructed in
    // the order of declaration.
    Ttransposeform form{model, d.m};

    void SetUp() override {
        d.play(1, 45);
        d.m.colourblocks();
        d.m.setactivestep(1);
        open();
    }
    void open() {
        form.show();
        // Waits for the window to be active, not just visible, because keyboard focus and so
        // QApplication::focusWidget() depend on it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Reads the amount from the field, as the user sees it, and not from the model.
    QString shown() { return form.findChild<QLineEdit*>("transposeEdit")->text(); }
};

struct ArrowClick {
    const char* arrow;
    Qt::MouseButton button;
    const char* shown;
};

TEST_F(TransposeFormFixture, ArrowClicksShowTheAmountWithinTwelveEachWay) {
    // One running sequence: each click starts from the amount the row before it left, so the order
    // of the rows matters. 10 + 5 stops at 12 and -8 - 5 stops at -12. The right and middle
    // buttons are tried at -11, where a step down would still be possible, so an unchanged amount
    // shows that the button was ignored and not that the limit held.
    const std::vector<ArrowClick> clicks = {
        {"upfive", Qt::LeftButton, "5"},     {"upfive", Qt::LeftButton, "10"},
        {"upfive", Qt::LeftButton, "12"},    {"upfive", Qt::LeftButton, "12"},
        {"upone", Qt::LeftButton, "12"},     {"downfive", Qt::LeftButton, "7"},
        {"downfive", Qt::LeftButton, "2"},   {"downfive", Qt::LeftButton, "-3"},
        {"downfive", Qt::LeftButton, "-8"},  {"downfive", Qt::LeftButton, "-12"},
        {"downone", Qt::LeftButton, "-12"},  {"upone", Qt::LeftButton, "-11"},
        {"downone", Qt::RightButton, "-11"}, {"downone", Qt::MiddleButton, "-11"},
        {"downone", Qt::LeftButton, "-12"},
    };
    EXPECT_EQ(shown(), "0");
    for (const ArrowClick& c : clicks) {
        click(form, c.arrow, c.button);
        EXPECT_EQ(shown(), c.shown) << c.arrow << " button " << c.button;
    }
}

TEST_F(TransposeFormFixture, EnterTransposesAndClosesWithOk) {
    for (int i = 0; i < 3; ++i)
        click(form, "upone");
    // The key goes to whatever has the focus after the clicks, so the test does not choose a
    // widget that happens to accept Enter.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Along one string the note codes rise by one per fret: a0 is 45, so three frets up is 48,
    // shown as C3.
    EXPECT_EQ(d.m.pattern.step(1).note, 48);
    EXPECT_EQ(d.m.view.label(1), "C3");
}

struct AmountKey {
    Qt::Key key;
    const char* shown;
};

// In the field and on the button alike; the keys go on from a typed amount.
TEST_F(TransposeFormFixture, ArrowKeysAndTypingSetTheAmount) {
    auto* field = form.findChild<QLineEdit*>("transposeEdit");
    auto* button = form.findChild<QPushButton*>("Button1");
    // Starting from 0 the amounts run 1, 2, 7, 6, 1, -4: the arrow keys move by one, the page keys
    // by five.
    const std::vector<AmountKey> keys = {{Qt::Key_Up, "1"},       {Qt::Key_Up, "2"},
                                         {Qt::Key_PageUp, "7"},   {Qt::Key_Down, "6"},
                                         {Qt::Key_PageDown, "1"}, {Qt::Key_PageDown, "-4"}};
    // The casts give both pointers one type, which the braced list needs.
    for (QWidget* to : {static_cast<QWidget*>(field), static_cast<QWidget*>(button)}) {
        // Hiding and opening again puts the amount back to 0; otherwise the second pass would
        // start from the -4 of the first.
        form.hide();
        open();
        to->setFocus();
        for (const AmountKey& k : keys) {
            QTest::keyClick(to, k.key);
            EXPECT_EQ(shown(), k.shown) << to->objectName().toStdString() << " key " << k.key;
        }
    }
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, "-2");
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(shown(), "-1");
    // Takes the 1 off "-1" and leaves the minus sign, so the 4 typed next makes the amount -4.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, "4");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(d.m.pattern.step(1).note, 40) << "A2 four semitones down is F2, E1";
}

TEST_F(TransposeFormFixture, TheCloseBoxTransposesNothing) {
    // Sets an amount of 5 first, so that the unchanged note below proves the amount was dropped.
    click(form, "upfive");
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(d.m.pattern.step(1).note, 45);
}

TEST_F(TransposeFormFixture, TransposeWithNothingSetOnlyCloses) {
    click(form, "Button1");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(d.m.pattern.step(1).note, 45);
}

TEST_F(TransposeFormFixture, ReopeningStartsFromZero) {
    click(form, "upfive");
    click(form, "upone");
    click(form, "upone");
    click(form, "Button1");
    // 5 + 1 + 1 is seven semitones, yet the code goes from 45 to 53, not 52. Codes stand for
    // places on the fretboard and are not a plain semitone count across strings.
    ASSERT_EQ(d.m.pattern.step(1).note, 53);
    open();
    EXPECT_EQ(shown(), "0");
    EXPECT_EQ(model.transposeby, 0);
    // Confirms with the amount at 0. A leftover 7 would move the note a second time.
    click(form, "Button1");
    EXPECT_EQ(d.m.pattern.step(1).note, 53);
}

TEST_F(TransposeFormFixture, LooksAsLaidOut) {
    EXPECT_EQ(form.windowTitle(), "Transpose...");
    EXPECT_EQ(form.size(), QSize(176, 129));
    // A point near the lower left corner, clear of the controls, so it shows the background.
    EXPECT_EQ(pixel(form, {2, 125}), looks::maroon);
    EXPECT_FALSE(form.findChild<QLineEdit*>("transposeEdit")->isReadOnly());
    EXPECT_TRUE(form.findChild<QPushButton*>("Button1")->isDefault());
    const std::vector<std::pair<const char*, const char*>> tooltips = {
        {"downfive", "Five frets lower"},
        {"downone", "One fret lower"},
        {"upone", "One fret higher"},
        {"upfive", "Five frets higher"},
        {"transposeEdit", "Cannot transpose more than 12 frets"},
    };
    for (const auto& [name, tip] : tooltips)
        EXPECT_EQ(child(form, name)->toolTip(), tip) << name;
}

TEST(AboutBox, ShowsItsTextsAndClosesWithOk) {
    Tform2 about;
    about.show();
    // Exposed is enough here, since this test sends a mouse click and no keys.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.windowTitle(), "About..");
    EXPECT_EQ(about.size(), QSize(417, 177));
    EXPECT_EQ(pixel(about, {2, 2}), looks::maroon);
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"Label5", "Plectora"},
        {"Label1", "Plectora plucked string synth"},
        {"Label2", "Version 1.15 February 2002"},
        {"Label6", "Thanks to the author of Tu for making this plugin possible,"},
        {"Label7", "and to everyone who downloaded and used this plugin-"},
        {"Label8", "thanks for being interested in it."},
        {"Label9", "For more information see the readme file."},
    };
    // The cast is to a reference, so a child of another type throws and fails the test instead of
    // being passed over.
    for (const auto& [name, text] : texts)
        EXPECT_EQ(dynamic_cast<CaptionLabel&>(*child(about, name)).text(), text) << name;
    EXPECT_EQ(child(about, "Label1")->toolTip(), "KArplus STrong plucked string synthesiser");
    // Run from the build folder, the guide is named where the install puts it.
    const QString guide = child(about, "Label9")->toolTip();
    // Only both ends of the text are compared, because the install folder between them depends on
    // the build. The slash after the colon requires an absolute path.
    EXPECT_TRUE(guide.startsWith("The user guide: /")) << guide.toStdString();
    EXPECT_TRUE(guide.endsWith("/share/doc/plectora/README.md")) << guide.toStdString();
    EXPECT_EQ(about.accessibleDescription(), guide);

    // Collects what can take the focus at any depth. The button has to be the sole entry, so the
    // labels must not accept focus.
    std::vector<QString> focusable;
    for (QWidget* w : about.findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus) focusable.push_back(w->objectName());
    EXPECT_EQ(focusable, std::vector<QString>{"Button1"});

    click(about, "Button1");
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

} // namespace
} // namespace plectora
