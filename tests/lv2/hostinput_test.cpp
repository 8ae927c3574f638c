// Whatever the host sends, the plugin neither writes outside its block, reads past an atom,
// nor hangs: each case runs in a child process that a crash or a hang ends without a result.
#include "lv2/plugincases.h"
#include "lv2/transport.h"
#include "support/casename.h"
#include "support/patchset.h"
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <lv2/atom/util.h>
#include <lv2/time/time.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plectora::testsupport {
namespace {

constexpr unsigned childseconds = 60;

// "silent" or "sound": what the frames from from on hold.
std::string heard(const Lv2Host& host, std::int64_t from) {
    const auto& out = host.output();
    return std::all_of(out.begin() + from, out.end(), [](float s) { return s == 0.0f; }) ? "silent"
                                                                                         : "sound";
}

// The host's positions as Double atoms, so that any number can be sent.
struct AnyPosition {
    std::optional<double> speed;
    std::optional<double> bpm;
    std::optional<double> barbeat;
    std::optional<double> beatsperbar;
};

void sendposition(Lv2Host& host, const AnyPosition& p, std::uint32_t frame = 0) {
    LV2_Atom_Forge& forge = host.event(frame);
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_object(&forge, &object, 0, host.map(LV2_TIME__Position));
    for (const auto& [key, value] : {std::pair{LV2_TIME__speed, p.speed},
                                     {LV2_TIME__beatsPerMinute, p.bpm},
                                     {LV2_TIME__barBeat, p.barbeat},
                                     {LV2_TIME__beatsPerBar, p.beatsperbar}}) {
        if (!value) continue;
        lv2_atom_forge_key(&forge, host.map(key));
        lv2_atom_forge_double(&forge, *value);
    }
    lv2_atom_forge_pop(&forge, &object);
}

struct PlayCase {
    const char* name;
    WorkerMode mode;
    void (*drive)(Lv2Host& host, const std::string& pattern);
    const char* expected; // what is heard after the first block
};

const PlayCase playcases[] = {
    {"NoPatternWhileRolling", WorkerMode::immediate,
     [](Lv2Host& host, const std::string&) {
         sendposition(host, {1.0, 120.0, 0.0, 4.0});
         host.runfor(200000, 256);
     },
     "silent"},
    {"PatternAndStartInOneBlockRenderedLate", WorkerMode::deferred,
     [](Lv2Host& host, const std::string& pattern) {
         host.setpattern(pattern);
         sendposition(host, {1.0, 120.0, 1.5, 4.0});
         host.runfor(200000, 4096);
     },
     "sound"},
    {"TempoDropFrom250To40InMidBar", WorkerMode::immediate,
     [](Lv2Host& host, const std::string& pattern) {
         startrolling(host, pattern, 250.0f, 512);
         host.runfor(30000, 512);
         sendposition(host, {1.0, 40.0, std::nullopt, 4.0});
         host.runfor(600000, 512);
     },
     "sound"},
    {"TenBeatsAMinute", WorkerMode::immediate,
     [](Lv2Host& host, const std::string& pattern) {
         startrolling(host, pattern, 10.0f, 1024);
         host.runfor(1200000, 1024);
     },
     "sound"},
    {"ThirtyTwoBeatsABar", WorkerMode::deferred,
     [](Lv2Host& host, const std::string& pattern) {
         host.setpattern(pattern);
         sendposition(host, {1.0, 120.0, 0.0, 32.0});
         host.runfor(800000, 1024);
     },
     "sound"},
    {"SpeedATenth", WorkerMode::immediate,
     [](Lv2Host& host, const std::string& pattern) {
         host.setpattern(pattern);
         sendposition(host, {0.1, 120.0, 0.0, 4.0});
         host.runfor(1000000, 1024);
     },
     "sound"},
};

void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayBounds : public testing::TestWithParam<PlayCase> {};

// The host checks after each block that nothing outside it was written.
TEST_P(PlayBounds, WritesOnlyTheHostsBlock) {
    const PlayCase& c = GetParam();
    ScratchFolder folder;
    const std::string pattern = writecase(folder, patterncases[1]);
    const std::string result = inchildwithin(childseconds, [&] {
        Lv2Host host(cdrate, c.mode);
        c.drive(host, pattern);
        return heard(host, 4096);
    });
    EXPECT_EQ(result, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayBounds, testing::ValuesIn(playcases), testsupport::CaseName());

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct NumberCase {
    const char* name;
    AnyPosition position;
};

const NumberCase numbercases[] = {
    {"InfiniteTempo", {1.0, infinity, {}, {}}},
    {"HugeTempo", {1.0, 1e300, {}, {}}},
    {"NanTempo", {1.0, nan, {}, {}}},
    {"NegativeTempo", {1.0, -120.0, {}, {}}},
    {"ZeroTempo", {1.0, 0.0, {}, {}}},
    {"InfiniteSpeed", {infinity, {}, {}, {}}},
    {"NanSpeed", {nan, {}, {}, {}}},
    {"HugeBeatsPerBar", {1.0, {}, {}, 1e300}},
    {"NanBeatsPerBar", {1.0, {}, {}, nan}},
    {"NanBarBeat", {1.0, {}, nan, {}}},
    {"NegativeInfiniteBarBeat", {1.0, {}, -infinity, {}}},
    {"HugeBarBeat", {1.0, {}, 1e300, {}}},
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class HostNumbers : public testing::TestWithParam<NumberCase> {};

// A number out of range, sent in bar 0, is ignored: the bars play on as if it had not come,
// and the host's log says so once.
TEST_P(HostNumbers, OutOfRangeIsIgnoredAndLogged) {
    ScratchFolder folder;
    const std::string pattern = writecase(folder, patterncases[1]);
    const RenderedPattern rendered = renderpattern(pattern, pluginseed);
    const std::string result = inchildwithin(childseconds, [&] {
        Lv2Host host(cdrate, WorkerMode::deferred);
        startrolling(host, pattern, 120.0f, 256);
        host.runfor(30000, 256);
        for (int k = 0; k < 3; ++k)
            sendposition(host, GetParam().position, 10);
        host.runfor(3 * 88200, 256);
        std::string logged;
        for (const std::string& line : host.logged())
            logged += line;
        return "first difference " +
               std::to_string(checkbars(host, rendered, rollsat, 120.0, 0, 2)) + "; " + logged;
    });
    EXPECT_EQ(result, "first difference -1; Warning: Plectora: ignored a time position number "
                      "out of range (tempo 1 to 1000 bpm, speed -16 to 16, beats per bar 1 to "
                      "64, bar beat 0 to 64)\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, HostNumbers, testing::ValuesIn(numbercases),
                         testsupport::CaseName());

// Rates that no bar can be converted to are refused when the plugin is made.
TEST(SampleRates, OnlyThoseThePluginCanUseInstantiate) {
    for (const double rate : {0.0, -44100.0, nan, infinity, 4000.0, 1e9})
        EXPECT_THROW(Lv2Host(rate, WorkerMode::immediate), std::runtime_error) << rate;
    for (const double rate : {8000.0, 192000.0, 768000.0})
        EXPECT_NO_THROW(Lv2Host(rate, WorkerMode::immediate)) << rate;
}

// Bytes that end where an unreadable page begins: a read past them crashes.
class GuardedBytes {
public:
    GuardedBytes() : page_(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE))) {
        base_ = static_cast<std::uint8_t*>(
            ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        ::mprotect(base_ + page_, page_, PROT_NONE);
    }
    ~GuardedBytes() { ::munmap(base_, 2 * page_); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    // size a multiple of 8, so that what is placed stays aligned.
    const void* place(const void* data, std::size_t size) {
        std::uint8_t* at = base_ + page_ - size;
        std::memcpy(at, data, size);
        return at;
    }

private:
    std::size_t page_;
    std::uint8_t* base_;
};

// A sequence of one time:Position event whose sizes are written as given.
struct OneEvent {
    LV2_Atom_Sequence sequence;
    LV2_Atom_Event event;
    LV2_Atom_Object_Body object;
    LV2_Atom_Property_Body property;
};

struct AtomCase {
    const char* name;
    std::uint32_t sequencesize; // of the sequence's body, as told to the plugin
    std::uint32_t objectsize;   // of the event's object
    std::uint32_t valuesize;    // of the property's Float
    std::size_t placed;         // bytes in memory, from the sequence's start
    const char* logged;
};

const char* const cutshort = "Warning: Plectora: ignored an event or object cut short\n";

const AtomCase atomcases[] = {
    {"FloatOfSizeZero", 48, 24, 0, sizeof(OneEvent), ""},
    {"ObjectLongerThanTheSequence", 32, 24, 4, 40, cutshort},
    {"EventHeaderPastTheEnd", 16, 24, 4, 24, cutshort},
};

void PrintTo(const AtomCase& c, std::ostream* os) {
    *os << c.name;
}

class MalformedAtoms : public testing::TestWithParam<AtomCase> {};

TEST_P(MalformedAtoms, AreNotReadPastTheirEnd) {
    const AtomCase& c = GetParam();
    const std::string result = inchildwithin(childseconds, [&] {
        Lv2Host host(cdrate, WorkerMode::deferred);
        OneEvent bytes{};
        bytes.sequence.atom = {c.sequencesize, host.map(LV2_ATOM__Sequence)};
        bytes.event.body = {c.objectsize, host.map(LV2_ATOM__Object)};
        bytes.object.otype = host.map(LV2_TIME__Position);
        bytes.property.key = host.map(LV2_TIME__beatsPerMinute);
        bytes.property.value = {c.valuesize, host.map(LV2_ATOM__Float)};
        GuardedBytes guarded;
        host.connectcontrol(static_cast<const LV2_Atom_Sequence*>(guarded.place(&bytes, c.placed)));
        host.run(256);
        host.connectcontrol(nullptr);
        host.run(256);
        std::string logged = "read; ";
        for (const std::string& line : host.logged())
            logged += line;
        return logged;
    });
    EXPECT_EQ(result, std::string("read; ") + c.logged);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedAtoms, testing::ValuesIn(atomcases),
                         testsupport::CaseName());

// A state whose pattern path has no terminating NUL: the path is ignored, the rest restored.
TEST(MalformedState, PathWithoutItsEndIsIgnored) {
    const std::string result = inchildwithin(childseconds, [&] {
        Lv2Host host(cdrate, WorkerMode::immediate);
        GuardedBytes guarded;
        struct Retrieved {
            Lv2Host& host;
            const void* path;
        } retrieved{host, guarded.place("/tmp/abc", 8)};
        host.restorewith(
            [](LV2_State_Handle h, std::uint32_t key, std::size_t* size, std::uint32_t* type,
               std::uint32_t* flags) -> const void* {
                auto& r = *static_cast<Retrieved*>(h);
                if (key != r.host.map(protocol::patternuri)) return nullptr;
                *size = 8;
                *type = r.host.map(LV2_ATOM__Path);
                *flags = 0;
                return r.path;
            },
            &retrieved);
        host.run(256);
        std::string logged = "restored; ";
        for (const std::string& line : host.logged())
            logged += line;
        return logged + std::to_string(host.notifiedpaths().size()) + " paths";
    });
    EXPECT_EQ(result, "restored; Warning: Plectora: the session's pattern path is not a path; "
                      "its bytes are used\n0 paths");
}

// A patch:Set of a path whose object ends before the path's text, which lies in memory after
// it: the value is larger than its object, and refused.
TEST(MalformedPatch, AValueLargerThanItsObjectIsRefused) {
    ScratchFolder folder;
    const std::string path = writecase(folder, patterncases[1]);
    Lv2Host host(cdrate, WorkerMode::immediate);
    std::vector<std::uint8_t> text(path.begin(), path.end());
    text.push_back(0);
    const PatchSet set(host.urids().mapfeature, protocol::patternuri, LV2_ATOM__Path, text);
    const std::uint32_t objectsize = set.atom().size - lv2_atom_pad_size(text.size());
    struct Head {
        LV2_Atom_Sequence sequence;
        std::int64_t time;
    } head{{{static_cast<std::uint32_t>(sizeof(LV2_Atom_Sequence_Body) + sizeof(LV2_Atom_Event) +
                                        objectsize),
             host.map(LV2_ATOM__Sequence)},
            {0, 0}},
           0};
    std::vector<std::uint64_t> bytes((sizeof head + sizeof(LV2_Atom) + set.atom().size) / 8);
    std::memcpy(bytes.data(), &head, sizeof head);
    std::memcpy(reinterpret_cast<std::uint8_t*>(bytes.data()) + sizeof head, &set.atom(),
                sizeof(LV2_Atom) + set.atom().size);
    reinterpret_cast<LV2_Atom*>(reinterpret_cast<std::uint8_t*>(bytes.data()) + sizeof head)->size =
        objectsize;
    host.connectcontrol(reinterpret_cast<const LV2_Atom_Sequence*>(bytes.data()));
    host.run(256);
    host.connectcontrol(nullptr);
    host.run(256);
    EXPECT_EQ(host.notifiedpaths(), std::vector<std::string>{});
    EXPECT_EQ(host.logged(), std::vector<std::string>{cutshort});
}

struct PathCase {
    const char* name;
    std::size_t length;
    bool taken;
};

// The longest path the plugin takes, and one byte longer.
const PathCase pathcases[] = {{"Longest", protocol::maxpath, true},
                              {"OneByteLonger", protocol::maxpath + 1, false}};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PathLengths : public testing::TestWithParam<PathCase> {};

// A pattern file at a path of the case's length, in folders of 200-byte names.
std::string writelongpath(const ScratchFolder& folder, std::size_t length) {
    std::string path = folder.path();
    while (length - path.size() > 201) {
        path += "/" + std::string(200, 'd');
        std::filesystem::create_directory(path);
    }
    path += "/" + std::string(length - path.size() - 1, 'p');
    std::filesystem::copy_file(writecase(folder, patterncases[1]), path);
    return path;
}

// patch:Set takes a path as the state's restore takes it: the same longest length.
TEST_P(PathLengths, PatchSetTakesWhatRestoreTakes) {
    ScratchFolder folder;
    const std::string path = writelongpath(folder, GetParam().length);
    ASSERT_EQ(path.size(), GetParam().length);
    const std::vector<std::string> expected =
        GetParam().taken ? std::vector<std::string>{path} : std::vector<std::string>{};

    Lv2Host set(cdrate, WorkerMode::immediate);
    set.setpattern(path);
    set.run(256);
    EXPECT_EQ(set.notifiedpaths(), expected) << "patch:Set";

    Lv2Host restored(cdrate, WorkerMode::immediate);
    struct Retrieved {
        Lv2Host& host;
        const std::string& path;
    } retrieved{restored, path};
    restored.restorewith(
        [](LV2_State_Handle h, std::uint32_t key, std::size_t* size, std::uint32_t* type,
           std::uint32_t* flags) -> const void* {
            auto& r = *static_cast<Retrieved*>(h);
            if (key != r.host.map(protocol::patternuri)) return nullptr;
            *size = r.path.size() + 1;
            *type = r.host.map(LV2_ATOM__Path);
            *flags = 0;
            return r.path.c_str();
        },
        &retrieved);
    restored.run(256);
    EXPECT_EQ(restored.notifiedpaths(), expected) << "restore";
}

INSTANTIATE_TEST_SUITE_P(Cases, PathLengths, testing::ValuesIn(pathcases), testsupport::CaseName());

// A pipe that a writer holds open and never writes to: the worker gives it up at once, and
// a host that runs the work inside run() goes on.
TEST(PatternPath, APipeIsNeverWaitedFor) {
    ScratchFolder folder;
    const std::string pipe = folder.path("pipe.ptn");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int writer = ::open(pipe.c_str(), O_RDWR);
    const std::string result = inchildwithin(childseconds, [&] {
        Lv2Host host(cdrate, WorkerMode::immediate);
        host.setpattern(pipe);
        sendposition(host, {1.0, 120.0, 0.0, 4.0});
        host.runfor(100000, 256);
        std::string logged;
        for (const std::string& line : host.logged())
            logged += line;
        return heard(host, 0) + "; " + logged;
    });
    ::close(writer);
    EXPECT_EQ(result,
              "silent; Warning: Plectora: the pattern file " + pipe + ": File access denied\n");
}

} // namespace
} // namespace plectora::testsupport
