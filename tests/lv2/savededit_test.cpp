// A session saved while the editor's bytes play: restored, they play on unless the pattern
// file has changed since the save; a session saved before the state told what the file held
// lets the file, where it can be read, play.
#include "lv2/lv2host.h"
#include "lv2/plugincases.h"
#include "lv2/transport.h"
#include "support/casename.h"
#include "support/patchset.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <regex>

namespace plectora::testsupport {
namespace {

std::vector<std::uint8_t> filebytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

enum class Plays { edit, file, changedfile };

struct SavedEditCase {
    std::string name;
    bool filechanged; // the pattern file rewritten after the save
    bool olderstate;  // the saved state without the file's digest, as an older plugin saved it
    Plays plays;
};

void PrintTo(const SavedEditCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedEdit : public testing::TestWithParam<SavedEditCase> {
protected:
    ScratchFolder folder;
    std::string session = folder.path("session");
    std::string path = writecase(folder, patterncases[0]);
    std::string edit = writecase(folder, patterncases[1], "edit.ptn");
    std::string changed = writecase(folder, patterncases[2], "changed.ptn");
};

TEST_P(SavedEdit, PlaysTheSessionsBytesUnlessTheFileChangedSinceTheSave) {
    const SavedEditCase& c = GetParam();
    const std::map<Plays, RenderedPattern> rendered = {
        {Plays::edit, renderpattern(edit, pluginseed)},
        {Plays::file, renderpattern(path, pluginseed)},
        {Plays::changedfile, renderpattern(changed, pluginseed, {"--tempo", "120"})},
    };
    std::filesystem::create_directory(session);
    {
        // The edit arrives as the editor sends it and plays a bar before the save.
        Lv2Host saving(cdrate, WorkerMode::deferred);
        startrolling(saving, path, 120.0f, 256);
        saving.runfor(88200 / 2, 256);
        saving.atom(PatchSet(saving.urids().mapfeature, protocol::patternbytesuri, LV2_ATOM__Chunk,
                             filebytes(edit))
                        .atom());
        saving.runfor(2 * 88200, 256);
        ASSERT_EQ(checkbars(saving, rendered.at(Plays::edit), rollsat, 120.0, 1, 1), -1);
        saving.savestate(session);
    }
    if (c.olderstate) {
        const std::string file = session + "/state.ttl";
        const std::string text = readtext(file);
        const std::regex digestline(R"re(\s*<urn:plectora:lv2#patternfiledigest>[^;.\]]*;?)re");
        ASSERT_TRUE(std::regex_search(text, digestline)) << text;
        writetext(file, std::regex_replace(text, digestline, ""));
    }
    if (c.filechanged) std::filesystem::rename(changed, path);

    // Bars long enough for the file to be read again before each bar line.
    Lv2Host host(cdrate, WorkerMode::deferred);
    host.restorestate(session);
    host.position({1.0f, 120.0f, 0, 0.0f, 4.0f});
    host.runfor(4 * 88200, 256);
    EXPECT_EQ(checkbars(host, rendered.at(c.plays), 0, 120.0, 0, 3), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Restored, SavedEdit,
    testing::Values(SavedEditCase{"FileUnchanged", false, false, Plays::edit},
                    SavedEditCase{"FileChangedAfterTheSave", true, false, Plays::changedfile},
                    SavedEditCase{"OlderStateFileUnchanged", false, true, Plays::file},
                    SavedEditCase{"OlderStateFileChanged", true, true, Plays::changedfile}),
    CaseName());

} // namespace
} // namespace plectora::testsupport
