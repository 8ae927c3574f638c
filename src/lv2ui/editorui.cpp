#include "lv2ui/editorui.h"

#include "lv2protocol/atomreader.h"
#include "lv2ui/instancename.h"
#include <lv2/core/lv2_util.h>
#include <stdexcept>
#include <unistd.h>

namespace plectora::editorlink {

namespace {

using namespace std::chrono_literals;

// How long a shown editor waits for the plugin's pattern before it opens without one.
constexpr auto patternwait = 1s;
// Messages taken from the editor in one idle call, so that the call stays short.
constexpr int messagesperidle = 32;

LV2_URID_Map* requiredmap(const LV2_Feature* const* features) {
    auto* map = static_cast<LV2_URID_Map*>(lv2_features_data(features, LV2_URID__map));
    if (!map) throw std::runtime_error("the host lacks urid:map");
    return map;
}

// May give null: a host without this feature is still served, and ended checks for it before
// calling back.
const ExternalUiHost* externalhost(const LV2_Feature* const* features) {
    const void* host = lv2_features_data(features, externaluihost);
    if (!host) host = lv2_features_data(features, externaluihostold);
    return static_cast<const ExternalUiHost*>(host);
}

} // namespace

std::optional<std::string> findprogram(const std::string& bundlepath) {
    std::string bundle = bundlepath;
    if (!bundle.empty() && bundle.back() != '/') bundle += '/';
    // For a bundle at /usr/lib/lv2/x.lv2 the first candidate climbs three levels to /usr and gives
    // /usr/bin/plectora. The first one that can be executed wins.
    for (const char* relative : {"../../../bin/plectora", "../../plectora"}) {
        const std::string candidate = bundle + relative;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

EditorUi::EditorUi(const char* bundlepath, LV2UI_Write_Function write, LV2UI_Controller controller,
                   const LV2_Feature* const* features)
    : write_(write), controller_(controller), externalhost_(externalhost(features)),
      map_(requiredmap(features)), uris_(*map_),
      name_(instancename(features, *map_, externalhost_)) {
    const std::optional<std::string> program = findprogram(bundlepath ? bundlepath : "");
    if (!program) throw std::runtime_error("the program plectora is not beside the plugin");
    program_ = *program;
    // The plugin answers with its file and its pattern.
    protocol::writepatchget(atombuffer_.data(), uris_);
    writeatom(reinterpret_cast<const LV2_Atom*>(atombuffer_.data()));
}

void EditorUi::portevent(std::uint32_t, std::uint32_t size, std::uint32_t format,
                         const void* buffer) {
    if (format != uris_.atom_eventTransfer) return;
    const LV2_Atom* atom = protocol::wholeatom(buffer, size);
    const LV2_Atom_Object* object = atom ? protocol::object(uris_, *atom) : nullptr;
    if (!object || object->body.otype != uris_.patch_Set) return;
    const std::optional<protocol::PatchSet> set = protocol::patchset(uris_, *object);
    if (!set) return;
    if (set->property == uris_.patternbytes) {
        const auto bytes = protocol::chunk(uris_, set->value);
        if (!bytes || (bytes->size() != protocol::patternsize && !bytes->empty())) return;
        bytes_.emplace(bytes->begin(), bytes->end());
        bytesdue_ = !bytes_->empty();
    } else if (set->property == uris_.pattern) {
        const std::optional<std::string_view> text = protocol::path(uris_, set->value);
        if (!text || text->empty() || text->size() >= maxmessage) return;
        path_.assign(*text);
        pathdue_ = true;
    } else if (set->property == uris_.step) {
        const std::optional<std::int32_t> step = protocol::integer(uris_, set->value);
        if (!step || !protocol::validstep(*step)) return;
        step_ = *step;
        stepdue_ = true;
    }
}

void EditorUi::show() {
    wanted_ = true;
    closed_ = false;
    if (editor_.linked()) {
        raisedue_ = true;
        return;
    }
    // The wait for the pattern is counted from here, so the time must be set before startifready
    // reads it.
    shown_ = std::chrono::steady_clock::now();
    startifready();
}

// Hidden is not closed: the host is not told, and the editor, its link closed, sends nothing
// more, not even the pattern a Cancel would put back. An audition it may have left running
// ends with it.
void EditorUi::hide() {
    if (auditioning_) writeaudition(false);
    wanted_ = false;
    closed_ = false;
    running_ = false;
    editor_.stop();
}

int EditorUi::idle() {
    editor_.reap();
    startifready();
    // With 40 messages waiting, 32 go now and 8 at the next call. Packets sent before the editor
    // closed are read before the end is seen, so its last pattern still reaches the plugin.
    for (int i = 0; i < messagesperidle && editor_.linked(); ++i) {
        const std::optional<Message> message = editor_.receive();
        if (!message) break;
        forward(*message);
    }
    // Seen once per start, because running_ is cleared before ended is called.
    if (running_ && !editor_.linked()) {
        running_ = false;
        ended();
    } else if (editor_.linked()) {
        sendnews();
    }
    return closed_ ? 1 : 0;
}

// The editor opens with the plugin's pattern: it starts once the plugin has answered, or
// without a pattern once the wait is over.
void EditorUi::startifready() {
    if (!wanted_ || editor_.linked()) return;
    if (!bytes_ && std::chrono::steady_clock::now() - shown_ < patternwait) return;
    if (!editor_.start(program_)) {
        ended();
        return;
    }
    running_ = true;
    embeddue_ = embed_.has_value();
    pathdue_ = !path_.empty();
    bytesdue_ = bytes_ && !bytes_->empty();
    namedue_ = !name_.empty();
    stepdue_ = true;
    opendue_ = true;
    raisedue_ = false;
}

// In order; what cannot go now goes at the next idle call.
void EditorUi::sendnews() {
    const int fd = editor_.fd();
    if (embeddue_) {
        if (!send(fd, Kind::embed, &*embed_, sizeof *embed_)) return;
        embeddue_ = false;
    }
    if (pathdue_) {
        if (!send(fd, Kind::path, path_.data(), path_.size())) return;
        pathdue_ = false;
    }
    if (bytesdue_) {
        if (!send(fd, Kind::pattern, bytes_->data(), bytes_->size())) return;
        bytesdue_ = false;
    }
    if (namedue_) {
        if (!send(fd, Kind::name, name_.data(), name_.size())) return;
        namedue_ = false;
    }
    if (opendue_) {
        if (!send(fd, Kind::opened)) return;
        opendue_ = false;
    }
    if (stepdue_) {
        const auto step = static_cast<std::uint8_t>(step_);
        if (!send(fd, Kind::step, &step, 1)) return;
        stepdue_ = false;
    }
    if (raisedue_ && send(fd, Kind::raise)) raisedue_ = false;
}

void EditorUi::forward(const Message& message) {
    const auto size = static_cast<std::uint32_t>(message.body.size());
    if (message.kind == Kind::pattern)
        writepatch(uris_.patternbytes, {uris_.atom_Chunk, message.body.data(), size});
    else if (message.kind == Kind::audition)
        writeaudition(message.body[0] == 1);
    else if (message.kind == Kind::preview)
        writepatch(uris_.preview, {uris_.atom_Chunk, message.body.data(), size});
}

// The editor's messages were checked for size when they were decoded.
void EditorUi::writepatch(LV2_URID key, const protocol::Value& value) {
    if (protocol::patchsetsize(value.size) > atombuffer_.size()) return;
    protocol::writepatchset(atombuffer_.data(), uris_, key, value);
    writeatom(reinterpret_cast<const LV2_Atom*>(atombuffer_.data()));
}

// Not a note, which would also choose a chord: the bar plays in the chord in force.
void EditorUi::writeaudition(bool on) {
    auditioning_ = on;
    const std::int32_t value = on ? 1 : 0;
    writepatch(uris_.audition, {uris_.atom_Int, &value, sizeof value});
}

void EditorUi::writeatom(const LV2_Atom* atom) {
    if (!atom || !write_) return;
    write_(controller_, 0, static_cast<std::uint32_t>(sizeof(LV2_Atom) + atom->size),
           uris_.atom_eventTransfer, atom);
}

void EditorUi::ended() {
    // closed_ stays set until the next show or hide, so the host hears of one closing once.
    const bool told = closed_;
    wanted_ = false;
    closed_ = true;
    // The editor may have gone while auditioning; without this note-off the plugin would be left
    // with the note held.
    writeaudition(false);
    if (!told && externalhost_ && externalhost_->ui_closed) externalhost_->ui_closed(controller_);
}

} // namespace plectora::editorlink
