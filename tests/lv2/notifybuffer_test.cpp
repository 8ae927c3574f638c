// The notify port in buffers of every size a host may give: the test host fails any block
// whose sequence is not whole (lv2host.cpp, checknotify); each message goes in whole, or
// waits for a block with room for it.
#include "lv2/lv2host.h"
#include "lv2/plugincases.h"
#include "lv2/transport.h"
#include <gtest/gtest.h>
#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>

namespace plectora::testsupport {
namespace {

// What a block brought on the notify port: each patch:Set's property and its value's size.
struct Told {
    LV2_URID property;
    std::uint32_t size;
    bool operator==(const Told&) const = default;
};

void PrintTo(const Told& t, std::ostream* os) {
    *os << "{" << t.property << ", " << t.size << "}";
}

void listen(Lv2Host& host, std::vector<Told>& told) {
    UridMap& urids = host.urids();
    host.onnotify = [&urids, &told](const LV2_Atom& atom) {
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get(reinterpret_cast<const LV2_Atom_Object*>(&atom),
                            urids.map(LV2_PATCH__property), &property, urids.map(LV2_PATCH__value),
                            &value, 0);
        told.push_back({reinterpret_cast<const LV2_Atom_URID*>(property)->body, value->size});
    };
}

// Buffers of 0 to 512 bytes and the size the plugin asks for: while rolling, with its path
// and bytes asked for in every block, the path comes exactly when it fits whole.
TEST(NotifyBuffer, EverySizeGetsWholeMessagesOrNone) {
    ScratchFolder folder;
    const std::string path = writecase(folder, patterncases[1]);
    Lv2Host host(cdrate, WorkerMode::immediate);
    std::vector<Told> told;
    listen(host, told);
    startrolling(host, path, 120.0f, 256);
    const auto pathsize = static_cast<std::uint32_t>(path.size() + 1);
    const std::uint32_t pathevent = protocol::notifyeventsize(pathsize);
    std::vector<std::uint32_t> sizes;
    for (std::uint32_t size = 0; size <= 512; ++size)
        sizes.push_back(size);
    sizes.push_back(protocol::notifyminimum);
    for (const std::uint32_t size : sizes) {
        told.clear();
        host.notifysize = size;
        host.patchget();
        ASSERT_NO_THROW(host.run(256)) << size;
        const bool fits = size >= sizeof(LV2_Atom_Sequence_Body) + pathevent;
        const Told pathtold{host.map(protocol::patternuri), pathsize};
        ASSERT_EQ(!told.empty() && told[0] == pathtold, fits) << size;
    }
    // The block with room for it all: the bytes follow the path.
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[1], (Told{host.map(protocol::patternbytesuri), protocol::patternsize}));
}

// Asked for once while the buffer holds none of it: the answer waits, whole, for a block
// with room.
TEST(NotifyBuffer, WhatDoesNotFitWaitsForRoom) {
    ScratchFolder folder;
    const std::string path = writecase(folder, patterncases[1]);
    Lv2Host host(cdrate, WorkerMode::immediate);
    host.setpattern(path);
    host.run(256);
    std::vector<Told> told;
    listen(host, told);
    host.notifysize = 64;
    host.patchget();
    host.runfor(4 * 256, 256);
    EXPECT_EQ(told, std::vector<Told>{});
    host.notifysize = protocol::notifyminimum;
    host.run(256);
    EXPECT_EQ(told,
              (std::vector<Told>{
                  {host.map(protocol::patternuri), static_cast<std::uint32_t>(path.size() + 1)},
                  {host.map(protocol::patternbytesuri), protocol::patternsize}}));
}

// A path near the longest, set and asked for in one block of a 4 KB buffer: one reply, and the
// message after it keeps its value.
TEST(NotifyBuffer, ALongPathLeavesTheNextMessageWhole) {
    ScratchFolder folder;
    const std::string path = folder.path(std::string(2027 - folder.path().size() - 1, 'p'));
    Lv2Host host(cdrate, WorkerMode::immediate);
    std::vector<Told> told;
    listen(host, told);
    host.notifysize = 4096 - sizeof(LV2_Atom);
    host.setpattern(path);
    host.patchget();
    ASSERT_NO_THROW(host.run(256));
    EXPECT_EQ(told, (std::vector<Told>{{host.map(protocol::patternuri), 2028},
                                       {host.map(protocol::patternbytesuri), 0},
                                       {host.map(protocol::stepuri), sizeof(std::int32_t)}}));
}

} // namespace
} // namespace plectora::testsupport
