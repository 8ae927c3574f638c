// The keyboard alone reaches every control of the main window in reading order, presses it,
// and a ring shows where the focus is; every control it reaches says what it does.
#include "mainharness.h"
#include "qtapplication.h"
#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace plectora {
namespace {

struct Reached : MainHarness {
    Reached() {
        EXPECT_TRUE(start());
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        find<QLineEdit>("Speed")->setFocus();
    }
    std::string focused() const {
        QWidget* w = QApplication::focusWidget();
        return w != nullptr ? w->objectName().toStdString() : "";
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }
};

// The names Tab meets, from the tempo field round to it again.
std::vector<std::string> readingnames() {
    std::vector<std::string> names = {"Speed", "Shuffle", "globaldampbar"};
    for (int k = 1; k <= stepcount; ++k) {
        names.push_back((k == 1 ? "Step" : "step") + std::to_string(k) + "text");
        names.push_back("step" + std::to_string(k) + "block");
    }
    return names;
}

TEST(Keyboard, TabWalksEveryControlInReadingOrderAndBackAgain) {
    Reached w;
    std::vector<std::string> forward = {w.focused()};
    for (int i = 0; i < 200 && (forward.size() == 1 || forward.back() != "Speed"); ++i) {
        w.key(Qt::Key_Tab);
        forward.push_back(w.focused());
    }
    const std::vector<std::string> first = readingnames();
    ASSERT_GT(forward.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(forward.begin(), forward.begin() + first.size()), first);
    // Then the fret positions row by row, the four switches, play and Render and go.
    const std::vector<std::string> last = {"hammerbutton", "advbutton",  "timbrebutton",
                                           "Outputbutton", "playbutton", "renderbutton",
                                           "Speed"};
    ASSERT_GE(forward.size(), last.size());
    EXPECT_EQ(std::vector<std::string>(forward.end() - last.size(), forward.end()), last);
    EXPECT_EQ(forward.size(), first.size() + fretpositioncount + last.size());
    // The fret positions row by row, each row from the left.
    QWidget* client = w.find("client");
    const auto place = [&](std::size_t i) {
        return w.find(forward[i].c_str())->mapTo(client, QPoint(0, 0));
    };
    for (std::size_t i = first.size() + 1; i < first.size() + fretpositioncount; ++i) {
        const QPoint before = place(i - 1), now = place(i);
        EXPECT_TRUE(now.y() > before.y() + 6 ||
                    (std::abs(now.y() - before.y()) <= 6 && now.x() > before.x()))
            << forward[i - 1] << " before " << forward[i];
    }

    std::vector<std::string> backward = {w.focused()};
    for (std::size_t i = 1; i < forward.size(); ++i) {
        w.key(Qt::Key_Backtab);
        backward.push_back(w.focused());
    }
    EXPECT_EQ(backward, std::vector<std::string>(forward.rbegin(), forward.rend()));
}

// Every control Tab reaches tells what it does when the pointer rests on it, but for the step
// bar's numbers and blocks, which the window shows without one.
TEST(Keyboard, EveryControlItReachesHasATooltip) {
    Reached w;
    for (int i = 0; i < 120; ++i) {
        QWidget* focus = QApplication::focusWidget();
        const bool stepbar = focus->parentWidget()->objectName() == "Panel2";
        EXPECT_NE(focus->toolTip().isEmpty(), !stepbar) << focus->objectName().toStdString();
        w.key(Qt::Key_Tab);
        if (w.focused() == "Speed") break;
    }
}

// Return presses with the left button, Shift+Return with the right; the ring surrounds the
// control in focus and leaves the fields alone.
TEST(Keyboard, ReturnPressesAndTheRingShowsTheFocus) {
    Reached w;
    QWidget* ring = w.find("focusring");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible()) << "a field shows its own focus";
    while (w.focused() != "step3block")
        w.key(Qt::Key_Tab);
    QWidget* block = w.find("step3block");
    EXPECT_TRUE(ring->isVisible());
    EXPECT_TRUE(ring->geometry().contains(
        QRect(block->mapTo(ring->parentWidget(), QPoint(0, 0)), block->size())));
    const QImage shot = w.window->grab().toImage();
    const QPoint corner = ring->mapTo(w.window.get(), QPoint(0, 0));
    EXPECT_EQ(shot.pixel(corner), qRgb(255, 215, 0)) << "the ring is drawn";

    w.key(Qt::Key_Return);
    EXPECT_EQ(w.model.settings.currentstep, 3);
    EXPECT_TRUE(stepplays(w.model.pattern.step(3)));
    w.key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(w.model.view.dampenpopup.visible) << "the right button's damping pop-up";

    while (w.focused() != "E0")
        w.key(Qt::Key_Tab);
    w.key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(w.model.pattern.step(3).note, firstfret);
    EXPECT_EQ(w.model.pattern.step(3).hammer, 1) << "the right button enters a hammer-on";
}

} // namespace
} // namespace plectora
