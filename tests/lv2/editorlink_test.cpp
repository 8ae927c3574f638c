// The plugin and its editor: the editor's pattern bytes as a patch:Set, played from the next
// bar line; what the plugin tells the editor on the notify port (its bytes, the step played).
#include "lv2/lv2host.h"
#include "lv2/plugincases.h"
#include "support/casename.h"
#include "support/patchset.h"
#include "synth/audition.h"
#include "synth/excitation.h"
#include "synth/loadedbar.h"
#include "synth/random.h"
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>

namespace plectora::testsupport {
namespace {

constexpr double cdrate = 44100.0;
constexpr std::int64_t bar = 88200; // at 120 bpm

std::vector<std::uint8_t> filebytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the plugin sent for the editor: every patternbytes value and every step, in order.
struct EditorNews {
    std::vector<std::vector<std::uint8_t>> bytes;
    std::vector<int> steps;
};

void listen(Lv2Host& host, EditorNews& news) {
    UridMap& urids = host.urids();
    host.onnotify = [&urids, &news](const LV2_Atom& atom) {
        if (atom.type != urids.map(LV2_ATOM__Object)) return;
        const auto& object = reinterpret_cast<const LV2_Atom_Object&>(atom);
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get(&object, urids.map(LV2_PATCH__property), &property,
                            urids.map(LV2_PATCH__value), &value, 0);
        if (!property || !value) return;
        const LV2_URID key = reinterpret_cast<const LV2_Atom_URID*>(property)->body;
        const auto* body = static_cast<const std::uint8_t*>(LV2_ATOM_BODY_CONST(value));
        if (key == urids.map(protocol::patternbytesuri))
            news.bytes.emplace_back(body, body + value->size);
        if (key == urids.map(protocol::stepuri))
            news.steps.push_back(reinterpret_cast<const LV2_Atom_Int*>(value)->body);
    };
}

std::int64_t barsfrom(const Lv2Host& host, const RenderedPattern& rendered, int first, int last) {
    for (int k = first; k <= last; ++k) {
        const std::int64_t at = firstdifference(host.output(), k * bar, expectedbar(rendered, bar));
        if (at >= 0) return at;
    }
    return -1;
}

struct ModeCase {
    const char* name;
    WorkerMode mode;
};
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class EditorLink : public testing::TestWithParam<ModeCase> {
protected:
    EditorLink() {
        host.setpattern(path);
        host.position({1.0f, 120.0f, 0, 0.0f, 4.0f});
        listen(host, news);
    }
    // The editor's bytes sent on beat 2 of bar 1: bar 1 plays on, bars 2 to 4 play them
    // however often the unchanged file is read again.
    void sendonbeattwo(const PatchSet& set) {
        host.runfor(bar + bar / 4, 256);
        host.atom(set.atom());
        host.runfor(4 * bar - bar / 4, 256);
    }

    ScratchFolder folder;
    std::string path = writecase(folder, patterncases[1]);
    std::string other = writecase(folder, patterncases[0], "other.ptn");
    RenderedPattern rendered = renderpattern(path, 1);
    RenderedPattern edited = renderpattern(other, 1);
    Lv2Host host{cdrate, GetParam().mode};
    EditorNews news;
};

TEST_P(EditorLink, EditorsBytesPlayFromTheNextBarLineAndStay) {
    sendonbeattwo(PatchSet(host.urids().mapfeature, protocol::patternbytesuri, LV2_ATOM__Chunk,
                           filebytes(other)));
    EXPECT_EQ(barsfrom(host, rendered, 1, 1), -1);
    EXPECT_EQ(barsfrom(host, edited, 2, 4), -1);
    // The editor's own bytes are not echoed back to it; the file's came once, at the start.
    EXPECT_EQ(news.bytes, std::vector<std::vector<std::uint8_t>>{filebytes(path)});
}

struct IllFormed {
    std::string name;
    const char* property;
    const char* type;
    std::size_t size;
    bool intproperty = false;
};

TEST_P(EditorLink, IllFormedBytesAreIgnored) {
    const std::vector<IllFormed> cases = {
        {"Short", protocol::patternbytesuri, LV2_ATOM__Chunk, 127},
        {"Long", protocol::patternbytesuri, LV2_ATOM__Chunk, 129},
        {"Empty", protocol::patternbytesuri, LV2_ATOM__Chunk, 0},
        {"NoChunk", protocol::patternbytesuri, LV2_ATOM__String, 128},
        {"PropertyNoUrid", protocol::patternbytesuri, LV2_ATOM__Chunk, 128, true},
        {"OtherProperty", protocol::seeduri, LV2_ATOM__Chunk, 128},
    };
    host.runfor(bar + bar / 4, 256);
    for (const IllFormed& c : cases) {
        std::vector<std::uint8_t> body = filebytes(other);
        body.resize(c.size, 0);
        host.atom(
            PatchSet(host.urids().mapfeature, c.property, c.type, body, c.intproperty).atom());
    }
    host.runfor(3 * bar, 256);
    EXPECT_EQ(barsfrom(host, rendered, 1, 3), -1);
}

// A file changed on disk after the editor's bytes: the file is newer, plays from the next bar
// line and is announced to the editor.
TEST_P(EditorLink, AFileChangedOnDiskTakesOverAndIsAnnounced) {
    sendonbeattwo(PatchSet(host.urids().mapfeature, protocol::patternbytesuri, LV2_ATOM__Chunk,
                           filebytes(other)));
    const std::string third = writecase(folder, patterncases[2], "third.ptn");
    const RenderedPattern changed = renderpattern(third, 1, {"--tempo", "120"});
    const std::vector<std::uint8_t> thirdbytes = filebytes(third);
    std::filesystem::rename(third, path); // on the downbeat of bar 5
    host.runfor(2 * bar, 256);
    EXPECT_EQ(barsfrom(host, edited, 4, 4), -1);
    EXPECT_EQ(barsfrom(host, changed, 6, 6), -1);
    ASSERT_EQ(news.bytes.size(), 2u);
    EXPECT_EQ(news.bytes[1], thirdbytes);
}

// The step played: on the notify port as it changes, 1 to 16 in each bar, 0 once stopped.
TEST_P(EditorLink, TheStepPlayedIsSentAsItChanges) {
    host.runfor(2 * bar, 256);
    host.position({0.0f, {}, {}, {}, {}}, 0);
    host.run(256);
    std::vector<int> expected;
    for (int b = 0; b < 2; ++b)
        for (int k = 1; k <= 16; ++k)
            expected.push_back(k);
    expected.push_back(0);
    ASSERT_FALSE(news.steps.empty());
    // A 0 first where the first render comes a block late.
    std::vector<int> played(news.steps.begin() + (news.steps.front() == 0 ? 1 : 0),
                            news.steps.end());
    EXPECT_EQ(played, expected);
}

// Asked with patch:Get, the plugin answers with its bytes; with none, with an empty chunk.
TEST_P(EditorLink, GetIsAnsweredWithTheBytes) {
    host.runfor(1024, 256);
    host.patchget();
    host.run(256);
    Lv2Host empty(cdrate, GetParam().mode);
    EditorNews none;
    listen(empty, none);
    empty.patchget();
    empty.run(256);
    ASSERT_EQ(news.bytes.size(), 2u);
    EXPECT_EQ(news.bytes[1], filebytes(path));
    EXPECT_EQ(none.bytes, std::vector<std::vector<std::uint8_t>>{{}});
}

// A note entered in the editor while the transport is stopped: the plugin plays that step
// alone, as the program previews it, then silence; ill-formed requests play nothing, and
// neither does one while the transport rolls.
TEST_P(EditorLink, ANotePreviewPlaysTheStepAloneWhileStopped) {
    host.runfor(bar, 256);
    host.position({0.0f, {}, {}, {}, {}}, 0);
    host.run(256);
    const std::vector<std::uint8_t> bytes = filebytes(other);
    const auto request = [&](int k, std::size_t size) {
        std::vector<std::uint8_t> body{static_cast<std::uint8_t>(k)};
        body.insert(body.end(), bytes.begin(), bytes.end());
        body.resize(size, 0);
        host.atom(
            PatchSet(host.urids().mapfeature, protocol::previewuri, LV2_ATOM__Chunk, body).atom());
    };
    request(0, 129);
    request(17, 129);
    request(1, 128);
    host.runfor(4096, 256);
    const std::size_t quiet = host.output().size();
    request(1, 129);
    host.runfor(3 * bar, 256);

    PatternBytes pattern{};
    std::copy(bytes.begin(), bytes.end(), pattern.begin());
    const Pattern loaded = loadedpattern(pattern);
    const LoadedBar note = loadbar(loaded, storedsettings(loaded));
    Random random(1);
    StringState string;
    const std::vector<std::int16_t> expected =
        rendernote(barsettings(note.settings), note.pattern, 1, drawexcitation(random), string);
    const std::vector<float>& out = host.output();
    EXPECT_EQ(
        std::count(out.begin() + bar + 256, out.begin() + static_cast<std::ptrdiff_t>(quiet), 0.0f),
        static_cast<std::ptrdiff_t>(quiet) - bar - 256);
    const std::size_t start = quiet + (GetParam().mode == WorkerMode::deferred ? 256 : 0);
    EXPECT_EQ(firstdifference(out, static_cast<std::int64_t>(start), expected), -1);
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(start + expected.size()),
                            out.end(), [](float f) { return f == 0.0f; }));

    const auto rolls = static_cast<std::int64_t>(host.output().size());
    host.position({1.0f, 120.0f, 0, 0.0f, 4.0f}, 0);
    request(1, 129);
    host.runfor(bar, 256);
    EXPECT_EQ(firstdifference(out, rolls, expectedbar(rendered, bar)), -1) << "the bar, no note";
}

// A note preview of step k of the pattern bytes, as the editor sends it.
void askpreview(Lv2Host& host, const std::vector<std::uint8_t>& bytes, int k) {
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(k)};
    body.insert(body.end(), bytes.begin(), bytes.end());
    host.atom(
        PatchSet(host.urids().mapfeature, protocol::previewuri, LV2_ATOM__Chunk, body).atom());
}

// The notes of steps, one after another on one string, as the editor previews them.
std::vector<std::vector<std::int16_t>> previewnotes(const std::vector<std::uint8_t>& bytes,
                                                    const std::vector<int>& steps) {
    PatternBytes pattern{};
    std::copy(bytes.begin(), bytes.end(), pattern.begin());
    const Pattern loaded = loadedpattern(pattern);
    const LoadedBar bar = loadbar(loaded, storedsettings(loaded));
    Random random(1);
    const SampleBuffer burst = drawexcitation(random);
    StringState string;
    std::vector<std::vector<std::int16_t>> notes;
    for (const int k : steps)
        notes.push_back(rendernote(barsettings(bar.settings), bar.pattern, k, burst, string));
    return notes;
}

// Every preview while stopped is heard from its start, also one asked for just before the
// host's tempo changed, and the next one takes over from it.
TEST_P(EditorLink, EveryNotePreviewWhileStoppedIsHeard) {
    const bool deferred = GetParam().mode == WorkerMode::deferred;
    host.runfor(bar, 256);
    host.position({0.0f, {}, {}, {}, {}}, 0);
    host.run(256);
    const std::vector<std::uint8_t> bytes = filebytes(other);
    const auto first = static_cast<std::int64_t>(host.output().size());
    askpreview(host, bytes, 3);
    host.position({0.0f, 100.0f, {}, {}, {}}, 10);
    host.runfor(2048, 256);
    const auto second = static_cast<std::int64_t>(host.output().size());
    askpreview(host, bytes, 5);
    host.runfor(bar, 256);

    const std::vector<std::vector<std::int16_t>> notes = previewnotes(bytes, {3, 5});
    const std::int64_t late = deferred ? 256 : 0;
    const std::vector<std::int16_t> heard(notes[0].begin(), notes[0].begin() + 2048 - late);
    EXPECT_EQ(firstdifference(host.output(), first + late, heard), -1) << "step 3";
    EXPECT_EQ(firstdifference(host.output(), second + late, notes[1]), -1) << "step 5";
}

// The transport rolling ends a preview: stopped again, its tail is not heard.
TEST_P(EditorLink, APreviewsTailStopsWhenTheTransportRolls) {
    host.runfor(bar, 256);
    host.position({0.0f, {}, {}, {}, {}}, 0);
    host.run(256);
    const std::vector<std::uint8_t> bytes = filebytes(other);
    const auto asked = static_cast<std::int64_t>(host.output().size());
    askpreview(host, bytes, 1);
    host.runfor(1024, 256);
    host.position({1.0f, 120.0f, 0, 0.0f, 4.0f}, 0);
    host.runfor(1024, 256);
    const auto stops = static_cast<std::int64_t>(host.output().size());
    host.position({0.0f, {}, {}, {}, {}}, 0);
    host.runfor(4096, 256);

    ASSERT_GT(previewnotes(bytes, {1})[0].size(), 1024u + 4096u) << "a tail to hear";
    EXPECT_FALSE(std::all_of(host.output().begin() + asked, host.output().begin() + asked + 1024,
                             [](float f) { return f == 0.0f; }));
    EXPECT_TRUE(std::all_of(host.output().begin() + stops, host.output().end(),
                            [](float f) { return f == 0.0f; }));
}

const ModeCase modecases[] = {{"Immediate", WorkerMode::immediate},
                              {"Deferred", WorkerMode::deferred}};
INSTANTIATE_TEST_SUITE_P(Workers, EditorLink, testing::ValuesIn(modecases),
                         testsupport::CaseName());

} // namespace
} // namespace plectora::testsupport
