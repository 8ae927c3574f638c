/*
 * Plays the host's side of LV2 for one plugin instance: it hands over the chosen features,
 * connects ports, runs blocks and keeps state in a map. Each block first delivers the worker's
 * answers, then runs the plugin on a fresh control buffer, checks what the notify port holds and,
 * in deferred mode, runs the waiting jobs. Save and restore go through callbacks that treat the
 * state handle as the store. Everything but destruction needs an instance that was made, so
 * callers ask instantiated() first.
 */
#include "fuzzhost.h"

#include "lv2protocol/ports.h"
#include "support/notifycheck.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lv2/atom/atom.h>

namespace plectora::fuzz {

namespace {

using protocol::index;
using protocol::Port;

// Jobs, and answers, that may wait at once: more than the plugin ever leaves between blocks.
constexpr std::size_t workslots = 256;

// What the plugin logs is formatted, to see that its arguments match, and dropped.
int logvprintf(LV2_Log_Handle, LV2_URID, const char* format, va_list arguments) {
    // Longer text is cut to 511 characters and a NUL, while the result is still the full length,
    // as with printf.
    char text[512];
    return std::vsnprintf(text, sizeof text, format, arguments);
}

int logprintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int n = logvprintf(handle, type, format, arguments);
    va_end(arguments);
    return n;
}

// The copy comes from malloc, so that freepath can release it with free.
char* samepath(LV2_State_Map_Path_Handle, const char* path) {
    return strdup(path);
}

void freepath(LV2_State_Free_Path_Handle, char* path) {
    std::free(path);
}

} // namespace

FuzzHost::FuzzHost(UridMap& urids, WorkTime& worktime, const LV2_Descriptor& descriptor,
                   double rate, Features features, WorkerMode mode)
    : urids_(urids), descriptor_(descriptor), worker_(mode, workslots),
      staging_(controlcapacity / sizeof(std::uint64_t)), notify_(1024), out_(8192) {
    worker_.worktime = &worktime;
    log_ = {this, logprintf, logvprintf};
    mapfeature_ = {LV2_URID__map, &urids_.mapfeature};
    schedulefeature_ = {LV2_WORKER__schedule, worker_.feature()};
    logfeature_ = {LV2_LOG__log, &log_};
    if (features.map) features_.push_back(&mapfeature_);
    if (features.schedule) features_.push_back(&schedulefeature_);
    if (features.log) features_.push_back(&logfeature_);
    // LV2 feature lists end with a null pointer.
    features_.push_back(nullptr);
    // On failure the handle stays null, no port is connected and the destructor has nothing to
    // clean up.
    handle_ = descriptor_.instantiate(&descriptor_, rate, "/nonexistent/", features_.data());
    if (!handle_) return;
    worker_.attach(handle_, static_cast<const LV2_Worker_Interface*>(
                                descriptor_.extension_data(LV2_WORKER__interface)));
    state_ =
        static_cast<const LV2_State_Interface*>(descriptor_.extension_data(LV2_STATE__interface));
    // 1024 words are 8192 bytes; less the 8 of the atom header, 8184 are left for the notify body.
    connect(true, true, static_cast<std::uint32_t>(notifybytes() - sizeof(LV2_Atom)), true);
}

// The value is copied into the host, so the caller's float need not outlive the call. k counts on
// from the level port, which relies on the five control ports having consecutive indices.
void FuzzHost::setcontrol(std::size_t k, const float* value) {
    if (value) controls_.at(k) = *value;
    descriptor_.connect_port(handle_, index(Port::level) + static_cast<std::uint32_t>(k),
                             value ? &controls_.at(k) : nullptr);
}

FuzzHost::~FuzzHost() {
    if (!handle_) return;
    // Jobs use the instance, so the worker has to finish and stop before cleanup frees it.
    worker_.drain();
    worker_.stop();
    descriptor_.cleanup(handle_);
}

// A connected control port gets its buffer only in run, which makes a new one for each block.
void FuzzHost::connect(bool control, bool notify, std::uint32_t notifysize, bool out) {
    controlconnected_ = control;
    if (!control) descriptor_.connect_port(handle_, index(Port::control), nullptr);
    notifysize_ = std::min<std::uint32_t>(
        notifysize, static_cast<std::uint32_t>(notifybytes() - sizeof(LV2_Atom)));
    notifyconnected_ = notify;
    descriptor_.connect_port(handle_, index(Port::notify), notify ? notify_.data() : nullptr);
    descriptor_.connect_port(handle_, index(Port::out), out ? out_.data() : nullptr);
}

void FuzzHost::run(std::uint32_t frames, std::size_t controlbytes) {
    worker_.deliver();
    if (controlconnected_) {
        // A new buffer each block: one of an earlier block's size would hide an overread.
        control_ = std::vector<std::uint64_t>(
            staging_.begin(),
            staging_.begin() + static_cast<std::ptrdiff_t>((controlbytes + 7) / 8));
        // The assignment above freed the last block's buffer, so the port must be pointed at the
        // new one before the plugin runs.
        descriptor_.connect_port(handle_, index(Port::control), control_.data());
    }
    auto* notify = reinterpret_cast<std::uint8_t*>(notify_.data());
    preparenotify(notify, notifybytes(), notifysize_, urids_);
    // More frames than the output buffer's 8192 would have the plugin write past its end.
    descriptor_.run(handle_, std::min<std::uint32_t>(frames, out_.size()));
    if (notifyconnected_) {
        if (const auto fault = notifyfault(notify, notifybytes(), notifysize_, urids_)) {
            std::fprintf(stderr, "the plugin's notify port holds %s\n", fault->c_str());
            std::abort();
        }
    }
    if (worker_.mode() == WorkerMode::deferred) runwork();
}

void FuzzHost::runwork() {
    // The number of jobs is read once, before the first of them runs.
    worker_.runjobs(worker_.jobswaiting());
}

// state:freePath, after state:mapPath (an identity) unless mappath is false.
const LV2_Feature* const* FuzzHost::statefeatures(bool mappath) {
    // These structs are members because the returned list points at them after this function ends.
    statemap_ = {nullptr, samepath, samepath};
    statefree_ = {nullptr, freepath};
    statemapfeature_ = {LV2_STATE__mapPath, &statemap_};
    statefreefeature_ = {LV2_STATE__freePath, &statefree_};
    statefeatures_[0] = &statemapfeature_;
    statefeatures_[1] = &statefreefeature_;
    statefeatures_[2] = nullptr;
    // Starting one entry later leaves out mapPath and keeps freePath and the closing null.
    return mappath ? statefeatures_ : statefeatures_ + 1;
}

// Values are added to the store, which is not emptied first: a key saved again is replaced, others
// stay.
void FuzzHost::save(Store& store, bool mappath) {
    state_->save(
        handle_,
        [](LV2_State_Handle h, std::uint32_t key, const void* value, std::size_t size,
           std::uint32_t type, std::uint32_t) {
            // The bytes are copied, as the plugin's pointer need only hold during this call.
            const auto* bytes = static_cast<const std::uint8_t*>(value);
            (*static_cast<Store*>(h))[key] = {{bytes, bytes + size}, type};
            return LV2_STATE_SUCCESS;
        },
        &store, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, statefeatures(mappath));
}

void FuzzHost::restore(const Store& store, bool mappath) {
    state_->restore(
        handle_,
        [](LV2_State_Handle h, std::uint32_t key, std::size_t* size, std::uint32_t* type,
           std::uint32_t* flags) -> const void* {
            const Store& values = *static_cast<const Store*>(h);
            const auto found = values.find(key);
            // Null tells the plugin that the state has no such key.
            if (found == values.end()) return nullptr;
            *size = found->second.bytes.size();
            *type = found->second.type;
            *flags = LV2_STATE_IS_POD;
            // An empty vector's data() may be null, which would read as a missing key; this byte
            // gives an empty value a real address with size 0.
            static const std::uint8_t none = 0;
            return found->second.bytes.empty() ? &none : found->second.bytes.data();
        },
        const_cast<Store*>(&store), 0, statefeatures(mappath));
}

} // namespace plectora::fuzz
