// The window as the plugin's editor, linked over a socket pair as the UI library links it:
// the host's playhead, a pattern the host brings, Cancel, and the title naming the instance.
#include "lv2ui/editorprotocol.h"
#include "qt/controls.h"
#include "qt/looks.h"
#include "qt/mainmenu.h"
#include "qt/mainwindow.h"
#include "qt/plugineditor.h"
#include "qtapplication.h"
#include <QAction>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace plectora {
namespace {

using namespace editorlink;

PatternBytes demobytes() {
    std::ifstream in(PLECTORA_DEMO_PATTERN, std::ios::binary);
    const std::vector<char> read{std::istreambuf_iterator<char>(in), {}};
    PatternBytes bytes{};
    std::copy_n(read.begin(), std::min(read.size(), bytes.size()), bytes.begin());
    return bytes;
}

// The UI library's end of the link, and the editor on the other.
class HostedEditor : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0, sockets), 0);
    }
    void TearDown() override {
        editor.reset();
        close(sockets[0]);
        close(sockets[1]);
    }
    // Opens the editor as the UI library's opening left it, and waits until it is ready.
    void open(EditorOpening opening) {
        editor = std::make_unique<PluginEditor>(sockets[1], std::move(opening));
        bool ready = false;
        editor->window().onready = [&ready] { ready = true; };
        editor->window().show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready; }));
    }
    void tell(Kind kind, const void* body = nullptr, std::size_t size = 0) {
        ASSERT_TRUE(send(sockets[0], kind, body, size));
    }
    // The patterns the editor has sent so far.
    std::vector<PatternBytes> patterns() {
        for (bool ended = false;;) {
            const std::optional<Message> message = receive(sockets[0], ended);
            if (!message) break;
            if (message->kind != Kind::pattern) continue;
            PatternBytes bytes{};
            std::copy(message->body.begin(), message->body.end(), bytes.begin());
            received.push_back(bytes);
        }
        return received;
    }
    template <class T> T* find(const char* name) { return editor->window().findChild<T*>(name); }

    int sockets[2] = {-1, -1};
    std::unique_ptr<PluginEditor> editor;
    std::vector<PatternBytes> received;
};

// The host's playhead lights the step it plays, the last one too, and 0 lights none.
TEST_F(HostedEditor, LightsTheStepTheHostPlays) {
    open({"", "", demobytes(), std::nullopt});
    const auto lit = [&](int k) {
        const std::string name = (k == 1 ? "Step" : "step") + std::to_string(k) + "text";
        return find<CaptionLabel>(name.c_str())->colour() != QColor(looks::black);
    };
    for (const std::uint8_t step : {1, 16, 0}) {
        tell(Kind::step, &step, 1);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (int k = 1; k <= stepcount; ++k)
                if (lit(k) != (k == step)) return false;
            return true;
        })) << "step "
            << int(step);
    }
}

// Cancel puts back the pattern the host brought last, not the one the window opened with.
TEST_F(HostedEditor, CancelPutsBackTheHostsNewestPattern) {
    const PatternBytes opened = demobytes();
    PatternBytes brought = opened;
    brought[3] = 0; // step 1 silent, as a file changed on disk may bring
    open({"", "", opened, std::nullopt});
    tell(Kind::pattern, brought.data(), brought.size());
    QTest::qWait(100);
    EXPECT_TRUE(patterns().empty()) << "the host's own pattern is not sent back";
    editor->window().menu().cancel->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !patterns().empty(); }));
    EXPECT_EQ(patterns().back(), brought);
}

// The title names the instance where the host gives a name, before the program's caption;
// without one it is the caption alone.
TEST_F(HostedEditor, TheTitleNamesTheInstance) {
    const QString caption = "Plectora V1.15 - KArplus STrong plucked string synth plugin for Tu";
    open({"", "Audio 2: Plectora", demobytes(), std::nullopt});
    EXPECT_EQ(editor->window().windowTitle(), "Audio 2: Plectora - " + caption);
    editor.reset();
    open({"", "", demobytes(), std::nullopt});
    EXPECT_EQ(editor->window().windowTitle(), caption);
}

} // namespace
} // namespace plectora
