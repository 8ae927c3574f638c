#include "qt/plugineditor.h"

#include "app/hosteditor.h"
#include "app/listening.h"
#include "app/programflow.h"
#include "lv2ui/editorprotocol.h"
#include "qt/aboutform.h"
#include "qt/displaycheck.h"
#include "qt/hostplayback.h"
#include "qt/looks.h"
#include "qt/mainwindow.h"
#include "qt/qtshell.h"
#include "qt/transposeform.h"
#include <QApplication>
#include <QMenu>
#include <QSocketNotifier>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plectora {

namespace {

using namespace editorlink;
using namespace std::chrono_literals;

// How long the editor waits for what it opens with, and for room for its last message.
constexpr int openwait = 10000;
constexpr int lastwait = 1000;
// How often the window's pattern is compared with what the plugin has.
constexpr auto sendinterval = 10ms;

const char* const tempotip =
    "Inside a host the bar follows the host's tempo while it rolls; this tempo is the "
    "pattern's own, for auditions and for hosts that send none.";
const char* const synctip = "Inside a host the bar always follows the host's tempo.";

struct Opening {
    std::string path;
    std::optional<PatternBytes> bytes;
};

std::optional<int> linkdescriptor(const std::vector<std::string>& args) {
    if (args.size() != 2) return std::nullopt;
    char* end = nullptr;
    const long fd = std::strtol(args[1].c_str(), &end, 10);
    if (end == args[1].c_str() || *end != '\0' || fd < 0 || fd > 1024) return std::nullopt;
    int type = 0;
    socklen_t size = sizeof type;
    if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_TYPE, &type, &size) != 0 ||
        type != SOCK_SEQPACKET)
        return std::nullopt;
    return static_cast<int>(fd);
}

PatternBytes asbytes(const Message& message) {
    PatternBytes bytes{};
    std::copy(message.body.begin(), message.body.end(), bytes.begin());
    return bytes;
}

// What the UI library sends before "opened"; nothing when the link ends first or too late.
std::optional<Opening> readopening(int fd) {
    Opening opening;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(openwait);
    for (;;) {
        bool ended = false;
        while (std::optional<Message> message = receive(fd, ended)) {
            if (message->kind == Kind::opened) return opening;
            if (message->kind == Kind::path)
                opening.path.assign(message->body.begin(), message->body.end());
            if (message->kind == Kind::pattern) opening.bytes = asbytes(*message);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (ended || left.count() <= 0) return std::nullopt;
        pollfd in{fd, POLLIN, 0};
        poll(&in, 1, static_cast<int>(left.count()));
    }
}

void explainhostcontrols(TMain& window) {
    if (auto* speed = window.findChild<QWidget*>("Speed")) speed->setToolTip(tempotip);
    if (auto* sync = window.findChild<QAction*>("SynchronizetempowithTu1")) {
        sync->setToolTip(synctip);
        sync->setStatusTip(synctip);
    }
    if (auto* manipulate = window.findChild<QMenu*>("Transpose1"))
        manipulate->setToolTipsVisible(true);
}

} // namespace

int runplugineditor(const std::vector<std::string>& args, char** argv) {
    const std::optional<int> fd = linkdescriptor(args);
    if (!fd) {
        std::fprintf(stderr, "plectora: %s is started by the plugin's UI with a socket\n",
                     editorparameter);
        return 2;
    }
    // The UI library reaps the process it started at once; the editor lives on in a child,
    // and ends when the link closes.
    if (const pid_t child = fork(); child != 0) _exit(child < 0 ? 1 : 0);
    std::optional<Opening> opening = readopening(*fd);
    if (!opening) return 0;
    if (const std::optional<std::string> problem = displayproblem()) {
        std::fprintf(stderr, "plectora: %s\n", problem->c_str());
        return 0;
    }
    int qtargc = 1;
    QApplication application(qtargc, argv);
    looks::prepareapplication();
    looks::setwindowicon();

    QtShell shell;
    MainModel model(shell);
    model.host.patternfile = opening->path;
    TransposeDialogModel transposemodel;
    HostPlayback playback(*fd, [&] {
        std::array<std::uint8_t, previewsize> note{};
        note[0] = static_cast<std::uint8_t>(model.settings.currentstep);
        const PatternBytes bytes = shownpattern(model);
        std::copy(bytes.begin(), bytes.end(), note.begin() + 1);
        send(*fd, Kind::preview, note.data(), note.size());
    });
    Listening listening(playback);
    PatternBytes sent{}; // what the plugin plays, as far as the window knows
    bool opened = false;
    bool finished = false; // Render and go or Cancel has sent the last pattern
    // The window's close after either of them is no second Cancel.
    const auto sendlast = [&](const PatternBytes& bytes) {
        if (finished) return;
        finished = sendwithin(*fd, lastwait, Kind::pattern, bytes.data(), bytes.size());
        shell.requestquit();
    };
    FlowHandlers flow{[&] {
                          openhostpattern(model, opening->bytes);
                          sent = opening->bytes ? *opening->bytes : shownpattern(model);
                          opened = true;
                      },
                      [&] {
                          stopplaying(model, listening);
                          sendlast(storehostpattern(model));
                      },
                      [&] {
                          stopplaying(model, listening);
                          sendlast(opening->bytes ? *opening->bytes : sent);
                      }};
    TMain window(model, flow);
    window.setlistening(&listening);
    shell.setowner(&window, [&window] { window.drawview(); });
    Tform2 about(&window);
    Ttransposeform transposeform(transposemodel, model, &window);
    window.setdialogs(&about, &transposeform);
    explainhostcontrols(window);

    // Every edit reaches the plugin within a tick: the window's bytes against those sent.
    QTimer sender;
    sender.setInterval(sendinterval);
    QObject::connect(&sender, &QTimer::timeout, [&] {
        if (!opened || finished) return;
        const PatternBytes now = shownpattern(model);
        if (now != sent && send(*fd, Kind::pattern, now.data(), now.size())) sent = now;
    });
    sender.start();

    QSocketNotifier news(*fd, QSocketNotifier::Read);
    QObject::connect(&news, &QSocketNotifier::activated, [&] {
        bool ended = false;
        for (int i = 0; i < 64; ++i) {
            const std::optional<Message> message = receive(*fd, ended);
            if (!message) break;
            if (message->kind == Kind::step) {
                playback.setstep(message->body[0]);
                if (!model.view.barplaying) {
                    model.view.playhead = message->body[0];
                    window.drawview();
                }
            } else if (message->kind == Kind::pattern && !opened) {
                opening->bytes = asbytes(*message); // still the pattern the window opens with
            } else if (message->kind == Kind::pattern) {
                const PatternBytes bytes = asbytes(*message);
                window.outsideedit("Pattern from the host", [&] { takehostpattern(model, bytes); });
                sent = shownpattern(model);
                opening->bytes = bytes; // what Cancel goes back to: the host's newest
            } else if (message->kind == Kind::raise) {
                window.showNormal();
                window.raise();
                window.activateWindow();
            }
        }
        // The host has closed the editor or ended: the window goes without a word.
        if (ended) QCoreApplication::quit();
    });

    window.show();
    application.exec();
    close(*fd);
    return 0;
}

} // namespace plectora
