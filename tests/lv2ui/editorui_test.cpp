// The UI library against a stand-in editor: what it passes each way, what it drops, and a
// host that never waits for an editor that ends, hangs or is missing.
#include "lv2ui/editorui.h"

#include "support/patchset.h"

#include <array>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>
#include <map>
#include <sstream>
#include <thread>

namespace plectora::editorlink {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Urids {
public:
    LV2_URID map(const char* uri) {
        const auto [place, added] = ids_.try_emplace(uri, static_cast<LV2_URID>(ids_.size() + 1));
        return place->second;
    }
    LV2_URID_Map feature{this, [](LV2_URID_Map_Handle h, const char* uri) {
                             return static_cast<Urids*>(h)->map(uri);
                         }};

private:
    std::map<std::string, LV2_URID> ids_;
};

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
        if (atom->type != self.urids.map(LV2_ATOM__Object)) {
            self.written.push_back({0, 0, {}});
            return;
        }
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
        const testsupport::PatchSet set(urids.feature, property, type, body);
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
    Urids urids;
    const ExternalUiHost kx{closed, "test"};
    const LV2_Feature mapfeature{LV2_URID__map, &urids.feature};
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
    notify("urn:plectora:lv2#patternbytes", LV2_ATOM__Chunk, std::vector<std::uint8_t>(127, 1));
    notify("urn:plectora:lv2#patternbytes", LV2_ATOM__String, pattern);
    notify("urn:plectora:lv2#patternbytes", LV2_ATOM__Chunk, pattern, -1);
    notify("urn:plectora:lv2#step", LV2_ATOM__Int, intbody(17));
    notify("urn:plectora:lv2#step", LV2_ATOM__Int, intbody(-1));
    notify("urn:plectora:lv2#pattern", LV2_ATOM__Path, {});
    ui->portevent(1, 3, urids.map(LV2_ATOM__eventTransfer), "abc");
    ui->portevent(1, 0, urids.map(LV2_ATOM__eventTransfer), nullptr);
    // Taken.
    notify("urn:plectora:lv2#pattern", LV2_ATOM__Path, text("/song/riff.pat"));
    notify("urn:plectora:lv2#patternbytes", LV2_ATOM__Chunk, pattern);
    notify("urn:plectora:lv2#step", LV2_ATOM__Int, intbody(5));

    ui->show();
    EXPECT_EQ(idleuntil([&] { return written.size() >= 3; }), 0);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[1].otype, urids.map(LV2_PATCH__Set));
    EXPECT_EQ(written[1].property, urids.map("urn:plectora:lv2#patternbytes"));
    EXPECT_EQ(written[1].value, edit);
    std::vector<std::uint8_t> preview(1 + edit.size(), 3);
    std::copy(edit.begin(), edit.end(), preview.begin() + 1);
    EXPECT_EQ(written[2].property, urids.map("urn:plectora:lv2#preview"));
    EXPECT_EQ(written[2].value, preview);
    EXPECT_EQ(install.received(),
              (std::vector<std::string>{"f " + hex({'/', 's', 'o', 'n', 'g', '/', 'r', 'i', 'f',
                                                    'f', '.', 'p', 'a', 't'}),
                                        "p " + hex(pattern), "o ", "s 05"}));
    EXPECT_EQ(closings, 0);
}

// An editor that goes inside a host's window learns of its frame before anything else, each
// time it starts.
TEST_F(EditorUiTest, AnEmbeddedEditorLearnsItsFrameFirst) {
    make();
    ui->embedinto(0x01234567);
    notify("urn:plectora:lv2#patternbytes", LV2_ATOM__Chunk, pattern);
    ui->show();
    idleuntil([&] { return written.size() >= 3; });
    EXPECT_EQ(install.received(),
              (std::vector<std::string>{"x 67452301", "p " + hex(pattern), "o ", "s 00"}));
}

// An editor that ends (closed, crashed or killed) is reported once; shown again, it starts
// anew; two UIs get two editors.
TEST_F(EditorUiTest, AnEndedEditorIsReportedOnceAndStartsAgain) {
    std::ofstream(install.root / "bin/then") << "exit";
    make();
    notify("urn:plectora:lv2#patternbytes", LV2_ATOM__Chunk, pattern);
    ui->show();
    EXPECT_EQ(idleuntil([&] { return closings > 0; }), 1);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(ui->idle(), 1);
    EXPECT_EQ(closings, 1);
    // The audition the editor may have left running is stopped: a MIDI note-off.
    EXPECT_EQ(written.back().otype, 0u);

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

// An editor that reads nothing more never holds up the host: news piles up in the UI, not
// in a wait; closing the UI leaves the editor to end on its own.
TEST_F(EditorUiTest, AHungEditorNeverHoldsUpTheHost) {
    std::ofstream(install.root / "bin/then") << "hang";
    make();
    notify("urn:plectora:lv2#patternbytes", LV2_ATOM__Chunk, pattern);
    ui->show();
    idleuntil([&] { return written.size() >= 2; });
    for (int i = 0; i < 200000; ++i) {
        notify("urn:plectora:lv2#step", LV2_ATOM__Int, intbody(i % 17));
        if (i % 10 == 0) notify("urn:plectora:lv2#patternbytes", LV2_ATOM__Chunk, pattern);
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
    Urids urids;
    const LV2_Feature mapfeature{LV2_URID__map, &urids.feature};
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
        EXPECT_EQ(d->instantiate(d, "urn:plectora:lv2", without.c_str(), write, nullptr, &widget,
                                 features),
                  nullptr);
        EXPECT_EQ(
            d->instantiate(d, "urn:plectora:lv2", with.c_str(), write, nullptr, &widget, nomap),
            nullptr);
        LV2UI_Handle handle =
            d->instantiate(d, "urn:plectora:lv2", with.c_str(), write, nullptr, &widget, features);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(widget != nullptr, i == 0) << "only the external UI hands out a widget";
        d->cleanup(handle);
    }
    const LV2UI_Descriptor* embedded = descriptors(2);
    ASSERT_NE(embedded, nullptr);
    EXPECT_STREQ(embedded->URI, "urn:plectora:lv2#editor-embedded");
    for (const std::uintptr_t parent : {std::uintptr_t{0}, std::uintptr_t{1} << 40}) {
        const LV2_Feature parentfeature{LV2_UI__parent, reinterpret_cast<void*>(parent)};
        const LV2_Feature* withparent[] = {&mapfeature, &parentfeature, nullptr};
        for (const LV2_Feature* const* given : {features, withparent}) {
            LV2UI_Widget widget = nullptr;
            EXPECT_EQ(embedded->instantiate(embedded, "urn:plectora:lv2", with.c_str(), write,
                                            nullptr, &widget, given),
                      nullptr);
        }
    }
    EXPECT_EQ(descriptors(3), nullptr);
}

} // namespace
} // namespace plectora::editorlink
