// The host thread's time to start the plugin's editor, in a host holding a resident size of
// its own: the UI library's show and the idle call after it (the editor started by
// posix_spawn), against a peer doing the same start by fork and exec, whose child copies the
// host's page tables. The two take turns, round by round; between rounds the editor ends and
// its process is reaped, outside the times. Pin it to one core (scripts/bench-editorstart.sh).
// Usage: plectora-bench-editorstart [MEGABYTES [ROUNDS]]
#include "lv2protocol/protocol.h"
#include "lv2ui/editorui.h"
#include "support/childprocesses.h"
#include "support/patchset.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace plectora;
using Clock = std::chrono::steady_clock;

class Urids {
public:
    LV2_URID map(const char* uri) {
        return ids_.try_emplace(uri, static_cast<LV2_URID>(ids_.size() + 1)).first->second;
    }
    LV2_URID_Map feature{this, [](LV2_URID_Map_Handle h, const char* uri) {
                             return static_cast<Urids*>(h)->map(uri);
                         }};

private:
    std::map<std::string, LV2_URID> ids_;
};

// The UI library's start, as the host calls it: show, then its idle call.
double uistart(editorlink::EditorUi& ui) {
    const Clock::time_point before = Clock::now();
    ui.show();
    ui.idle();
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
    ui.hide();
    for (const auto until = Clock::now() + std::chrono::seconds(5);
         testsupport::childprocesses().all > 0 && Clock::now() < until;) {
        ui.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return micros;
}

// The same start by fork and exec: the socket pair, the editor's end on descriptor 3 and
// blocking, standard input /dev/null, nothing else of the host's.
double forkstart(const std::string& program) {
    const Clock::time_point before = Clock::now();
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) != 0)
        std::exit(1);
    fcntl(sockets[1], F_SETFL, fcntl(sockets[1], F_GETFL) & ~O_NONBLOCK);
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        if (sockets[1] == 3)
            fcntl(3, F_SETFD, 0);
        else
            dup2(sockets[1], 3);
        closefrom(4);
        execl(program.c_str(), program.c_str(), editorlink::editorparameter, "3", nullptr);
        _exit(127);
    }
    close(sockets[1]);
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
    close(sockets[0]);
    waitpid(pid, nullptr, 0);
    return micros;
}

void report(const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-38s median %8.1f us, worst %8.1f us\n", name, times[times.size() / 2],
                times.back());
}

} // namespace

int main(int argc, char** argv) {
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 1024;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 21;
    std::vector<char> held(static_cast<std::size_t>(megabytes) << 20);
    std::memset(held.data(), 1, held.size()); // every page touched: resident
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    // An editor that gets its opening runs without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    Urids urids;
    const LV2_Feature map{LV2_URID__map, &urids.feature};
    const LV2_Feature* features[] = {&map, nullptr};
    editorlink::EditorUi ui(
        PLECTORA_LV2_BUNDLE "/",
        [](LV2UI_Controller, std::uint32_t, std::uint32_t, std::uint32_t, const void*) {}, nullptr,
        features);
    const std::optional<std::string> program = editorlink::findprogram(PLECTORA_LV2_BUNDLE "/");
    if (!program) return 1;
    // The plugin's pattern has come: show starts the editor at once.
    const testsupport::PatchSet bytes(urids.feature, protocol::patternbytesuri, LV2_ATOM__Chunk,
                                      std::vector<std::uint8_t>(128, 0x21));
    ui.portevent(1, static_cast<std::uint32_t>(sizeof(LV2_Atom) + bytes.atom().size),
                 urids.map(LV2_ATOM__eventTransfer), &bytes.atom());

    std::vector<double> spawned, forked;
    uistart(ui); // once each to warm the caches
    forkstart(*program);
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            spawned.push_back(uistart(ui));
            forked.push_back(forkstart(*program));
        } else {
            forked.push_back(forkstart(*program));
            spawned.push_back(uistart(ui));
        }
    }
    std::printf("host resident: %ld MB; %d rounds in turns\n",
                resident * sysconf(_SC_PAGESIZE) >> 20, rounds);
    report("show + idle (posix_spawn):", spawned);
    report("the same start by fork and exec:", forked);
    return held.empty() || held[held.size() / 2] == 1 ? 0 : 1;
}
