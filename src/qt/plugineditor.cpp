#include "qt/plugineditor.h"

#include "app/hosteditor.h"
#include "app/listening.h"
#include "app/programflow.h"
#include "lv2ui/editorprotocol.h"
#include "qt/aboutform.h"
#include "qt/displaycheck.h"
#include "qt/embedding.h"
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
std::optional<EditorOpening> readopening(int fd) {
    EditorOpening opening;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(openwait);
    for (;;) {
        bool ended = false;
        while (std::optional<Message> message = receive(fd, ended)) {
            if (message->kind == Kind::opened) return opening;
            if (message->kind == Kind::path)
                opening.path.assign(message->body.begin(), message->body.end());
            if (message->kind == Kind::pattern) opening.bytes = asbytes(*message);
            if (message->kind == Kind::name)
                opening.name.assign(message->body.begin(), message->body.end());
            if (message->kind == Kind::embed) {
                std::uint32_t window = 0;
                std::copy(message->body.begin(), message->body.end(),
                          reinterpret_cast<std::uint8_t*>(&window));
                opening.embed = window;
            }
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

struct PluginEditor::Parts {
    Parts(int link, EditorOpening first)
        : fd(link), opening(std::move(first)), playback(fd, [this] { preview(); }),
          listening(playback),
          window(model, FlowHandlers{[this] { open(); },
                                     [this] {
                                         stopplaying(model, listening);
                                         sendlast(storehostpattern(model));
                                     },
                                     [this] {
                                         stopplaying(model, listening);
                                         sendlast(opening.bytes ? *opening.bytes : sent);
                                     }}),
          about(&window), transposeform(transposemodel, model, &window),
          news(fd, QSocketNotifier::Read) {
        model.host.patternfile = opening.path;
        window.setlistening(&listening);
        shell.setowner(&window, [this] { window.drawview(); });
        window.setdialogs(&about, &transposeform);
        explainhostcontrols(window);
        if (frame) embedwindow(window, *frame);
        // Two instances' windows told apart, the program's caption kept after the name.
        if (!opening.name.empty())
            window.setWindowTitle(QString::fromStdString(opening.name) + " - " +
                                  window.windowTitle());
        // Every edit reaches the plugin within a tick: the window's bytes against those sent.
        sender.setInterval(sendinterval);
        QObject::connect(&sender, &QTimer::timeout, [this] { sendedit(); });
        sender.start();
        QObject::connect(&news, &QSocketNotifier::activated, [this] { takenews(); });
    }

    void open() {
        openhostpattern(model, opening.bytes);
        sent = opening.bytes ? *opening.bytes : shownpattern(model);
        opened = true;
    }

    // Render and go or Cancel: the last pattern, once; the window's close after either of
    // them is no second Cancel.
    void sendlast(const PatternBytes& bytes) {
        if (finished) return;
        finished = sendwithin(fd, lastwait, Kind::pattern, bytes.data(), bytes.size());
        shell.requestquit();
    }

    void preview() {
        const protocol::PreviewBytes note =
            protocol::packpreview({model.settings.currentstep, shownpattern(model)});
        send(fd, Kind::preview, note.data(), note.size());
    }

    void sendedit() {
        if (!opened || finished) return;
        const PatternBytes now = shownpattern(model);
        if (now != sent && send(fd, Kind::pattern, now.data(), now.size())) sent = now;
    }

    void takenews() {
        bool ended = false;
        for (int i = 0; i < 64; ++i) {
            const std::optional<Message> message = receive(fd, ended);
            if (!message) break;
            if (message->kind == Kind::step) {
                playback.setstep(message->body[0]);
                if (!model.view.barplaying) {
                    model.view.playhead = message->body[0];
                    window.drawview();
                }
            } else if (message->kind == Kind::pattern && !opened) {
                opening.bytes = asbytes(*message); // still the pattern the window opens with
            } else if (message->kind == Kind::pattern) {
                const PatternBytes bytes = asbytes(*message);
                window.outsideedit("Pattern from the host", [&] { takehostpattern(model, bytes); });
                sent = shownpattern(model);
                opening.bytes = bytes; // what Cancel goes back to: the host's newest
            } else if (message->kind == Kind::raise) {
                window.showNormal();
                window.raise();
                window.activateWindow();
            }
        }
        // The host has closed the editor or ended: the window goes without a word (and
        // without being asked to close, which a window inside a host's cannot be).
        if (ended) shell.requestquit();
    }

    int fd;
    EditorOpening opening;
    QtShell shell;
    MainModel model{shell};
    TransposeDialogModel transposemodel;
    HostPlayback playback;
    Listening listening;
    PatternBytes sent{}; // what the plugin plays, as far as the window knows
    bool opened = false;
    bool finished = false; // Render and go or Cancel has sent the last pattern
    // The host's frame, kept while the window inside it lives.
    std::unique_ptr<QWindow> frame = opening.embed ? foreignframe(*opening.embed) : nullptr;
    TMain window;
    Tform2 about;
    Ttransposeform transposeform;
    QTimer sender;
    QSocketNotifier news;
};

PluginEditor::PluginEditor(int fd, EditorOpening opening)
    : parts_(std::make_unique<Parts>(fd, std::move(opening))) {}

PluginEditor::~PluginEditor() = default;

TMain& PluginEditor::window() {
    return parts_->window;
}

int runplugineditor(const std::vector<std::string>& args, char** argv) {
    const std::optional<int> fd = linkdescriptor(args);
    if (!fd) {
        std::fprintf(stderr, "plectora: %s is started by the plugin's UI with a socket\n",
                     editorparameter);
        return 2;
    }
    std::optional<EditorOpening> opening = readopening(*fd);
    if (!opening) return 0;
    if (const std::optional<std::string> problem = displayproblem()) {
        std::fprintf(stderr, "plectora: %s\n", problem->c_str());
        return 0;
    }
    int qtargc = 1;
    QApplication application(qtargc, argv);
    looks::prepareapplication();
    looks::setwindowicon();
    {
        PluginEditor editor(*fd, std::move(*opening));
        editor.window().show();
        application.exec();
    }
    close(*fd);
    return 0;
}

} // namespace plectora
