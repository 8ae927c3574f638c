// The plugin in a lilv host: bit for bit what plectora-render writes, bar after bar.
#include "lv2/lv2host.h"
#include "lv2/plugincases.h"
#include "lv2/transport.h"
#include "support/casename.h"
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace plectora::testsupport {
namespace {

using testsupport::ScratchFolder;

struct BlockCase {
    std::string name;
    PatternCase pattern;
    WorkerMode mode;
    std::uint32_t block;
};

std::vector<BlockCase> blockcases() {
    std::vector<BlockCase> cases;
    for (const PatternCase& p : patterncases)
        for (const auto& [modename, mode] :
             {std::pair{"Immediate", WorkerMode::immediate}, {"Deferred", WorkerMode::deferred}})
            for (const std::uint32_t block : {1u, 97u, 256u, 4096u})
                cases.push_back({std::string(p.name) + modename + "Blocks" + std::to_string(block),
                                 p, mode, block});
    return cases;
}

void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class RollingTransport : public testing::TestWithParam<BlockCase> {};

TEST_P(RollingTransport, EveryBarIsPlectoraRendersLoopFromItsDownbeat) {
    const BlockCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = writecase(folder, c.pattern);
    const RenderedPattern rendered = renderpattern(path, pluginseed);
    const double bpm = c.pattern.settings.tempo;

    Lv2Host host(cdrate, c.mode);
    startrolling(host, path, static_cast<float>(bpm), c.block);
    host.runfor(barline(3, bpm, cdrate) + 100, c.block);

    const std::vector<float> stopped(host.output().begin(), host.output().begin() + rollsat);
    EXPECT_EQ(stopped, std::vector<float>(rollsat, 0.0f));
    EXPECT_EQ(checkbars(host, rendered, rollsat, bpm, 0, 2), -1);
    EXPECT_EQ(host.notifiedpaths(), std::vector<std::string>{path});
}

// The cases above cut a loop at the bar line, and ring step 16 on to it.
TEST(PatternCases, HaveLoopsLongerAndShorterThanTheHostsBar) {
    ScratchFolder folder;
    EXPECT_GT(renderpattern(writecase(folder, patterncases[0]), pluginseed).loop.size(), 88200u);
    EXPECT_LT(renderpattern(writecase(folder, patterncases[1]), pluginseed).loop.size(), 88200u);
}

INSTANTIATE_TEST_SUITE_P(Patterns, RollingTransport, testing::ValuesIn(blockcases()),
                         testsupport::CaseName());

struct ModeCase {
    const char* name;
    WorkerMode mode;
};
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

const ModeCase modecases[] = {{"Immediate", WorkerMode::immediate},
                              {"Deferred", WorkerMode::deferred}};

class TransportChanges : public testing::TestWithParam<ModeCase> {
protected:
    ScratchFolder folder;
    std::string path = writecase(folder, patterncases[1]);
    RenderedPattern rendered = renderpattern(path, pluginseed);
    Lv2Host host{cdrate, GetParam().mode};
};

// Bar 5, beat 2.5 (0-based 1.5) while bar 1 plays: the bar goes on from that beat's frame.
TEST_P(TransportChanges, RelocationContinuesAtTheFrameOfTheNewBeat) {
    startrolling(host, path, 120.0f, 256);
    host.runfor(100000, 256);
    const std::int64_t jump = rollsat + 100000 + 77;
    host.run(77);
    host.position({0.0f, {}, {}, {}, {}}, 10);
    host.position({1.0f, 120.0f, 5, 1.5f, 4.0f}, 10);
    host.run(256);
    host.runfor(2 * 88200, 256);

    const std::vector<std::int16_t> bar = expectedbar(rendered, 88200);
    const std::int64_t from = jump + 10;
    const std::vector<std::int16_t> rest(bar.begin() + 33075, bar.end());
    EXPECT_EQ(firstdifference(host.output(), from, rest), -1);
    EXPECT_EQ(firstdifference(host.output(), from + 55125, bar), -1);
}

// From 120 to 140 on beat 3 of bar 1: the bar in progress keeps the old render to the bar
// line that the new tempo puts 2 beats later; the bars after it are the loop at 140.
TEST_P(TransportChanges, TempoChangeTakesEffectAtTheNextBarLine) {
    const RenderedPattern at140 = renderpattern(path, pluginseed, {"--tempo", "140"});
    startrolling(host, path, 120.0f, 256);
    const std::int64_t change = 88200 + 44100;
    host.runfor(change, 256);
    host.position({1.0f, 140.0f, 1, 2.0f, 4.0f}, 0);
    host.runfor(3 * 75600 + 37800 + 100, 256);

    const std::vector<std::int16_t> old = expectedbar(rendered, 88200);
    EXPECT_EQ(firstdifference(host.output(), rollsat + change,
                              std::vector<std::int16_t>(old.begin() + 44100, old.end() - 6300)),
              -1);
    EXPECT_EQ(checkbars(host, at140, rollsat + change + 37800, 140.0, 0, 2), -1);
}

// Stopped is silence, also in the middle of a bar; MIDI then plays the bar from step 1 at the
// pattern's tempo until a note-off, and again until all-notes-off.
TEST_P(TransportChanges, StopIsSilenceAndNotesAuditionTheBar) {
    host.setcontrol(protocol::Port::follow, 0.0f); // the notes choose no chord
    startrolling(host, path, 120.0f, 256);
    host.runfor(50000, 256);
    host.position({0.0f, {}, {}, {}, {}}, 0);
    host.runfor(30000, 256);
    const std::int64_t noteon = rollsat + 80000 + 5;
    host.midi(0x90, 60, 100, 5);
    host.runfor(100000, 256);
    host.midi(0x80, 60, 0, 0);
    host.runfor(20000, 256);
    const std::int64_t again = rollsat + 200000 + 3;
    host.midi(0x92, 64, 90, 3);
    host.runfor(20000, 256);
    host.midi(0xB0, 123, 0, 0);
    host.runfor(10000, 256);

    const auto silent = [&](std::int64_t from, std::int64_t to) {
        return std::all_of(host.output().begin() + from, host.output().begin() + to,
                           [](float s) { return s == 0.0f; });
    };
    EXPECT_TRUE(silent(rollsat + 50000, noteon));
    const std::vector<std::int16_t> bar = expectedbar(rendered, 88200);
    EXPECT_EQ(firstdifference(host.output(), noteon, bar), -1);
    EXPECT_TRUE(silent(rollsat + 180000, again));
    EXPECT_EQ(firstdifference(host.output(), again,
                              std::vector<std::int16_t>(bar.begin(), bar.begin() + 19997)),
              -1);
    EXPECT_TRUE(silent(rollsat + 220000, rollsat + 230000));
}

// A note-on of velocity 0 is a note-off: it ends the audition.
TEST_P(TransportChanges, NoteOnOfVelocityZeroEndsTheAudition) {
    host.setcontrol(protocol::Port::follow, 0.0f); // the note chooses no chord
    host.setpattern(path);
    host.run(256);
    host.midi(0x90, 60, 100, 5);
    host.runfor(30000, 256);
    const std::int64_t off = 256 + 30000 + 7;
    host.midi(0x90, 60, 0, 7);
    host.runfor(20000, 256);
    const std::vector<std::int16_t> bar = expectedbar(rendered, 88200);
    EXPECT_EQ(firstdifference(host.output(), 256 + 5,
                              std::vector<std::int16_t>(bar.begin(), bar.begin() + 30002)),
              -1);
    EXPECT_TRUE(std::all_of(host.output().begin() + off, host.output().end(),
                            [](float s) { return s == 0.0f; }));
}

// The host's tempo, sent while it is stopped, is rendered before the first downbeat, even
// by a worker that answers only after the block.
TEST_P(TransportChanges, HostTempoIsPlayedFromTheFirstDownbeat) {
    const RenderedPattern at100 = renderpattern(path, pluginseed, {"--tempo", "100"});
    startrolling(host, path, 100.0f, 8192); // a block longer than step 1
    host.runfor(barline(2, 100.0, cdrate) + 10, 8192);
    EXPECT_EQ(checkbars(host, at100, rollsat, 100.0, 0, 1), -1);
}

// A host that sends no tempo: the pattern's own, here 130 bpm, also for the first bar.
TEST_P(TransportChanges, WithoutAHostTempoThePatternsTempoIsPlayed) {
    const std::string at130 = writecase(folder, patterncases[2], "at130.ptn");
    const RenderedPattern expected = renderpattern(at130, pluginseed);
    host.setpattern(at130);
    host.position({0.0f, {}, 0, 0.0f, 4.0f});
    host.runfor(rollsat, 256);
    host.position({1.0f, {}, 0, 0.0f, 4.0f});
    host.runfor(barline(3, 130.0, cdrate) + 100, 256);
    EXPECT_EQ(checkbars(host, expected, rollsat, 130.0, 0, 2), -1);
}

// Positions as JACK hands them on (barBeat to 1/1920 of a beat), sent again while rolling,
// some with only the speed: the same place, not a relocation.
TEST_P(TransportChanges, RoundedAndPartialPositionsKeepTheBarsInPlace) {
    startrolling(host, path, 120.0f, 256);
    for (std::int64_t done = 0; done < 2 * 88200; done += 256 * 37) {
        host.runfor(256 * 37, 256);
        const double beats = static_cast<double>(done + 256 * 37) / 22050.0;
        const double inbar = std::fmod(beats, 4.0);
        const float rounded = static_cast<float>(std::floor(inbar * 1920.0) / 1920.0);
        host.position({1.0f, 120.0f, static_cast<std::int64_t>(beats / 4.0), rounded, 4.0f});
        host.run(256);
        host.position({1.0f, {}, {}, {}, {}}, 100);
        done += 256;
    }
    host.runfor(88200, 256);
    EXPECT_EQ(checkbars(host, rendered, rollsat, 120.0, 0, 2), -1);
}

// Rolling again with only the speed given goes on from where the transport stopped.
TEST_P(TransportChanges, RestartWithoutAPlaceGoesOnFromTheStop) {
    startrolling(host, path, 120.0f, 256);
    host.runfor(30000, 256);
    host.position({0.0f, {}, {}, {}, {}}, 0);
    host.runfor(20000, 256);
    host.position({1.0f, {}, {}, {}, {}}, 0);
    host.runfor(88200, 256);
    const std::vector<std::int16_t> bar = expectedbar(rendered, 88200);
    EXPECT_EQ(firstdifference(host.output(), rollsat + 50000,
                              std::vector<std::int16_t>(bar.begin() + 30000, bar.end())),
              -1);
    EXPECT_EQ(firstdifference(host.output(), rollsat + 50000 + 58200,
                              std::vector<std::int16_t>(bar.begin(), bar.begin() + 30000)),
              -1);
}

INSTANTIATE_TEST_SUITE_P(Workers, TransportChanges, testing::ValuesIn(modecases),
                         testsupport::CaseName());

// Positive-going zero crossings a second, over frames from to to.
double crossingrate(const std::vector<float>& samples, std::size_t from, std::size_t to,
                    double rate) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ++crossings;
    return crossings * rate / static_cast<double>(to - from);
}

// At 48000 Hz the bar is converted, not replayed faster: the same pitch, the host's bar.
TEST(OtherSampleRate, KeepsThePitchAndTheBarLength) {
    ScratchFolder folder;
    const std::string path = folder.path("a.ptn");
    std::vector<StepSpec> steps(stepcount, StepSpec{45, false});
    steps[0].plays = true;
    writepattern(path, steps, {0, 120, 0, 0, 0, 1, 0});
    const RenderedPattern rendered = renderpattern(path, pluginseed);

    Lv2Host host(48000.0, WorkerMode::deferred);
    startrolling(host, path, 120.0f, 512);
    host.runfor(2 * 96000 + 100, 512);

    const std::vector<float>& out = host.output();
    std::vector<float> reference(rendered.loop.begin(), rendered.loop.end());
    const double expected = crossingrate(reference, 4410, 39690, cdrate);
    EXPECT_NEAR(crossingrate(out, rollsat + 4800, rollsat + 43200, 48000.0), expected,
                expected * 0.005);
    EXPECT_GT(expected, 100.0);
    // Bar 2 repeats bar 1 from the host's bar line at 96000 frames.
    EXPECT_TRUE(std::equal(out.begin() + rollsat, out.begin() + rollsat + 96000,
                           out.begin() + rollsat + 96000));
}

class SavedState : public testing::Test {
protected:
    ScratchFolder folder;
    std::string session = folder.path("session");
    std::string path = writecase(folder, patterncases[0]);
    RenderedPattern rendered = renderpattern(path, pluginseed);

    void SetUp() override {
        std::filesystem::create_directory(session);
        Lv2Host saving(cdrate, WorkerMode::immediate);
        saving.setpattern(path);
        saving.run(64);
        saving.savestate(session);
    }

    std::int64_t playrestored(Lv2Host& host, const RenderedPattern& expected) {
        host.restorestate(session);
        host.position({1.0f, 120.0f, 0, 0.0f, 4.0f});
        host.runfor(2 * 88200, 256);
        return checkbars(host, expected, 0, 120.0, 0, 1);
    }
};

// The pattern file removed (the session's link to it left dangling): the state's own bytes.
TEST_F(SavedState, RestoresThePatternIntoAFreshInstanceWithoutTheFile) {
    std::filesystem::remove(path);
    Lv2Host host(cdrate, WorkerMode::deferred);
    EXPECT_EQ(playrestored(host, rendered), -1);
    ASSERT_EQ(host.notifiedpaths().size(), 1u);
    EXPECT_EQ(std::filesystem::path(host.notifiedpaths()[0]).parent_path(), session);
}

// The seed is part of the state: a session with seed 7 plays plectora-render --seed 7.
TEST_F(SavedState, KeepsTheSeedOfTheNoiseBurst) {
    const std::string file = session + "/state.ttl";
    std::string text = testsupport::readtext(file);
    const std::regex seedline("(<" + std::string(protocol::seeduri) +
                              R"re(>\s+)"?1"?(\^\^xsd:long)?)re");
    ASSERT_TRUE(std::regex_search(text, seedline)) << text;
    testsupport::writetext(file, std::regex_replace(text, seedline, "$1\"7\"^^xsd:long"));
    Lv2Host host(cdrate, WorkerMode::immediate);
    EXPECT_EQ(playrestored(host, renderpattern(path, 7)), -1);
}

// The paths a link leads through, one hop at a time, to what is not a link.
std::vector<std::string> hops(std::filesystem::path link) {
    std::vector<std::string> passed{link.string()};
    for (int i = 0; i < 16 && std::filesystem::is_symlink(link); ++i) {
        link = (link.parent_path() / std::filesystem::read_symlink(link)).lexically_normal();
        passed.push_back(link.string());
    }
    return passed;
}

// A session restored and saved again, twice, with one folder of links for all saves (as
// Ardour keeps its externals): each save holds one link, to the pattern file itself, never
// to the session it was restored from.
TEST_F(SavedState, ASessionSavedAgainLinksToThePatternItself) {
    const std::string links = folder.path("externals");
    std::filesystem::create_directory(links);
    std::string previous = session;
    for (const char* name : {"again", "andagain"}) {
        const std::string next = folder.path(name);
        std::filesystem::create_directory(next);
        Lv2Host host(cdrate, WorkerMode::immediate);
        host.restorestate(previous);
        host.run(64);
        host.savestate(next, links);
        EXPECT_EQ(hops(next + "/pattern.ptn"),
                  (std::vector<std::string>{next + "/pattern.ptn", path}));
        previous = next;
    }
    Lv2Host host(cdrate, WorkerMode::deferred);
    EXPECT_EQ(playrestored(host, rendered), -1);
}

// With the pattern file gone, a session saved again keeps the bytes and no link.
TEST_F(SavedState, ASessionWhosePatternIsGoneIsSavedWithItsBytesAlone) {
    std::filesystem::remove(path);
    const std::string again = folder.path("again");
    std::filesystem::create_directory(again);
    {
        Lv2Host host(cdrate, WorkerMode::immediate);
        host.restorestate(session);
        host.run(64);
        host.savestate(again);
    }
    EXPECT_EQ(hops(again + "/pattern.ptn"), std::vector<std::string>{again + "/pattern.ptn"});
    session = again;
    Lv2Host host(cdrate, WorkerMode::deferred);
    EXPECT_EQ(playrestored(host, rendered), -1);
}

// A patch:Get is answered with the path on the notify port.
TEST(PatchMessages, GetIsAnsweredWithThePath) {
    ScratchFolder folder;
    const std::string path = writecase(folder, patterncases[0]);
    Lv2Host host(cdrate, WorkerMode::deferred);
    host.setpattern(path);
    host.run(64);
    host.patchget();
    host.run(64);
    EXPECT_EQ(host.notifiedpaths(), (std::vector<std::string>{path, path}));
}

// The pattern file rewritten atomically (as Render and go writes it) on beat 2: the next bar
// plays the new pattern; a missing file leaves the pattern playing.
TEST_P(TransportChanges, AnEditedFilePlaysFromTheNextBar) {
    const std::string other = writecase(folder, patterncases[0], "other.ptn");
    const RenderedPattern edited = renderpattern(other, pluginseed);
    startrolling(host, path, 120.0f, 256);
    host.runfor(88200 + 22050, 256);
    std::filesystem::rename(other, path);
    host.runfor(88200 + 66150, 256);
    std::filesystem::remove(path);
    host.runfor(2 * 88200, 256);

    EXPECT_EQ(checkbars(host, rendered, rollsat, 120.0, 0, 1), -1);
    EXPECT_EQ(checkbars(host, edited, rollsat, 120.0, 2, 4), -1);
}

} // namespace
} // namespace plectora::testsupport
