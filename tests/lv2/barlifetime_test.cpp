// Every rendered bar is freed: one whose release the host refused is handed over again, and
// one in work the host dropped at cleanup goes with the instance. The bars are measured as
// the heap bytes the plugin holds, beside a peer host that refuses and drops nothing.
#include "lv2/plugincases.h"
#include "lv2/transport.h"
#include "support/casename.h"
#include <gtest/gtest.h>
#include <malloc.h>
#include <optional>

namespace plectora::testsupport {
namespace {

constexpr std::int64_t barbytes = 88200 * sizeof(float); // one bar at 120 bpm

std::int64_t heapinuse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

// When the heap is measured: at the end of the session, or once the host is gone.
enum class Measured { running, cleanedup };

// What a session does to the bars; faulty is false for the peer, which does the same with a
// host that takes every job and runs every job it took.
struct LifetimeCase {
    const char* name;
    Measured when;
    void (*drive)(Lv2Host& host, const std::string& pattern, bool faulty);
};

void PrintTo(const LifetimeCase& c, std::ostream* os) {
    *os << c.name;
}

// Rolls at 120 bpm and slows to 100 within the first bar.
void slowinbar(Lv2Host& host, const std::string& pattern) {
    startrolling(host, pattern, 120.0f, 256);
    host.runfor(4096, 256);
    host.position({1.0f, 100.0f, {}, {}, 4.0f});
}

const LifetimeCase lifetimecases[] = {
    // Ten tempos in one bar, each render answered in the block after it, in which the host's
    // ring is full: the waiting render each answer replaces is refused to the worker.
    {"TenReleasesRefusedInABar", Measured::running,
     [](Lv2Host& host, const std::string& pattern, bool faulty) {
         slowinbar(host, pattern);
         host.run(256);
         for (int k = 1; k < 10; ++k) {
             host.position({1.0f, 100.0f + static_cast<float>(k), {}, {}, 4.0f});
             host.run(256);
             host.worker.refuse = faulty;
             host.run(256);
             host.worker.refuse = false;
         }
         host.runfor(2048, 256);
     }},
    {"ReleaseRefusedUntilTheEnd", Measured::cleanedup,
     [](Lv2Host& host, const std::string& pattern, bool faulty) {
         slowinbar(host, pattern);
         host.run(256);
         host.worker.refuse = faulty;
         host.runfor(2 * 88200, 256);
     }},
    // The bar line swaps in the waiting render; the release of the bar before it is held.
    {"ReleaseDropped", Measured::cleanedup,
     [](Lv2Host& host, const std::string& pattern, bool faulty) {
         slowinbar(host, pattern);
         host.runfor(512, 256);
         host.worker.hold = faulty;
         host.runfor(2 * 88200, 256);
     }},
    // A render answered after the last block: the host never delivers it.
    {"AnswerDropped", Measured::cleanedup,
     [](Lv2Host& host, const std::string& pattern, bool faulty) {
         slowinbar(host, pattern);
         host.run(256);
         if (!faulty) host.run(256);
     }},
};

class Bars : public testing::TestWithParam<LifetimeCase> {
protected:
    ScratchFolder folder;
    std::string pattern = writecase(folder, patterncases[1]);

    // The heap a session holds, host and all, when the case measures it.
    std::int64_t held(bool faulty) {
        const std::int64_t before = heapinuse();
        std::optional<Lv2Host> host(std::in_place, cdrate, WorkerMode::deferred);
        host->keepoutput = false;
        GetParam().drive(*host, pattern, faulty);
        if (GetParam().when == Measured::cleanedup) host.reset();
        return heapinuse() - before;
    }
};

TEST_P(Bars, AreFreedOnceTheHostTakesWorkAgainOrAtCleanup) {
    held(false); // the libraries' first-use allocations
    const std::int64_t peer = held(false);
    EXPECT_LT(held(true) - peer, barbytes);
}

INSTANTIATE_TEST_SUITE_P(Sessions, Bars, testing::ValuesIn(lifetimecases), testsupport::CaseName());

} // namespace
} // namespace plectora::testsupport
