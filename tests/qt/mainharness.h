#pragma once
// The main window on the offscreen platform, with a shell that records its boxes, the real
// start-up reading a prepared pattern file, and mouse events that go through the window as a
// user's would (so the press grabs the mouse for its control).
#include "app/programflow.h"
#include "pattern/patternfile.h"
#include "qt/mainwindow.h"
#include "support/fakeshell.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <string>

namespace plectora {

struct PreparedFile {
    Pattern pattern;
    StoredSettings settings;
};

class MainHarness {
public:
    FakeShell shell;
    MainModel model{shell};
    QTemporaryDir dir;
    int initcalls = 0;
    int rendercalls = 0;
    std::unique_ptr<TMain> window;

    // With a host tempo the host passes it (host version 2), else it passes none (version 1).
    explicit MainHarness(const std::optional<PreparedFile>& file = std::nullopt,
                         const char* hosttempo = nullptr) {
        if (file) writepatternfile(path("pattern.pat"), file->pattern, file->settings);
        std::vector<std::string> args = {hosttempo ? "2" : "1", "0", path("sample.raw"),
                                         path("pattern.pat")};
        if (hosttempo) args.emplace_back(hosttempo);
        FlowHandlers flow{[this, args] {
                              ++initcalls;
                              initall(model, args);
                          },
                          [this] { ++rendercalls; }, [this] { closeprog(model); }};
        window = std::make_unique<TMain>(model, flow);
    }

    // Shows the window and waits until start-up has run.
    bool start() {
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) return false;
        return QTest::qWaitFor([this] { return initcalls > 0; });
    }

    std::string path(const char* name) const {
        return QDir(dir.path()).filePath(name).toStdString();
    }

    template <class T = QWidget> T* find(const char* name) const {
        return window->findChild<T*>(name);
    }

    // A point of a control, in the coordinates of the window's own surface.
    QPoint at(const char* name, std::optional<QPoint> inside = std::nullopt) const {
        const QWidget* control = find(name);
        return control->mapTo(window.get(), inside.value_or(control->rect().center()));
    }

    void press(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(window->windowHandle(), button, {}, p);
    }
    void release(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(window->windowHandle(), button, {}, p);
    }
    void click(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        press(p, button);
        release(p, button);
    }
};

} // namespace plectora
