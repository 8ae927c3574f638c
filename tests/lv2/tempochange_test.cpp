// Tempo changes told as Ardour tells them: at every block's start a position whose barBeat is
// rounded to 1/1920 of a beat, and the new tempo only from the first block that begins after
// the change. The bar lines stay where the host's tempo map puts them, at any block size.
#include "lv2/plugincases.h"
#include "lv2/transport.h"
#include "support/casename.h"
#include <cmath>
#include <gtest/gtest.h>

namespace plectora::testsupport {
namespace {

// first bpm up to the downbeat of bar 2, then second.
struct TempoMap {
    double first;
    double second;
    std::int64_t change() const { return barline(2, first, cdrate); }
    double beatsat(std::int64_t frame) const {
        if (frame < change()) return static_cast<double>(frame) * first / (60.0 * cdrate);
        return 8.0 + static_cast<double>(frame - change()) * second / (60.0 * cdrate);
    }
};

// Rolls from frame 0 of the map (rollsat of the output) for frames, in blocks of block.
void rollasardour(Lv2Host& host, const TempoMap& map, std::int64_t frames, std::uint32_t block) {
    for (std::int64_t t = 0; t < frames; t += block) {
        const double beats = map.beatsat(t);
        const double bar = std::floor(beats / 4.0);
        const double barbeat = std::round((beats - 4.0 * bar) * 1920.0) / 1920.0;
        const double bpm = t < map.change() ? map.first : map.second;
        host.position({1.0f, static_cast<float>(bpm), static_cast<std::int64_t>(bar),
                       static_cast<float>(barbeat), 4.0f});
        host.run(block);
    }
}

struct LateCase {
    std::string name;
    TempoMap map;
    WorkerMode mode;
    std::uint32_t block;
};

void PrintTo(const LateCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<LateCase> latecases() {
    std::vector<LateCase> cases;
    for (const auto& [mapname, map] : {std::pair{"Faster", TempoMap{120.0, 140.0}},
                                       {"Slower", TempoMap{120.0, 100.0}},
                                       {"ToAnUnevenBar", TempoMap{120.0, 130.0}}})
        for (const auto& [modename, mode] :
             {std::pair{"Immediate", WorkerMode::immediate}, {"Deferred", WorkerMode::deferred}})
            for (const std::uint32_t block : {32u, 256u, 1024u, 4096u})
                cases.push_back({std::string(mapname) + modename + "Blocks" + std::to_string(block),
                                 map, mode, block});
    return cases;
}

class LateTempoChange : public testing::TestWithParam<LateCase> {};

// Two bars at the first tempo; from the change on, every bar is the loop at the second.
TEST_P(LateTempoChange, KeepsEveryBarLineWhereTheTempoMapPutsIt) {
    const LateCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = writecase(folder, patterncases[1]);
    const RenderedPattern before = renderpattern(path, pluginseed);
    const RenderedPattern after =
        renderpattern(path, pluginseed, {"--tempo", std::to_string(std::lround(c.map.second))});

    Lv2Host host(cdrate, c.mode);
    host.setpattern(path);
    host.position({0.0f, static_cast<float>(c.map.first), 0, 0.0f, 4.0f});
    host.runfor(rollsat, c.block);
    const std::int64_t change = c.map.change();
    rollasardour(host, c.map, change + barline(4, c.map.second, cdrate) + 100, c.block);

    EXPECT_EQ(checkbars(host, before, rollsat, c.map.first, 0, 1), -1);
    // The bar of the change: from the frame at which the new render is there.
    const std::int64_t told = (change + c.block - 1) / c.block * c.block;
    const std::int64_t arrives = told + (c.mode == WorkerMode::deferred ? c.block : 0);
    const std::int64_t length = barline(1, c.map.second, cdrate);
    const std::vector<std::int16_t> bar = expectedbar(after, static_cast<std::size_t>(length));
    EXPECT_EQ(
        firstdifference(host.output(), rollsat + arrives,
                        std::vector<std::int16_t>(bar.begin() + (arrives - change), bar.end())),
        -1);
    EXPECT_EQ(checkbars(host, after, rollsat + change, c.map.second, 1, 3), -1);
}

INSTANTIATE_TEST_SUITE_P(Blocks, LateTempoChange, testing::ValuesIn(latecases()),
                         testsupport::CaseName());

} // namespace
} // namespace plectora::testsupport
