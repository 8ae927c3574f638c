// The three kinds of box as the user sees them: title, icon, text and the one "OK" button.
#include "qt/qtshell.h"
#include "qtapplication.h"
#include <QAbstractButton>
#include <QMessageBox>
#include <QProxyStyle>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace plectora {
namespace {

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
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown == nullptr) return;
        box = {shown->windowTitle(), shown->icon(), shown->text(), {}};
        for (QAbstractButton* button : shown->buttons()) {
            box.buttons << button->text().remove('&');
            if (!button->icon().isNull()) ++box.buttonicons;
        }
        shown->accept();
    });
    open(shell);
    return box;
}

struct BoxCase {
    const char* kind;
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
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.kind;
}

class ShellBox : public ::testing::TestWithParam<BoxCase> {
protected:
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

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShellBox,
    ::testing::Values(BoxCase{"message", [](QtShell& s, const std::string& t) { s.showmessage(t); },
                              "Plectora V1.1", QMessageBox::NoIcon},
                      BoxCase{"information",
                              [](QtShell& s, const std::string& t) { s.showinformation(t); },
                              "Information", QMessageBox::Information},
                      BoxCase{"error", [](QtShell& s, const std::string& t) { s.showerror(t); },
                              "Plectora V1.1", QMessageBox::Critical}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.kind); });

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
