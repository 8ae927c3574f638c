#include "lv2ui/editorui.h"

#include <cstring>
#include <lv2/atom/util.h>
#include <lv2/core/lv2_util.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>
#include <stdexcept>
#include <unistd.h>

namespace plectora::editorlink {

namespace {

using namespace std::chrono_literals;

// How long a shown editor waits for the plugin's pattern before it opens without one.
constexpr auto patternwait = 1s;
// Messages taken from the editor in one idle call, so that the call stays short.
constexpr int messagesperidle = 32;
constexpr std::uint8_t auditionkey = 60;

LV2_URID_Map* requiredmap(const LV2_Feature* const* features) {
    auto* map = static_cast<LV2_URID_Map*>(lv2_features_data(features, LV2_URID__map));
    if (!map) throw std::runtime_error("the host lacks urid:map");
    return map;
}

const ExternalUiHost* externalhost(const LV2_Feature* const* features) {
    const void* host = lv2_features_data(features, externaluihost);
    if (!host) host = lv2_features_data(features, externaluihostold);
    return static_cast<const ExternalUiHost*>(host);
}

LV2_URID mapped(const LV2_URID_Map& map, const char* uri) {
    return map.map(map.handle, uri);
}

} // namespace

std::optional<std::string> findprogram(const std::string& bundlepath) {
    std::string bundle = bundlepath;
    if (!bundle.empty() && bundle.back() != '/') bundle += '/';
    for (const char* relative : {"../../../bin/plectora", "../../plectora"}) {
        const std::string candidate = bundle + relative;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

EditorUi::Urids::Urids(const LV2_URID_Map& map)
    : atom_Chunk(mapped(map, LV2_ATOM__Chunk)), atom_Int(mapped(map, LV2_ATOM__Int)),
      atom_Object(mapped(map, LV2_ATOM__Object)), atom_Path(mapped(map, LV2_ATOM__Path)),
      atom_URID(mapped(map, LV2_ATOM__URID)),
      atom_eventTransfer(mapped(map, LV2_ATOM__eventTransfer)),
      midi_MidiEvent(mapped(map, LV2_MIDI__MidiEvent)), patch_Get(mapped(map, LV2_PATCH__Get)),
      patch_Set(mapped(map, LV2_PATCH__Set)), patch_property(mapped(map, LV2_PATCH__property)),
      patch_value(mapped(map, LV2_PATCH__value)), pattern(mapped(map, "urn:plectora:lv2#pattern")),
      patternbytes(mapped(map, "urn:plectora:lv2#patternbytes")),
      step(mapped(map, "urn:plectora:lv2#step")), preview(mapped(map, "urn:plectora:lv2#preview")) {
}

EditorUi::EditorUi(const char* bundlepath, LV2UI_Write_Function write, LV2UI_Controller controller,
                   const LV2_Feature* const* features)
    : write_(write), controller_(controller), externalhost_(externalhost(features)),
      map_(requiredmap(features)), urids_(*map_) {
    const std::optional<std::string> program = findprogram(bundlepath ? bundlepath : "");
    if (!program) throw std::runtime_error("the program plectora is not beside the plugin");
    program_ = *program;
    lv2_atom_forge_init(&forge_, map_);
    // The plugin answers with its file and its pattern.
    lv2_atom_forge_set_buffer(&forge_, atombuffer_.data(), atombuffer_.size());
    LV2_Atom_Forge_Frame frame;
    const LV2_Atom_Forge_Ref ref = lv2_atom_forge_object(&forge_, &frame, 0, urids_.patch_Get);
    lv2_atom_forge_pop(&forge_, &frame);
    writeatom(lv2_atom_forge_deref(&forge_, ref));
}

void EditorUi::portevent(std::uint32_t, std::uint32_t size, std::uint32_t format,
                         const void* buffer) {
    if (format != urids_.atom_eventTransfer || !buffer || size < sizeof(LV2_Atom)) return;
    const auto* atom = static_cast<const LV2_Atom*>(buffer);
    if (atom->type != urids_.atom_Object || atom->size > size - sizeof(LV2_Atom) ||
        atom->size < sizeof(LV2_Atom_Object_Body))
        return;
    const auto* object = reinterpret_cast<const LV2_Atom_Object*>(atom);
    if (object->body.otype != urids_.patch_Set) return;
    const LV2_Atom* property = nullptr;
    const LV2_Atom* value = nullptr;
    lv2_atom_object_get(object, urids_.patch_property, &property, urids_.patch_value, &value, 0);
    if (!property || !value || property->type != urids_.atom_URID ||
        property->size < sizeof(LV2_URID))
        return;
    const LV2_URID key = reinterpret_cast<const LV2_Atom_URID*>(property)->body;
    const auto* body = static_cast<const std::uint8_t*>(LV2_ATOM_BODY_CONST(value));
    if (key == urids_.patternbytes && value->type == urids_.atom_Chunk &&
        (value->size == patternfilesize || value->size == 0)) {
        bytes_.emplace(body, body + value->size);
        bytesdue_ = !bytes_->empty();
    } else if (key == urids_.pattern && value->type == urids_.atom_Path && value->size > 0 &&
               value->size < maxmessage) {
        path_.assign(reinterpret_cast<const char*>(body),
                     strnlen(reinterpret_cast<const char*>(body), value->size));
        pathdue_ = !path_.empty();
    } else if (key == urids_.step && value->type == urids_.atom_Int &&
               value->size == sizeof(std::int32_t)) {
        const std::int32_t step = reinterpret_cast<const LV2_Atom_Int*>(value)->body;
        if (step < 0 || step > stepcount) return;
        step_ = step;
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
    shown_ = std::chrono::steady_clock::now();
    startifready();
}

void EditorUi::hide() {
    wanted_ = false;
    closed_ = false;
    running_ = false;
    editor_.stop();
}

int EditorUi::idle() {
    editor_.reap();
    startifready();
    for (int i = 0; i < messagesperidle && editor_.linked(); ++i) {
        const std::optional<Message> message = editor_.receive();
        if (!message) break;
        forward(*message);
    }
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
    if (message.kind == Kind::pattern)
        writepatch(urids_.patternbytes, message.body.data(), patternfilesize, urids_.atom_Chunk);
    else if (message.kind == Kind::audition)
        writeaudition(message.body[0] == 1);
    else if (message.kind == Kind::preview)
        writepatch(urids_.preview, message.body.data(),
                   static_cast<std::uint32_t>(message.body.size()), urids_.atom_Chunk);
}

void EditorUi::writepatch(LV2_URID key, const void* body, std::uint32_t size, LV2_URID type) {
    lv2_atom_forge_set_buffer(&forge_, atombuffer_.data(), atombuffer_.size());
    LV2_Atom_Forge_Frame frame;
    const LV2_Atom_Forge_Ref ref = lv2_atom_forge_object(&forge_, &frame, 0, urids_.patch_Set);
    lv2_atom_forge_key(&forge_, urids_.patch_property);
    lv2_atom_forge_urid(&forge_, key);
    lv2_atom_forge_key(&forge_, urids_.patch_value);
    lv2_atom_forge_atom(&forge_, size, type);
    lv2_atom_forge_write(&forge_, body, size);
    lv2_atom_forge_pop(&forge_, &frame);
    writeatom(lv2_atom_forge_deref(&forge_, ref));
}

// As a keyboard would: a note-on auditions the bar while the host is stopped.
void EditorUi::writeaudition(bool on) {
    struct {
        LV2_Atom atom;
        std::uint8_t midi[3];
    } event{{3, urids_.midi_MidiEvent},
            {static_cast<std::uint8_t>(on ? LV2_MIDI_MSG_NOTE_ON : LV2_MIDI_MSG_NOTE_OFF),
             auditionkey, static_cast<std::uint8_t>(on ? 100 : 0)}};
    writeatom(&event.atom);
}

void EditorUi::writeatom(const LV2_Atom* atom) {
    if (!atom || !write_) return;
    write_(controller_, 0, static_cast<std::uint32_t>(sizeof(LV2_Atom) + atom->size),
           urids_.atom_eventTransfer, atom);
}

void EditorUi::ended() {
    const bool told = closed_;
    wanted_ = false;
    closed_ = true;
    writeaudition(false);
    if (!told && externalhost_ && externalhost_->ui_closed) externalhost_->ui_closed(controller_);
}

} // namespace plectora::editorlink
