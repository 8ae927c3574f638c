// The factory patterns as a host's preset menu offers them: each plays, bit for bit, what
// plectora-render writes from its installed pattern file.
#include "lv2/lv2host.h"
#include "lv2/transport.h"
#include "lv2protocol/protocol.h"
#include "pattern/factoryriffs.h"
#include "support/testsupport.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace plectora::testsupport {
namespace {

std::string preseturi(const FactoryRiff& riff) {
    return protocol::presetprefix + std::string(riff.id);
}

TEST(FactoryPresets, AreListedWithTheirLabels) {
    Lv2Host host(cdrate, WorkerMode::immediate);
    std::vector<std::pair<std::string, std::string>> expected;
    for (const FactoryRiff& riff : factoryriffs())
        expected.emplace_back(preseturi(riff), std::string(riff.label));
    std::vector<std::pair<std::string, std::string>> listed = host.presets();
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
}

// After another pattern played, as a musician picks one preset after another.
TEST(FactoryPresets, EachPlaysItsPatternFile) {
    ScratchFolder folder;
    const std::string before = folder.path() + "/before.pat";
    writepattern(before, {{45, true}}, {});
    for (const FactoryRiff& riff : factoryriffs()) {
        SCOPED_TRACE(std::string(riff.id));
        const std::string file = PLECTORA_FACTORY_PATTERNS "/" + std::string(riff.id) + ".pat";
        const RenderedPattern rendered = renderpattern(file, pluginseed);
        Lv2Host host(cdrate, WorkerMode::deferred);
        host.setpattern(before);
        host.run(64);
        host.restorepreset(preseturi(riff));
        host.position({0.0f, static_cast<float>(riff.tempo), 0, 0.0f, 4.0f});
        host.runfor(rollsat, 256);
        const auto rolls = static_cast<std::int64_t>(host.output().size());
        host.position({1.0f, static_cast<float>(riff.tempo), 0, 0.0f, 4.0f});
        host.runfor(barline(2, riff.tempo, cdrate) + 100, 256);
        EXPECT_EQ(checkbars(host, rendered, rolls, riff.tempo, 0, 1), -1);
    }
}

} // namespace
} // namespace plectora::testsupport
