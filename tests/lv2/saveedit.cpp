// The plugin's state saved while an edit plays, for the host scripts: the build's plugin in the
// tests' lilv host plays the pattern file, takes the edited bytes as the editor sends them (a
// patch:Set of patternbytes) and plays them for a bar, then saves its state into FOLDER
// (state.ttl), as a host saves a session.
// Usage: plectora-lv2-saveedit PATTERN EDITED_PATTERN FOLDER
#include "lv2/lv2host.h"
#include "support/patchset.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <lv2/atom/atom.h>

int main(int argc, char** argv) {
    using namespace plectora::testsupport;
    if (argc != 4) {
        std::fprintf(stderr, "usage: plectora-lv2-saveedit PATTERN EDITED_PATTERN FOLDER\n");
        return 2;
    }
    try {
        std::ifstream in(argv[2], std::ios::binary);
        const std::vector<std::uint8_t> edit{std::istreambuf_iterator<char>(in), {}};
        constexpr std::uint32_t block = 256;
        constexpr std::int64_t bar = 88200; // at 120 bpm
        Lv2Host host(44100.0, WorkerMode::deferred);
        host.setpattern(argv[1]);
        host.position({1.0f, 120.0f, 0, 0.0f, 4.0f});
        host.runfor(bar / 2, block);
        host.atom(PatchSet(host.urids().mapfeature, plectora::protocol::patternbytesuri,
                           LV2_ATOM__Chunk, edit)
                      .atom());
        host.runfor(2 * bar, block);
        host.savestate(argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plectora-lv2-saveedit: %s\n", e.what());
        return 1;
    }
    return 0;
}
