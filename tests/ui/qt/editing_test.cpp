// Editing in the real main window. Mouse events go through the window as a pointer's would,
// so the control under the pointer gets the press and keeps the release.
#define QTEST_QPA_MOUSE_HANDLING
#include "../fakeshell.h"
#include "app/programflow.h"
#include "ui/qt/controls.h"
#include "ui/qt/looks.h"
#include "ui/qt/mainwindow.h"
#include "ui/qt/pictures.h"
#include <QApplication>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace plectora {
namespace {

// Holds the one QApplication that all tests in this program share. gtest calls SetUp() before the
// first test and TearDown() after the last, so no widget is made without an application.
class QtApplication : public testing::Environment {
public:
    void SetUp() override {
        // Must come before the QApplication is constructed, which picks its platform then.
        // Offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        looks::prepareapplication();
    }
    // Ends the application here rather than during static destruction.
    void TearDown() override { app_.reset(); }

private:
    // QApplication keeps references to argc and argv, so they are members, declared before app_
    // and therefore destroyed after it.
    int argc_ = 1;
    char name_[24] = "qt_editing_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Registers during static initialisation, before the tests run. gtest takes ownership of the
// object, so nothing here deletes it.
const auto* const environment = testing::AddGlobalTestEnvironment(new QtApplication);

// The window after start-up with no pattern file: the default pattern, the cursor on step 1.
struct MainWindow {
    // The order of the members matters: m refers to shell and window to m, so each must be built
    // after what it uses and destroyed before it.
    FakeShell shell;
    MainModel m{shell};
    // The first handler does the start-up: it loads a pattern file that does not exist, which
    // leaves the default pattern. The other two do nothing.
    TMain window{m, FlowHandlers{[this] {
                                     initall(m, {"1", "0", "unused.raw", "missing.pat"});
                                 },
                                 [] {}, [] {}}};

    MainWindow() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Runs the event loop until start-up is done or the wait times out; before that the
        // pattern is not ready to edit.
        EXPECT_TRUE(QTest::qWaitFor([this] { return m.started; }));
    }

    // Looks a control up by its object name, which is case-sensitive: "Step1text" but "step4text".
    // An unknown name fails the test with that name in the message.
    template <class Control = QWidget> Control* control(const char* name) {
        auto* found = window.findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // A point over another control, in the coordinates of the first.
    static QPoint over(QWidget* from, QWidget* to) {
        return from->mapFromGlobal(to->mapToGlobal(to->rect().center()));
    }
    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    std::optional<QColor> fill(const char* name) { return control<ShapeBox>(name)->fill(); }
};

struct EntryCase {
    const char* name;
    // The control to click first, which makes step the current one.
    const char* stepnumber;
    int step;
    const char* fret;
    // The note code that the pressed fret stands for, such as 48 for a3.
    std::uint16_t code;
    Qt::MouseButton button;
    const char* releaseover; // where the pointer is let go
    const char* block;
    QRgb blockcolour;
    std::uint8_t hammer;
    bool lamplit;
    const char* notename;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerEntry : public testing::TestWithParam<EntryCase> {};

// The press enters the note and the release must not change it. In the second case the button goes
// down on d2 and up over he5, and step 1 still gets 53, the code of d2. The right button enters a
// hammer-on, the left a pluck.
TEST_P(PointerEntry, PressAndReleaseEnterTheNote) {
    const EntryCase& c = GetParam();
    MainWindow w;
    w.click(c.stepnumber);
    QWidget* fret = w.control(c.fret);
    QTest::mousePress(fret, c.button);
    // This point may lie far outside fret; its coordinates are still relative to fret, as the
    // calls below expect.
    const QPoint away = MainWindow::over(fret, w.control(c.releaseover));
    QTest::mouseMove(fret, away);
    QTest::mouseRelease(fret, c.button, {}, away);

    const TStepRec& step = w.m.pattern.step(c.step);
    EXPECT_EQ(step.note, c.code);
    EXPECT_EQ(step.level, levelon);
    EXPECT_EQ(step.hammer, c.hammer);
    EXPECT_EQ(w.fill(c.block), QColor(c.blockcolour));
    EXPECT_EQ(w.control<CaptionLabel>(("pitchlabel" + std::to_string(c.step)).c_str())->text(),
              c.notename);
    // The pressed fret keeps its colour after the release, wherever that happened.
    EXPECT_EQ(w.fill(c.fret), QColor(looks::mauve));
    // Drawn afresh for the comparison, so the lamp is compared by its pixels and not by pixmap
    // identity.
    const Pictures pictures = drawpictures();
    const QPixmap& lamp = c.lamplit ? pictures.lamplit : pictures.lampdark;
    EXPECT_EQ(w.control<PictureBox>("hammerled")->picture().toImage(), lamp.toImage());
}

const EntryCase entrycases[] = {
    {"RightButtonHammersOn", "step4text", 4, "a3", 48, Qt::RightButton, "a3", "step4block",
     looks::grey, 1, true, "C3"},
    {"ReleasedOverAnotherFret", "Step1text", 1, "d2", 53, Qt::LeftButton, "he5", "step1block",
     looks::black, 0, false, "E3"},
    {"ReleasedOffTheFretboard", "step7text", 7, "g1", 58, Qt::LeftButton, "Speed", "step7block",
     looks::black, 0, false, "G#3"},
};

INSTANTIATE_TEST_SUITE_P(Pointer, PointerEntry, testing::ValuesIn(entrycases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DampenPopup, RightPressOpensItAndItsBarDampsOnlyThatStep) {
    MainWindow w;
    // Set before the pop-up opens, so that the bar can be seen to start from this step's own
    // value.
    w.m.pattern.step(3).damp = 4;
    QTest::mouseClick(w.control("step3block"), Qt::RightButton);

    QWidget* popup = w.control("dampenpopup");
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->isEnabled());
    QWidget* client = w.window.centralWidget();
    EXPECT_EQ(popup->mapTo(client, QPoint(0, 0)), QPoint(173, 70));
    // childAt gives the topmost child at the pop-up's centre, so this fails if another control
    // covers it.
    EXPECT_TRUE(popup->isAncestorOf(client->childAt(MainWindow::over(client, popup))));

    auto* bar = w.control<QSlider>("localdampbar");
    EXPECT_EQ(bar->value(), 4);
    // Drag the handle past the right end of the bar.
    const int handle = bar->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, bar);
    const int y = bar->height() / 2;
    // The style gives the handle's left edge, and half its length leads to its centre. With a bar
    // 180 wide and a handle of 20, value 4 of 16 lies at 160 * 4 / 16 = 40, so the grip is at 50.
    const QPoint grip(
        bar->style()->sliderPositionFromValue(0, 16, 4, bar->width() - handle) + handle / 2, y);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    // Moves in steps of 10 to beyond the right end, as a drag would; the value must stop at the
    // maximum, 16.
    for (int x = grip.x(); x <= bar->width() + 20; x += 10)
        QTest::mouseMove(bar, QPoint(x, y));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() + 20, y));

    // Checks every step, so damping written to a neighbour is caught: step 3 has 16 and the others
    // still 0.
    for (int k = 1; k <= stepcount; ++k)
        EXPECT_EQ(w.m.pattern.step(k).damp, k == 3 ? 16 : 0) << k;
    EXPECT_TRUE(popup->isVisible());

    // The strip left of the bar is the pop-up's own face.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(4, 8));
    // A click on the face both hides and disables the pop-up, whereas the release of the drag left
    // it open.
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->isEnabled());
}

struct SpeedCase {
    const char* typed;
    // The field's text after the focus has left. It may differ from the number used: "150bpm"
    // stays as typed while the tempo is 150.
    const char* shown;
    std::int16_t tempo;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << "typed [" << c.typed << "]";
}

class SpeedField : public testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedField, ClampsWhenTheFocusLeaves) {
    const SpeedCase& c = GetParam();
    MainWindow w;
    auto* speed = w.control<QLineEdit>("Speed");
    w.click("Speed");
    ASSERT_EQ(QApplication::focusWidget(), speed);
    // Keys go to the window, not to the field, so they reach whichever control has the focus;
    // hence the check above.
    QWindow* keys = w.window.windowHandle();
    // Select all and delete, so the typed text replaces the old tempo. For the empty case this
    // alone leaves the field blank, which then becomes 30.
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Backspace);
    for (const char* p = c.typed; *p != '\0'; ++p)
        QTest::keyClick(keys, *p);
    // While the field has the focus the model takes the raw text, so "500" is still "500" here and
    // turns into 303 only below.
    EXPECT_EQ(w.m.view.speedtext, c.typed);

    // Clicking another field takes the focus away from Speed, and that triggers the clamping.
    w.click("Shuffle");
    EXPECT_EQ(speed->text(), c.shown);
    EXPECT_EQ(w.m.settings.tempo, c.tempo);
    // The tempo is also kept in step 1's setting, so both copies must change together.
    EXPECT_EQ(w.m.pattern.step(1).setting, static_cast<std::uint16_t>(c.tempo));
}

INSTANTIATE_TEST_SUITE_P(Typed, SpeedField,
                         testing::Values(SpeedCase{"25", "30", 30}, SpeedCase{"500", "303", 303},
                                         SpeedCase{"150bpm", "150bpm", 150},
                                         SpeedCase{"", "30", 30}, SpeedCase{"96", "96", 96}));

} // namespace
} // namespace plectora
