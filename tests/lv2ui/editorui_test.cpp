// The UI library against a stand-in editor: what it passes each way, what it drops, and a
// host that never waits for an editor that ends, hangs or is missing.
#include "lv2ui/editorui.h"
#include "lv2ui/instancename.h"

#include "lv2protocol/patchwriter.h"
#include "lv2protocol/protocol.h"
#include "support/casename.h"
#include "support/patchset.h"
#include "support/uridmap.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <map>
#include <poll.h>
#include <sstream>
#include <thread>

namespace plectora::editorlink {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testsupport::UridMap;

// A prefix laid out as installed: lib/lv2/plectora.lv2 and bin/plectora, the stand-in.
struct FakeInstall {
    FakeInstall() {
        fs::create_directories(bundle);
        fs::create_directories(root / "bin");
        fs::copy_file(FAKE_EDITOR, root / "bin/plectora");
    }
    ~FakeInstall() { fs::remove_all(root); }
    std::vector<std::string> received() const {
        std::ifstream in(root / "bin/received");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    fs::path root = fs::temp_directory_path() /
                    ("plectora-ui-" + std::to_string(::getpid()) + "-" +
                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::path bundle = root / "lib/lv2/plectora.lv2";
};

// The body of the audition's atom:Int.
std::vector<std::uint8_t> auditionvalue(std::int32_t on) {
    std::vector<std::uint8_t> body(sizeof on);
    std::memcpy(body.data(), &on, sizeof on);
    return body;
}

struct Written {
    LV2_URID otype;
    LV2_URID property;
    std::vector<std::uint8_t> value;
};

class EditorUiTest : public testing::Test {
protected:
    static void write(LV2UI_Controller controller, std::uint32_t, std::uint32_t size, std::uint32_t,
                      const void* buffer) {
        auto& self = *static_cast<EditorUiTest*>(const_cast<void*>(controller));
        const auto* atom = static_cast<const LV2_Atom*>(buffer);
        ASSERT_EQ(size, sizeof(LV2_Atom) + atom->size);
        ASSERT_EQ(atom->type, self.urids.map(LV2_ATOM__Object));
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(atom);
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get(object, self.urids.map(LV2_PATCH__property), &property,
                            self.urids.map(LV2_PATCH__value), &value, 0);
        Written w{object->body.otype, 0, {}};
        if (property) w.property = reinterpret_cast<const LV2_Atom_URID*>(property)->body;
        if (value) {
            const auto* body = static_cast<const std::uint8_t*>(LV2_ATOM_BODY_CONST(value));
            w.value.assign(body, body + value->size);
        }
        self.written.push_back(w);
    }
    static void closed(LV2UI_Controller controller) {
        ++static_cast<EditorUiTest*>(const_cast<void*>(controller))->closings;
    }

    // A patch:Set as the plugin puts it on its notify port, with a size that may lie.
    void notify(const char* property, const char* type, const std::vector<std::uint8_t>& body,
                std::int64_t sizechange = 0) {
        const testsupport::PatchSet set(urids.mapfeature, property, type, body);
        const auto size = static_cast<std::uint32_t>(
            static_cast<std::int64_t>(sizeof(LV2_Atom) + set.atom().size) + sizechange);
        ui->portevent(1, size, urids.map(LV2_ATOM__eventTransfer), &set.atom());
    }
    static std::vector<std::uint8_t> intbody(std::int32_t v) {
        std::vector<std::uint8_t> b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    }
    static std::vector<std::uint8_t> text(const std::string& s) {
        std::vector<std::uint8_t> b(s.size() + 1, 0); // with its terminator
        std::copy(s.begin(), s.end(), b.begin());
        return b;
    }
    // Idle calls until done holds, for up to five seconds; the last idle call's value.
    template <class Done> int idleuntil(Done done) {
        int result = 0;
        for (auto until = std::chrono::steady_clock::now() + 5s;
             !done() && std::chrono::steady_clock::now() < until;) {
            result = ui->idle();
            std::this_thread::sleep_for(2ms);
        }
        return result;
    }
    void make() { ui = std::make_unique<EditorUi>(install.bundle.c_str(), write, this, features); }

    FakeInstall install;
    UridMap urids;
    const ExternalUiHost kx{closed, "test"};
    const LV2_Feature mapfeature{LV2_URID__map, &urids.mapfeature};
    const LV2_Feature kxfeature{externaluihost, const_cast<ExternalUiHost*>(&kx)};
    const LV2_Feature* features[3] = {&mapfeature, &kxfeature, nullptr};
    std::vector<Written> written;
    int closings = 0;
    std::unique_ptr<EditorUi> ui;
};

const std::vector<std::uint8_t> pattern(128, 0x21);
const std::vector<std::uint8_t> edit = [] {
    std::vector<std::uint8_t> b(128);
    for (int i = 0; i < 128; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return b;
}();

std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::ostringstream out;
    for (const std::uint8_t b : bytes)
        out << std::hex << (b < 16 ? "0" : "") << int(b);
    return out.str();
}

// What the plugin says reaches the editor in order, what a host must not pass is dropped, and
// the editor's edit reaches the plugin as a patch:Set of the pattern's bytes.
TEST_F(EditorUiTest, PassesThePluginsNewsAndTheEditorsEdits) {
    make();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].otype, urids.map(LV2_PATCH__Get));
    // Dropped: wrong sizes and types, a step out of range, an atom longer than its event.
    notify(protocol::patternbytesuri, LV2_ATOM__Chunk, std::vector<std::uint8_t>(127, 1));
    notify(protocol::patternbytesuri, LV2_ATOM__String, pattern);
    notify(protocol::patternbytesuri, LV2_ATOM__Chunk, pattern, -1);
    notify(protocol::stepuri, LV2_ATOM__Int, intbody(17));
    notify(protocol::stepuri, LV2_ATOM__Int, intbody(-1));
    notify(protocol::patternuri, LV2_ATOM__Path, {});
    ui->portevent(1, 3, urids.map(LV2_ATOM__eventTransfer), "abc");
    ui->portevent(1, 0, urids.map(LV2_ATOM__eventTransfer), nullptr);
    // Taken.
    notify(protocol::patternuri, LV2_ATOM__Path, text("/song/riff.pat"));
    notify(protocol::patternbytesuri, LV2_ATOM__Chunk, pattern);
    notify(protocol::stepuri, LV2_ATOM__Int, intbody(5));

    ui->show();
    EXPECT_EQ(idleuntil([&] { return written.size() >= 3; }), 0);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[1].otype, urids.map(LV2_PATCH__Set));
    EXPECT_EQ(written[1].property, urids.map(protocol::patternbytesuri));
    EXPECT_EQ(written[1].value, edit);
    std::vector<std::uint8_t> preview(1 + edit.size(), 3);
    std::copy(edit.begin(), edit.end(), preview.begin() + 1);
    EXPECT_EQ(written[2].property, urids.map(protocol::previewuri));
    EXPECT_EQ(written[2].value, preview);
    EXPECT_EQ(
        install.received(),
        (std::vector<std::string>{
            "f " + hex({'/', 's', 'o', 'n', 'g', '/', 'r', 'i', 'f', 'f', '.', 'p', 'a', 't'}),
            "p " + hex(pattern), "t " + hex({'t', 'e', 's', 't'}), "o ", "s 05"}));
    EXPECT_EQ(closings, 0);
}

// The window's title names the instance: the host's ui:windowTitle before the external UI's
// human id; what lies beyond the option's size, control characters and a missing name are
// left out.
TEST(InstanceName, TheHostsTitleOrHumanId) {
    struct Case {
        const char* title; // as an option of its size, or none
        std::uint32_t titlesize;
        const char* humanid;
        std::string name;
    };
    const std::string longid(300, 'x');
    const Case cases[] = {
        {"Plectora 2", 11, "Audio 1: Plectora", "Plectora 2"},
        {nullptr, 0, "Audio 1: Plectora", "Audio 1: Plectora"},
        {"Bass\nline\t", 11, nullptr, "Bassline"},
        {"Bassline, cut", 8, nullptr, "Bassline"},
        {"", 1, "Lead", "Lead"},
        {nullptr, 0, longid.c_str(), std::string(256, 'x')},
        {nullptr, 0, nullptr, ""},
    };
    for (const Case& c : cases) {
        UridMap urids;
        const ExternalUiHost kx{nullptr, c.humanid};
        const LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0,
                                               urids.map(LV2_UI__windowTitle), c.titlesize,
                                               urids.map(LV2_ATOM__String), c.title},
                                              {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
        const LV2_Feature optionsfeature{LV2_OPTIONS__options,
                                         const_cast<LV2_Options_Option*>(options)};
        const LV2_Feature* features[] = {c.title ? &optionsfeature : nullptr, nullptr};
        EXPECT_EQ(instancename(features, urids.mapfeature, &kx), c.name)
            << (c.title ? c.title : "no title") << " / " << (c.humanid ? c.humanid : "no id");
    }
}

// A patch:Set whose sizes lie, handed over in a buffer of exactly its bytes: the message cut
// after keep bytes (its object's size saying so, or objectsize), or its value's size made
// valuesize.
struct LyingCase {
    const char* name;
    const char* property;
    const char* type;
    std::vector<std::uint8_t> body;
    std::uint32_t keep;           // 0: the whole message
    std::uint32_t valuesize;      // 0: as written
    std::uint32_t objectsize = 0; // 0: to the end of what is kept
};

void PrintTo(const LyingCase& c, std::ostream* os) {
    *os << c.name;
}

// The head of a patch:Set: the object's header and body (16 bytes), the property (24), then
// the value's property header (16) and its body.
constexpr std::uint32_t valueat = protocol::patchsetsize(0);

const LyingCase lyingcases[] = {
    {"ChunkCutAfterEightBytes", protocol::patternbytesuri, LV2_ATOM__Chunk, edit, valueat + 8, 0},
    {"PathClaiming4000Bytes",
     protocol::patternuri,
     LV2_ATOM__Path,
     {'/', 's', 'o', 'n', 'g', '/', 'r', 'i', 'f', 'f', '.', 'p', 'a', 't', 'x', 'x'},
     0,
     4000},
    {"PropertyHeaderCutShort", protocol::patternbytesuri, LV2_ATOM__Chunk, edit, 16 + 24 + 8, 0},
    {"StepCutAfterItsHeader", protocol::stepuri, LV2_ATOM__Int, {5, 0, 0, 0}, valueat, 0},
    {"ValueLargerThanItsObject", protocol::patternbytesuri, LV2_ATOM__Chunk, edit, 0, 0,
     valueat - 8},
};

class LyingAtoms : public EditorUiTest, public testing::WithParamInterface<LyingCase> {};

// Nothing of a lying message is read past its end (the sanitizers' build catches a read),
// nor passed to the editor, which opens with the plugin's pattern and nothing else.
TEST_P(LyingAtoms, AreNeitherReadPastNorPassedOn) {
    const LyingCase& c = GetParam();
    make();
    notify(protocol::patternbytesuri, LV2_ATOM__Chunk, pattern);
    const testsupport::PatchSet set(urids.mapfeature, c.property, c.type, c.body);
    const std::uint32_t whole = sizeof(LV2_Atom) + set.atom().size;
    const std::uint32_t keep = c.keep ? c.keep : whole;
    std::vector<std::uint8_t> exact(set.buffer.begin(), set.buffer.begin() + keep);
    reinterpret_cast<LV2_Atom*>(exact.data())->size =
        c.objectsize ? c.objectsize : keep - static_cast<std::uint32_t>(sizeof(LV2_Atom));
    if (c.valuesize) reinterpret_cast<LV2_Atom*>(exact.data() + valueat - 8)->size = c.valuesize;
    ui->portevent(1, keep, urids.map(LV2_ATOM__eventTransfer), exact.data());

    ui->show();
    idleuntil([&] { return install.received().size() >= 4; });
    EXPECT_EQ(install.received(),
              (std::vector<std::string>{"p " + hex(pattern), "t " + hex({'t', 'e', 's', 't'}), "o ",
                                        "s 00"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, LyingAtoms, testing::ValuesIn(lyingcases), testsupport::CaseName());

// An editor that goes inside a host's window learns of its frame before anything else, each
// time it starts.
TEST_F(EditorUiTest, AnEmbeddedEditorLearnsItsFrameFirst) {
    make();
    ui->embedinto(0x01234567);
    notify(protocol::patternbytesuri, LV2_ATOM__Chunk, pattern);
    ui->show();
    idleuntil([&] { return install.received().size() >= 5; });
    EXPECT_EQ(install.received(),
              (std::vector<std::string>{"x 67452301", "p " + hex(pattern),
                                        "t " + hex({'t', 'e', 's', 't'}), "o ", "s 00"}));
}

// An editor that ends (closed, crashed or killed) is reported once; shown again, it starts
// anew; two UIs get two editors.
TEST_F(EditorUiTest, AnEndedEditorIsReportedOnceAndStartsAgain) {
    std::ofstream(install.root / "bin/then") << "exit";
    make();
    notify(protocol::patternbytesuri, LV2_ATOM__Chunk, pattern);
    ui->show();
    EXPECT_EQ(idleuntil([&] { return closings > 0; }), 1);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(ui->idle(), 1);
    EXPECT_EQ(closings, 1);
    // The audition the editor may have left running is stopped.
    EXPECT_EQ(written.back().property, urids.map(protocol::auditionuri));
    EXPECT_EQ(written.back().value, auditionvalue(0));

    ui->show();
    EditorUi second(install.bundle.c_str(), write, this, features);
    second.portevent(0, 0, 0, nullptr);
    second.show(); // no answer from the plugin yet: it opens without a pattern after a wait
    idleuntil([&] {
        second.idle();
        return closings >= 3;
    });
    EXPECT_EQ(closings, 3);
    std::vector<std::string> opened;
    for (const std::string& line : install.received())
        if (line[0] == 'o') opened.push_back(line);
    EXPECT_EQ(opened.size(), 3u) << testing::PrintToString(install.received());
}

// Hidden, the UI is not closed: the host is not told, and nothing comes from the editor after
// the hide, not even a pattern to put back; an audition the editor asked for ends; shown
// again, a new editor opens.
TEST_F(EditorUiTest, HidingIsNoClosingAndEndsTheAudition) {
    std::ofstream(install.root / "bin/then") << "audition";
    make();
    notify(protocol::patternbytesuri, LV2_ATOM__Chunk, pattern);
    ui->show();
    const auto auditions = [&] {
        return std::count_if(written.begin(), written.end(), [&](const Written& w) {
            return w.property == urids.map(protocol::auditionuri) && w.value == auditionvalue(1);
        });
    };
    idleuntil([&] { return auditions() > 0; });
    ASSERT_EQ(auditions(), 1) << "the editor's audition reaches the plugin";
    const std::size_t before = written.size();
    ui->hide();
    ASSERT_EQ(written.size(), before + 1);
    EXPECT_EQ(written.back().property, urids.map(protocol::auditionuri));
    EXPECT_EQ(written.back().value, auditionvalue(0));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(ui->idle(), 0);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(written.size(), before + 1);
    EXPECT_EQ(closings, 0);
    ui->show();
    idleuntil([&] { return auditions() > 1; });
    EXPECT_EQ(auditions(), 2);
    const auto received = install.received();
    EXPECT_EQ(std::count_if(received.begin(), received.end(),
                            [](const std::string& line) { return line[0] == 'o'; }),
              2);
    EXPECT_EQ(closings, 0);
}

// A write to an editor that has just ended fails, and raises no SIGPIPE in the host.
TEST(EditorProcessLink, AWriteToAnEndedEditorRaisesNoSignal) {
    ASSERT_NE(std::signal(SIGPIPE, SIG_DFL), SIG_ERR);
    EditorProcess editor;
    ASSERT_TRUE(editor.start("/bin/true"));
    pollfd end{editor.fd(), POLLIN, 0};
    ASSERT_EQ(poll(&end, 1, 5000), 1) << "the editor's end of the link closes as it ends";
    const std::uint8_t step = stepcount;
    EXPECT_FALSE(send(editor.fd(), Kind::step, &step, 1));
    EXPECT_FALSE(sendwithin(editor.fd(), 10, Kind::step, &step, 1));
}

// An editor that reads nothing more never holds up the host: news piles up in the UI, not
// in a wait; closing the UI leaves the editor to end on its own.
TEST_F(EditorUiTest, AHungEditorNeverHoldsUpTheHost) {
    std::ofstream(install.root / "bin/then") << "hang";
    make();
    notify(protocol::patternbytesuri, LV2_ATOM__Chunk, pattern);
    ui->show();
    idleuntil([&] { return written.size() >= 2; });
    for (int i = 0; i < 200000; ++i) {
        notify(protocol::stepuri, LV2_ATOM__Int, intbody(i % 17));
        if (i % 10 == 0) notify(protocol::patternbytesuri, LV2_ATOM__Chunk, pattern);
        EXPECT_EQ(ui->idle(), 0);
    }
    ui.reset();
}

// A bundle without the program beside it: the host's instantiate gets no UI, and no crash;
// with it, either of the first two descriptors gives a UI, only the external one a widget.
// The X11 UI needs a parent that can be an X window.
TEST(EditorUiModule, WithoutTheProgramInstantiateFails) {
    void* library = dlopen(PLECTORA_LV2_BUNDLE "/plectora_ui.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto descriptors =
        reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    ASSERT_NE(descriptors, nullptr);
    UridMap urids;
    const LV2_Feature mapfeature{LV2_URID__map, &urids.mapfeature};
    const LV2_Feature* features[] = {&mapfeature, nullptr};
    const LV2_Feature* nomap[] = {nullptr};
    FakeInstall missing;
    fs::remove(missing.root / "bin/plectora");
    const FakeInstall installed;
    const std::string without = missing.bundle.string() + "/";
    const std::string with = installed.bundle.string() + "/";
    const auto write = [](LV2UI_Controller, std::uint32_t, std::uint32_t, std::uint32_t,
                          const void*) {};
    for (std::uint32_t i = 0; i < 2; ++i) {
        const LV2UI_Descriptor* d = descriptors(i);
        ASSERT_NE(d, nullptr);
        LV2UI_Widget widget = nullptr;
        EXPECT_EQ(d->instantiate(d, protocol::pluginuri, without.c_str(), write, nullptr, &widget,
                                 features),
                  nullptr);
        EXPECT_EQ(
            d->instantiate(d, protocol::pluginuri, with.c_str(), write, nullptr, &widget, nomap),
            nullptr);
        LV2UI_Handle handle =
            d->instantiate(d, protocol::pluginuri, with.c_str(), write, nullptr, &widget, features);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(widget != nullptr, i == 0) << "only the external UI hands out a widget";
        d->cleanup(handle);
    }
    const LV2UI_Descriptor* embedded = descriptors(2);
    ASSERT_NE(embedded, nullptr);
    EXPECT_STREQ(embedded->URI, protocol::editorembeddeduri);
    for (const std::uintptr_t parent : {std::uintptr_t{0}, std::uintptr_t{1} << 40}) {
        const LV2_Feature parentfeature{LV2_UI__parent, reinterpret_cast<void*>(parent)};
        const LV2_Feature* withparent[] = {&mapfeature, &parentfeature, nullptr};
        for (const LV2_Feature* const* given : {features, withparent}) {
            LV2UI_Widget widget = nullptr;
            EXPECT_EQ(embedded->instantiate(embedded, protocol::pluginuri, with.c_str(), write,
                                            nullptr, &widget, given),
                      nullptr);
        }
    }
    EXPECT_EQ(descriptors(3), nullptr);
}

} // namespace
} // namespace plectora::editorlink
