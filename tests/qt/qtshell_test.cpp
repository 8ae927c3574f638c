// The three kinds of box as the user sees them: title, icon, text and the one "OK" button; the
// main window behind a box; the quit request.
#include "app/programflow.h"
#include "pattern/patternfile.h"
#include "qt/controls.h"
#include "qt/mainwindow.h"
#include "qt/qtshell.h"
#include "qtapplication.h"
#include "support/casename.h"
#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace plectora {
namespace {

// Keeps the defaults below when no message box was the active modal widget, so the checks on title
// and text then fail.
struct SeenBox {
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QStringList buttons;
    int buttonicons = 0; // buttons that show an icon
};

// Opens a box through the shell and reads it while it is up, then answers it.
SeenBox seen(const std::function<void(QtShell&)>& open) {
    QtShell shell;
    SeenBox box;
    // Queued before open runs, so it fires inside the event loop in which the box waits. Queued
    // afterwards, it would come only once the box had closed.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown == nullptr) return;
        // The list stops at the buttons, so buttonicons takes its default of 0 before the loop
        // counts.
        box = {shown->windowTitle(), shown->icon(), shown->text(), {}};
        for (QAbstractButton* button : shown->buttons()) {
            // Without the shortcut marker "&OK" and "OK" compare alike.
            box.buttons << button->text().remove('&');
            if (!button->icon().isNull()) ++box.buttonicons;
        }
        // Ends the box's own loop, so that open returns; otherwise the test would wait for a user.
        shown->accept();
    });
    open(shell);
    return box;
}

struct BoxCase {
    const char* name;
    std::function<void(QtShell&, const std::string&)> open;
    const char* title;
    QMessageBox::Icon icon;
};

// Gives standard buttons icons, as the desktop theme of the xcb platform does.
class IconButtonsStyle : public QProxyStyle {
public:
    IconButtonsStyle() : QProxyStyle("Fusion") {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        // Forced on, so that the icon count of 0 which the test expects cannot come merely from a
        // style that gives no icons.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of BoxCase; without
// it a failing case is printed as raw bytes.
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class ShellBox : public ::testing::TestWithParam<BoxCase> {
protected:
    // The application takes ownership of the style and deletes the one before it. The style holds
    // for the whole executable, so TearDown puts Fusion back for the tests that follow.
    void SetUp() override { QApplication::setStyle(new IconButtonsStyle); }
    void TearDown() override { QApplication::setStyle("Fusion"); }
};

TEST_P(ShellBox, HasItsTitleIconAndOneOkButton) {
    const BoxCase& c = GetParam();
    const SeenBox box = seen([&](QtShell& shell) { c.open(shell, "Disk full."); });
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.text, "Disk full.");
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    EXPECT_EQ(box.buttonicons, 0) << "a plain OK button, as every button of the windows";
}

// Message and error share a title, so only the icon tells those two apart.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShellBox,
    ::testing::Values(BoxCase{"message", [](QtShell& s, const std::string& t) { s.showmessage(t); },
                              "Plectora V1.1", QMessageBox::NoIcon},
                      BoxCase{"information",
                              [](QtShell& s, const std::string& t) { s.showinformation(t); },
                              "Information", QMessageBox::Information},
                      BoxCase{"error", [](QtShell& s, const std::string& t) { s.showerror(t); },
                              "Plectora V1.1", QMessageBox::Critical}),
    testsupport::CaseName());

// The window behind a box that a handler shows: start-up on a prepared pattern file, with the
// real shell, read while the first box is up.
struct Behind {
    bool boxshown = false;
    QString text; // the box's
    QString speed;
    QString pitchlabel1;
    bool loopledlit = false;
};

// Runs a real start-up on the file that writepattern makes, and copies what the window shows while
// a box is open. The shell, model and window are declared in this order because each later one
// uses an earlier one; they are destroyed in reverse.
Behind behindstartupbox(const std::function<void(const std::string&)>& writepattern) {
    QTemporaryDir dir;
    const std::string pattern = QDir(dir.path()).filePath("pattern.pat").toStdString();
    writepattern(pattern);
    QtShell shell;
    MainModel model(shell);
    bool started = false;
    const std::vector<std::string> args = {"1", "0", pattern + ".raw", pattern};
    // started is set before initall, since initall does not return while a box is up.
    TMain window(model, {[&] {
                             started = true;
                             initall(model, args);
                         },
                         [] {}, [] {}});
    // Comes after construction because the window needs the model, and the model needs the shell.
    shell.setowner(&window, [&window] { window.drawview(); });

    Behind seen;
    QTimer poll;
    // Ticks do nothing until a box is up. The timer repeats, so a further box would be answered
    // too and could not block start-up.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        seen.boxshown = true;
        seen.text = box->text();
        seen.speed = window.findChild<QLineEdit*>("Speed")->text();
        seen.pitchlabel1 = window.findChild<CaptionLabel*>("pitchlabel1")->text();
        // Copies of one picture share a cacheKey, so this tells which picture is shown without
        // comparing pixels.
        seen.loopledlit = window.findChild<PictureBox*>("loopled")->picture().cacheKey() ==
                          window.pictures().lamplit.cacheKey();
        box->accept();
    });
    // Runs before the window is shown, so that it is already ticking when start-up opens a box.
    poll.start(10);
    window.show();
    // An ASSERT cannot be used in a function that returns a value; the callers assert boxshown
    // instead.
    EXPECT_TRUE(QTest::qWaitFor([&] { return started && seen.boxshown; }));
    return seen;
}

// Step 1 plays a3 (C3).
Pattern riff() {
    Pattern p;
    defaultpattern(p);
    p.step(1).note = 48;
    p.step(1).level = levelon;
    return p;
}

// Tempo 140 and the label both have to come from the file: step 1 is stored as 48 (C3), and 48 + 2
// = 50 is D3.
TEST(WindowBehindBox, ShowsTheLoadedPatternBehindTheOldVersionMessage) {
    const Behind seen = behindstartupbox([](const std::string& path) {
        StoredSettings settings;
        settings.tempo = 140;
        settings.version = 0;
        writepatternfile(path, riff(), settings);
    });
    ASSERT_TRUE(seen.boxshown);
    EXPECT_EQ(seen.text, "Plectora v1.0 loop imported!");
    EXPECT_EQ(seen.speed, "140");
    EXPECT_TRUE(seen.loopledlit);
    EXPECT_EQ(seen.pitchlabel1, "D3"); // a 1.0 file's note codes are raised by 2
}

TEST(WindowBehindBox, ShowsStartUpsDisplayBehindTheErrorBox) {
    const Behind seen = behindstartupbox([](const std::string& path) {
        // The count constructor is needed here, as a string made from a literal would end at its
        // first zero byte.
        std::ofstream(path, std::ios::binary) << std::string(20, '\0');
    });
    ASSERT_TRUE(seen.boxshown);
    EXPECT_EQ(seen.text, "Read beyond end of file.");
    EXPECT_TRUE(seen.loopledlit);
}

TEST(ShellQuit, EndsTheEventLoopOnceTheHandlerHasFinished) {
    QtShell shell;
    bool finished = false;
    // Runs once exec has started. finished is set after the request, which shows that requestquit
    // returns to its handler instead of cutting it short.
    QTimer::singleShot(0, [&] {
        shell.requestquit();
        finished = true;
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); }); // never ended: fail, not hang
    // A normal quit gives 0, the time limit above gives 1.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(finished);
}

} // namespace
} // namespace plectora
