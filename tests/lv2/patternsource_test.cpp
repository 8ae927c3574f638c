// The pattern file behind the plugin: what reading it again, the editor's bytes and a
// restored session leave in force, and when the file's bytes are news.
#include "lv2/patternsource.h"
#include "lv2/plugincases.h"
#include "support/casename.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace plectora::lv2 {
namespace {

using testsupport::patterncases;
using testsupport::ScratchFolder;
using testsupport::writecase;

// The file at path, two patterns A and B, and a log of what each read gave.
struct Rig {
    ScratchFolder folder;
    std::string path = folder.path("pattern.ptn");
    PatternBytes a = bytesof(writecase(folder, patterncases[1], "a.ptn"));
    PatternBytes b = bytesof(writecase(folder, patterncases[0], "b.ptn"));
    PatternSource source;
    std::string log;

    static PatternBytes bytesof(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        PatternBytes bytes{};
        in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
        return bytes;
    }
    void write(const PatternBytes& bytes, std::size_t size = patternfilesize) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
    }
    void note(const ReadResult& read) {
        log += std::string(log.empty() ? "" : "; ") + (!read.failure.empty() ? "failed"
                                                       : read.changed        ? "changed"
                                                                             : "same");
    }
    void setpath() { note(source.setpath(path)); }
    void refresh() { note(source.refresh()); }
    // What a render now plays: A, B or none, and how often the file brought news.
    std::string inforce() const {
        const std::optional<HostBar> bar = source.render({120.0, 4.0, 0, {}}, 44100.0);
        if (!bar) return "none";
        const std::string name = bar->bytes == a ? "A" : bar->bytes == b ? "B" : "?";
        return name + " v" + std::to_string(bar->fileversion);
    }
};

struct SourceCase {
    const char* name;
    void (*steps)(Rig& rig);
    const char* reads;
    const char* inforce;
};

void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.name;
}

const SourceCase sourcecases[] = {
    {"NothingReadRendersNothing", [](Rig&) {}, "", "none"},
    {"ANewPathIsRead",
     [](Rig& r) {
         r.write(r.a);
         r.setpath();
     },
     "changed", "A v1"},
    {"AnUnchangedFileIsNoNews",
     [](Rig& r) {
         r.write(r.a);
         r.setpath();
         r.refresh();
     },
     "changed; same", "A v1"},
    {"AChangedFileIsNews",
     [](Rig& r) {
         r.write(r.a);
         r.setpath();
         r.write(r.b);
         r.refresh();
     },
     "changed; changed", "B v2"},
    {"TheEditorsBytesStayWhileTheFileIsUnchanged",
     [](Rig& r) {
         r.write(r.a);
         r.setpath();
         r.source.setbytes(r.b);
         r.refresh();
     },
     "changed; same", "B v1"},
    {"AChangedFileTakesOverFromTheEditor",
     [](Rig& r) {
         r.write(r.a);
         r.setpath();
         r.source.setbytes(r.b);
         r.write(r.b);
         r.refresh();
         r.write(r.a);
         r.refresh();
     },
     "changed; same; changed", "A v2"},
    {"AShortFileLeavesTheBytes",
     [](Rig& r) {
         r.write(r.a);
         r.setpath();
         r.write(r.b, 100);
         r.refresh();
     },
     "changed; failed", "A v1"},
    {"AMissingFileLeavesTheBytes",
     [](Rig& r) {
         r.write(r.a);
         r.setpath();
         std::filesystem::remove(r.path);
         r.refresh();
     },
     "changed; failed", "A v1"},
    {"WithoutAPathNothingIsReadAgain",
     [](Rig& r) {
         r.source.setbytes(r.a);
         r.refresh();
     },
     "same", "A v0"},
    // A session holds the bytes it was saved with; the file, read again, is newer.
    {"ARestoredSessionsFileIsReadAgain",
     [](Rig& r) {
         r.write(r.b);
         r.source.restore({r.path, r.a, pluginseed});
         r.refresh();
     },
     "changed", "B v1"},
    {"ARestoredSessionAsItsFileIsNoNews",
     [](Rig& r) {
         r.write(r.a);
         r.source.restore({r.path, r.a, pluginseed});
         r.refresh();
     },
     "same", "A v0"},
    {"ARestoredSessionWithoutItsFileKeepsItsBytes",
     [](Rig& r) {
         r.source.restore({r.path, r.b, pluginseed});
         r.refresh();
     },
     "failed", "B v0"},
};

class Source : public testing::TestWithParam<SourceCase> {};

TEST_P(Source, PutsTheRightBytesInForce) {
    const SourceCase& c = GetParam();
    Rig rig;
    c.steps(rig);
    EXPECT_EQ(rig.log, c.reads);
    EXPECT_EQ(rig.inforce(), c.inforce);
}

INSTANTIATE_TEST_SUITE_P(Reads, Source, testing::ValuesIn(sourcecases), testsupport::CaseName());

// The state keeps the path, the bytes in force and the seed of the noise burst.
TEST(SourceState, KeepsWhatWasRestoredAndRead) {
    Rig rig;
    rig.write(rig.a);
    rig.source.restore({rig.path, rig.b, 7});
    rig.refresh();
    const SourceState state = rig.source.state();
    EXPECT_EQ(state.path, rig.path);
    EXPECT_EQ(state.bytes, rig.a);
    EXPECT_EQ(state.seed, 7u);
}

} // namespace
} // namespace plectora::lv2
