/*
 * Plays an LV2 host inside the test process: it loads the plugin with lilv, runs it block by block
 * and checks what it writes. Events are forged into one control sequence between blocks, and the
 * next run() hands them to the plugin and then starts an empty sequence. The same call checks the
 * memory around the audio, checks and reads the notify and MIDI outputs, and lets waiting worker
 * jobs go. Broken output ends run() with an exception, so a test need not look for it. State and
 * presets go through lilv, or straight to the plugin's restore function.
 */
#include "lv2/lv2host.h"

#include "support/notifycheck.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>
#include <stdexcept>

namespace plectora::testsupport {

namespace {

constexpr std::size_t atombuffer = 64 * 1024;
constexpr std::uint32_t maxblock = 8192;
constexpr std::size_t ringslots = 64;
// What the block holds outside the frames the plugin is given: a NaN of its own.
constexpr std::uint32_t canarybits = 0x7fc0dead;

// Copied bit by bit, since converting the number would give a float of another value, not this
// pattern.
float canary() {
    float value;
    std::memcpy(&value, &canarybits, sizeof value);
    return value;
}

// Compares bits because a NaN is unequal even to itself. A plugin that writes the usual NaN,
// 0x7fc00000, is still caught, as its low bits differ.
bool iscanary(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits == canarybits;
}

} // namespace

// Keeps each message as one string with its type's short name in front: a type URI ending in
// "log#Warning" gives "Warning: ". Without a '#', find returns npos, npos + 1 wraps to 0 and the
// whole URI stays. Text beyond 1023 characters is cut, though the returned count is that of the
// full message.
int Lv2Host::logvprintf(LV2_Log_Handle handle, LV2_URID type, const char* format,
                        va_list arguments) {
    auto& host = *static_cast<Lv2Host*>(handle);
    char text[1024];
    const int n = std::vsnprintf(text, sizeof text, format, arguments);
    const std::string uri = host.urids_.unmap(type) ? host.urids_.unmap(type) : "";
    host.logged_.push_back(uri.substr(uri.find('#') + 1) + ": " + text);
    return n;
}

int Lv2Host::logprintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int n = logvprintf(handle, type, format, arguments);
    va_end(arguments);
    return n;
}

// Anything missing on the way to a running instance throws std::runtime_error, also when the
// plugin refuses the rate. The features point into members of this object, so they stay valid for
// later calls that pass features_ again.
Lv2Host::Lv2Host(double rate, WorkerMode mode)
    : worker(mode, ringslots), rate_(rate), control_(atombuffer), notify_(atombuffer),
      midibuffer_(atombuffer), block_(maxblock + 2 * canaries, canary()) {
    mapfeature_ = {LV2_URID__map, &urids_.mapfeature};
    unmapfeature_ = {LV2_URID__unmap, &urids_.unmapfeature};
    schedulefeature_ = {LV2_WORKER__schedule, worker.feature()};
    features_[0] = &mapfeature_;
    features_[1] = &unmapfeature_;
    features_[2] = &schedulefeature_;
    log_.handle = this;
    log_.printf = logprintf;
    log_.vprintf = logvprintf;
    logfeature_ = {LV2_LOG__log, &log_};
    features_[3] = &logfeature_;
    // The plugin and lilv find the end of the feature list by this null.
    features_[4] = nullptr;

    world_ = lilv_world_new();
    // LV2 bundle URIs end in a slash; the names in the manifest are resolved against it.
    LilvNode* bundle = lilv_new_file_uri(world_, nullptr, PLECTORA_LV2_BUNDLE "/");
    lilv_world_load_bundle(world_, bundle);
    lilv_node_free(bundle);
    LilvNode* uri = lilv_new_uri(world_, protocol::pluginuri);
    plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), uri);
    lilv_node_free(uri);
    if (!plugin_) throw std::runtime_error("no plugin in " PLECTORA_LV2_BUNDLE);
    // The parsed path is lilv's allocation, so it is copied and freed before the check below can
    // throw. A URI that is no file path gives an empty string, which fails that check.
    char* library =
        lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_library_uri(plugin_)), nullptr);
    const std::string binary = library ? library : "";
    lilv_free(library);
    if (binary != PLECTORA_LV2_BUNDLE "/plectora.so")
        throw std::runtime_error("the plugin's binary is " + binary + ", not the build's");
    instance_ = lilv_plugin_instantiate(plugin_, rate, features_);
    if (!instance_) throw std::runtime_error("plugin did not instantiate");
    // The worker needs the instance's handle, which exists only now, although its schedule feature
    // had to be passed at instantiation.
    worker.attach(lilv_instance_get_handle(instance_),
                  static_cast<const LV2_Worker_Interface*>(
                      lilv_instance_get_extension_data(instance_, LV2_WORKER__interface)));
    lilv_instance_connect_port(instance_, protocol::index(protocol::Port::control),
                               control_.data());
    lilv_instance_connect_port(instance_, protocol::index(protocol::Port::notify), notify_.data());
    lilv_instance_connect_port(instance_, protocol::index(protocol::Port::out), out());
    connectmidiout(true);
    // Relies on the control ports being numbered in one run from level on, in the order of
    // controls_; setcontrol() counts the same way.
    for (std::uint32_t k = 0; k < controls_.size(); ++k)
        lilv_instance_connect_port(instance_, protocol::index(protocol::Port::level) + k,
                                   &controls_[k]);
    lv2_atom_forge_init(&forge_, &urids_.mapfeature);
    lv2_atom_forge_set_buffer(&forge_, control_.data(), control_.size());
    // This sequence is never popped: the forge adds every write to the sizes of all open frames,
    // so control_ is a complete sequence whenever the plugin runs, even with no events.
    lv2_atom_forge_sequence_head(&forge_, &sequence_, 0);
    lilv_instance_activate(instance_);
}

// The world goes last, because plugin_ belongs to it.
Lv2Host::~Lv2Host() {
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
    lilv_world_free(world_);
}

// Disconnecting gives the plugin a null port; the flag makes run() skip checking and reading a
// buffer the plugin no longer has.
void Lv2Host::connectmidiout(bool connected) {
    midiconnected_ = connected;
    lilv_instance_connect_port(instance_, protocol::index(protocol::Port::midiout),
                               connected ? midibuffer_.data() : nullptr);
}

void Lv2Host::setcontrol(protocol::Port port, float value) {
    // at() throws for a port outside the control range; one below level wraps to a huge index.
    controls_.at(protocol::index(port) - protocol::index(protocol::Port::level)) = value;
}

// Writes only the event's time, so exactly one atom has to follow. The forge does not sort: events
// must be added in the order of their frames, which count from the start of the next block.
void Lv2Host::beginevent(std::uint32_t frame) {
    lv2_atom_forge_frame_time(&forge_, frame);
}

void Lv2Host::setpattern(const std::string& path, std::uint32_t frame) {
    beginevent(frame);
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_object(&forge_, &object, 0, urids_.map(LV2_PATCH__Set));
    lv2_atom_forge_key(&forge_, urids_.map(LV2_PATCH__property));
    lv2_atom_forge_urid(&forge_, urids_.map(protocol::patternuri));
    lv2_atom_forge_key(&forge_, urids_.map(LV2_PATCH__value));
    lv2_atom_forge_path(&forge_, path.c_str(), static_cast<std::uint32_t>(path.size() + 1));
    lv2_atom_forge_pop(&forge_, &object);
}

LV2_Atom_Forge& Lv2Host::event(std::uint32_t frame) {
    beginevent(frame);
    return forge_;
}

// The caller's sequence is used in place and must outlive the runs it is connected for. Events
// forged meanwhile go to control_, which the plugin does not see, and are dropped at the end of
// the next run(). Null connects control_ again.
void Lv2Host::connectcontrol(const LV2_Atom_Sequence* sequence) {
    lilv_instance_connect_port(instance_, protocol::index(protocol::Port::control),
                               sequence ? const_cast<LV2_Atom_Sequence*>(sequence)
                                        : static_cast<void*>(control_.data()));
}

void Lv2Host::patchget(std::uint32_t frame) {
    beginevent(frame);
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_object(&forge_, &object, 0, urids_.map(LV2_PATCH__Get));
    lv2_atom_forge_pop(&forge_, &object);
}

// Copies header and body in one piece, so the body must lie directly behind the atom in memory.
void Lv2Host::atom(const LV2_Atom& atom, std::uint32_t frame) {
    beginevent(frame);
    lv2_atom_forge_write(&forge_, &atom, static_cast<std::uint32_t>(sizeof atom + atom.size));
}

// Writes only the values that are set, so a test can send a position that leaves some out. The bar
// goes as a Long, the others as Floats.
void Lv2Host::position(const TimePosition& p, std::uint32_t frame) {
    beginevent(frame);
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_object(&forge_, &object, 0, urids_.map(LV2_TIME__Position));
    const auto floatkey = [&](const char* key, const std::optional<float>& value) {
        if (!value) return;
        lv2_atom_forge_key(&forge_, urids_.map(key));
        lv2_atom_forge_float(&forge_, *value);
    };
    floatkey(LV2_TIME__speed, p.speed);
    floatkey(LV2_TIME__beatsPerMinute, p.bpm);
    floatkey(LV2_TIME__barBeat, p.barbeat);
    floatkey(LV2_TIME__beatsPerBar, p.beatsperbar);
    if (p.bar) {
        lv2_atom_forge_key(&forge_, urids_.map(LV2_TIME__bar));
        lv2_atom_forge_long(&forge_, *p.bar);
    }
    lv2_atom_forge_pop(&forge_, &object);
}

void Lv2Host::midi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                   std::uint32_t frame) {
    beginevent(frame);
    const std::uint8_t message[3] = {status, data1, data2};
    // The atom's size stays 3; the write after it pads the body to 8 bytes so that the next event
    // is aligned.
    lv2_atom_forge_atom(&forge_, 3, urids_.map(LV2_MIDI__MidiEvent));
    lv2_atom_forge_write(&forge_, message, 3);
}

// A block that is too long throws before anything is touched, so the forged events remain for the
// next call.
void Lv2Host::run(std::uint32_t frames) {
    if (frames > maxblock) throw std::invalid_argument("block too long");
    // The host's own preparations, outside the plugin's real-time calls.
    const auto capacity = static_cast<std::uint32_t>(
        std::min<std::size_t>(notifysize, notify_.size() - sizeof(LV2_Atom)));
    preparenotify(notify_.data(), notify_.size(), capacity, urids_);
    const auto midicapacity = static_cast<std::uint32_t>(
        std::min<std::size_t>(midioutsize, midibuffer_.size() - sizeof(LV2_Atom)));
    preparenotify(midibuffer_.data(), midibuffer_.size(), midicapacity, urids_);
    // Refilled for every block, as the last one left its audio here: after 512 frames, a run of
    // 100 would otherwise find old samples at 100 to 511 and take them for stray writes.
    std::fill(block_.begin(), block_.end(), canary());
    if (audiothread) audiothread(true);
    // Worker responses are delivered between the two audiothread calls, so the hook covers them as
    // it covers the plugin's run.
    worker.deliver();
    lilv_instance_run(instance_, frames);
    if (audiothread) audiothread(false);
    checkcanaries(frames);
    if (keepoutput) output_.insert(output_.end(), out(), out() + frames);
    if (const auto fault = notifyfault(notify_.data(), notify_.size(), capacity, urids_))
        throw std::runtime_error("the plugin's notify port holds " + *fault);
    readnotify();
    if (midiconnected_) {
        if (const auto fault =
                midifault(midibuffer_.data(), midibuffer_.size(), midicapacity, urids_, frames))
            throw std::runtime_error("the plugin's MIDI output holds " + *fault);
        readmidiout();
    }
    // Advanced only after readmidiout(), which adds the frames run before this block to each
    // event's time.
    ran_ += frames;
    // Setting the buffer also clears the forge's stack of open frames, so the new sequence starts
    // empty and this block's events are not sent twice.
    lv2_atom_forge_set_buffer(&forge_, control_.data(), control_.size());
    lv2_atom_forge_sequence_head(&forge_, &sequence_, 0);
    // Jobs run after the block, outside the audiothread calls. With hold set they stay waiting
    // until the test runs them itself.
    if (!worker.hold) worker.runjobs(worker.jobswaiting());
}

// Checks all of block_ but the frames asked for, including the unused part up to maxblock. The
// position reported counts from the block's first frame: for 256 frames, -1 is the sample just
// before it and 256 the one just after.
void Lv2Host::checkcanaries(std::uint32_t frames) const {
    const auto outside = [&](std::size_t i) { return i < canaries || i >= canaries + frames; };
    for (std::size_t i = 0; i < block_.size(); ++i)
        if (outside(i) && !iscanary(block_[i]))
            throw std::runtime_error(
                "the plugin wrote outside the block, at " +
                std::to_string(static_cast<std::int64_t>(i) - static_cast<std::int64_t>(canaries)));
}

// The last block takes the remainder: 30000 frames in blocks of 256 are 117 full blocks and one of
// 48. blocksize must be above 0, or frames never shrinks. Events already forged all go to the
// first block.
void Lv2Host::runfor(std::int64_t frames, std::uint32_t blocksize) {
    while (frames > 0) {
        const auto n = static_cast<std::uint32_t>(std::min<std::int64_t>(frames, blocksize));
        run(n);
        frames -= n;
    }
}

// onnotify gets every atom, whatever its type; only the paths of patch:Set objects are kept,
// without a look at which property they set. It runs after notifyfault() has passed the buffer.
void Lv2Host::readnotify() {
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*>(notify_.data());
    LV2_ATOM_SEQUENCE_FOREACH(sequence, event) {
        if (onnotify) onnotify(event->body);
        if (event->body.type != urids_.map(LV2_ATOM__Object)) continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
        if (object->body.otype != urids_.map(LV2_PATCH__Set)) continue;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get(object, urids_.map(LV2_PATCH__value), &value, 0);
        if (value && value->type == urids_.map(LV2_ATOM__Path))
            notified_.emplace_back(static_cast<const char*>(LV2_ATOM_BODY_CONST(value)));
    }
}

void Lv2Host::readmidiout() {
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*>(midibuffer_.data());
    if (sequence->atom.size == 0) return;
    LV2_ATOM_SEQUENCE_FOREACH(sequence, event) {
        const auto* message = static_cast<const std::uint8_t*>(LV2_ATOM_BODY_CONST(&event->body));
        // Turns the time within the block into one over the whole run: with 256 frames run before,
        // an event at frame 10 is kept as 266.
        midiout_.push_back({ran_ + event->time.frames, message[0], message[1], message[2]});
    }
}

// Files the state refers to are copied to folder and linked in links, or in folder when links is
// empty. The getter answers null for each port, so the state holds what the plugin saves itself
// and no control values.
void Lv2Host::savestate(const std::string& folder, const std::string& links) {
    LilvState* state = lilv_state_new_from_instance(
        plugin_, instance_, &urids_.mapfeature, nullptr, folder.c_str(), folder.c_str(),
        links.empty() ? folder.c_str() : links.c_str(),
        [](const char*, void*, uint32_t*, uint32_t*) -> const void* { return nullptr; }, nullptr,
        LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features_);
    if (!state) throw std::runtime_error("no state");
    const int failed = lilv_state_save(world_, &urids_.mapfeature, &urids_.unmapfeature, state,
                                       nullptr, folder.c_str(), "state.ttl");
    lilv_state_free(state);
    if (failed) throw std::runtime_error("state not saved");
}

// Calls the plugin without lilv between, so that retrieve can answer with values no saved state
// would hold, such as a path without its NUL.
void Lv2Host::restorewith(LV2_State_Retrieve_Function retrieve, void* handle) {
    const auto* state = static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
    state->restore(lilv_instance_get_handle(instance_), retrieve, handle, 0, features_);
}

std::vector<std::pair<std::string, std::string>> Lv2Host::presets() const {
    std::vector<std::pair<std::string, std::string>> found;
    LilvNode* preset = lilv_new_uri(world_, LV2_PRESETS__Preset);
    LilvNode* label = lilv_new_uri(world_, LILV_NS_RDFS "label");
    LilvNodes* related = lilv_plugin_get_related(plugin_, preset);
    LILV_FOREACH(nodes, i, related) {
        const LilvNode* uri = lilv_nodes_get(related, i);
        // The label may stand in the preset's own file, which is read only when its resource is
        // loaded. A preset without one is listed with an empty label.
        lilv_world_load_resource(world_, uri);
        LilvNode* name = lilv_world_get(world_, uri, label, nullptr);
        found.emplace_back(lilv_node_as_uri(uri), name ? lilv_node_as_string(name) : "");
        lilv_node_free(name);
    }
    lilv_nodes_free(related);
    lilv_node_free(label);
    lilv_node_free(preset);
    return found;
}

void Lv2Host::restorepreset(const std::string& uri) {
    LilvNode* node = lilv_new_uri(world_, uri.c_str());
    // The state is built from what the world has loaded, so the preset's data must be read first.
    lilv_world_load_resource(world_, node);
    LilvState* state = lilv_state_new_from_world(world_, &urids_.mapfeature, node);
    lilv_node_free(node);
    if (!state) throw std::runtime_error("no preset " + uri);
    // With no function to set ports, values a preset holds for control ports do not reach
    // controls_.
    lilv_state_restore(state, instance_, nullptr, nullptr, 0, features_);
    lilv_state_free(state);
}

void Lv2Host::restorestate(const std::string& folder) {
    const std::string file = folder + "/state.ttl";
    // Reads the name savestate() writes. The null subject stands for the file's own URI, matching
    // the null URI given when saving.
    LilvState* state = lilv_state_new_from_file(world_, &urids_.mapfeature, nullptr, file.c_str());
    if (!state) throw std::runtime_error("state not loaded");
    lilv_state_restore(state, instance_, nullptr, nullptr, 0, features_);
    lilv_state_free(state);
}

} // namespace plectora::testsupport
