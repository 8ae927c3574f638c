// The three kinds of box as the user sees them: title, icon, text and the one "OK" button.
#include "qt/qtshell.h"
#include "qtapplication.h"
#include "support/casename.h"
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace plectora {
namespace {

struct SeenBox {
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QStringList buttons;
};

// Opens a box through the shell and reads it while it is up, then answers it.
SeenBox seen(const std::function<void(QtShell&)>& open) {
    QtShell shell;
    SeenBox box;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown == nullptr) return;
        box = {shown->windowTitle(), shown->icon(), shown->text(), {}};
        for (QAbstractButton* button : shown->buttons())
            box.buttons << button->text().remove('&');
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

class ShellBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ShellBox, HasItsTitleIconAndOneOkButton) {
    const BoxCase& c = GetParam();
    const SeenBox box = seen([&](QtShell& shell) { c.open(shell, "Disk full."); });
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.text, "Disk full.");
    EXPECT_EQ(box.buttons, QStringList{"OK"});
}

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

TEST(ShellQuit, EndsTheEventLoopOnceTheHandlerHasFinished) {
    QtShell shell;
    bool finished = false;
    QTimer::singleShot(0, [&] {
        shell.requestquit();
        finished = true;
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); }); // never ended: fail, not hang
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(finished);
}

} // namespace
} // namespace plectora
