// Arbitrary bytes as what hosts hand the UI library's port_event: patch:Set messages of the
// plugin's properties and others, of any value type and body, whose sizes lie (the object's,
// the property's, the value's) and whose buffer may be cut anywhere. Each buffer holds exactly
// the bytes handed over, so that a read past them is caught. The editor is never shown, so
// no program starts.
#include "fuzzreader.h"
#include "lv2protocol/patchwriter.h"
#include "lv2protocol/protocol.h"
#include "lv2protocol/uris.h"
#include "lv2ui/editorui.h"
#include "support/uridmap.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <lv2/atom/atom.h>
#include <unistd.h>

namespace {

using namespace plectora;
using namespace plectora::fuzz;
namespace fs = std::filesystem;

// A bundle with a program beside it where the library looks for one: an empty script.
class Install {
public:
    Install() {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp ? tmp : "/tmp") + "/fuzz-ui-XXXXXX";
        if (!::mkdtemp(name.data())) std::abort();
        root_ = name;
        fs::create_directories(bundle());
        fs::create_directories(root_ / "bin");
        std::ofstream(root_ / "bin/plectora") << "#!/bin/sh\n";
        fs::permissions(root_ / "bin/plectora", fs::perms::owner_all);
    }
    ~Install() { fs::remove_all(root_); }
    Install(const Install&) = delete;
    Install& operator=(const Install&) = delete;
    fs::path bundle() const { return root_ / "lib/lv2/plectora.lv2"; }

private:
    fs::path root_;
};

// Whatever the UI writes is a whole atom of the size it tells.
void written(LV2UI_Controller, std::uint32_t, std::uint32_t size, std::uint32_t,
             const void* buffer) {
    if (size < sizeof(LV2_Atom) ||
        static_cast<const LV2_Atom*>(buffer)->size != size - sizeof(LV2_Atom))
        std::abort();
}

// One message, written whole, then lied about as the input says.
std::vector<std::uint8_t> message(Reader& in, testsupport::UridMap& urids,
                                  const protocol::Uris& uris) {
    static const char* const properties[] = {protocol::patternuri, protocol::patternbytesuri,
                                             protocol::stepuri, protocol::previewuri,
                                             protocol::seeduri};
    const LV2_URID types[] = {uris.atom_Chunk, uris.atom_Path,  uris.atom_Int,
                              uris.atom_URID,  uris.atom_Float, uris.atom_Object};
    static const std::size_t sizes[] = {0, 1, 4, protocol::patternsize, protocol::previewsize};
    const LV2_URID property = urids.map(properties[in.pick(std::size(properties))]);
    const LV2_URID type = types[in.pick(std::size(types))];
    const std::uint8_t tag = in.u8();
    std::vector<std::uint8_t> body =
        in.bytes(tag < std::size(sizes) ? sizes[tag] : in.whole<std::uint16_t>() % 4096u);
    body.resize(std::min<std::size_t>(body.size(), 4096)); // as the input ran out
    const auto valuesize = static_cast<std::uint32_t>(body.size());
    std::vector<std::uint8_t> bytes(protocol::patchsetsize(valuesize));
    protocol::writepatchset(bytes.data(), uris, property, {type, body.data(), valuesize});

    const std::uint8_t lies = in.u8();
    const auto sizeat = [&](std::size_t offset, std::uint32_t size) {
        std::memcpy(bytes.data() + offset, &size, sizeof size);
    };
    if (lies & 1) sizeat(0, in.whole<std::uint16_t>()); // the object's
    if (lies & 2) sizeat(24, in.u8());                  // the property's
    if (lies & 4) sizeat(protocol::patchsetsize(0) - 8, in.whole<std::uint32_t>()); // the value's
    if (lies & 8) bytes.resize(in.whole<std::uint16_t>() % (bytes.size() + 1));
    return bytes;
}

} // namespace

// UBSan reports become crashes the fuzzer keeps.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Install install;
    testsupport::UridMap urids;
    const LV2_Feature mapfeature{LV2_URID__map, &urids.mapfeature};
    const LV2_Feature* features[] = {&mapfeature, nullptr};
    editorlink::EditorUi ui(install.bundle().c_str(), written, nullptr, features);
    const protocol::Uris uris(urids.mapfeature);
    Reader in(data, size);
    for (int n = 0; n < 64 && !in.done(); ++n) {
        const std::vector<std::uint8_t> bytes = message(in, urids, uris);
        // Exactly the bytes handed over, in a buffer of their own.
        const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        const LV2_URID format = in.flag() ? uris.atom_eventTransfer : in.u8();
        ui.portevent(in.u8(), static_cast<std::uint32_t>(bytes.size()), format, exact.get());
        if (in.flag()) ui.idle();
    }
    return 0;
}
