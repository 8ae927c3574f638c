#include "fuzzhost.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lv2/atom/atom.h>

namespace plectora::fuzz {

namespace {

// What the plugin logs is formatted, to see that its arguments match, and dropped.
int logvprintf(LV2_Log_Handle, LV2_URID, const char* format, va_list arguments) {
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

char* samepath(LV2_State_Map_Path_Handle, const char* path) {
    return strdup(path);
}

void freepath(LV2_State_Free_Path_Handle, char* path) {
    std::free(path);
}

} // namespace

FuzzHost::FuzzHost(UridMap& urids, WorkTime& worktime, const LV2_Descriptor& descriptor,
                   double rate, Features features, WorkerMode mode)
    : urids_(urids), worktime_(worktime), descriptor_(descriptor), mode_(mode),
      staging_(controlcapacity / sizeof(std::uint64_t)), notify_(1024), out_(8192) {
    schedule_ = {this, schedule};
    log_ = {this, logprintf, logvprintf};
    mapfeature_ = {LV2_URID__map, &urids_.mapfeature};
    schedulefeature_ = {LV2_WORKER__schedule, &schedule_};
    logfeature_ = {LV2_LOG__log, &log_};
    if (features.map) features_.push_back(&mapfeature_);
    if (features.schedule) features_.push_back(&schedulefeature_);
    if (features.log) features_.push_back(&logfeature_);
    features_.push_back(nullptr);
    handle_ = descriptor_.instantiate(&descriptor_, rate, "/nonexistent/", features_.data());
    if (!handle_) return;
    worker_ =
        static_cast<const LV2_Worker_Interface*>(descriptor_.extension_data(LV2_WORKER__interface));
    state_ =
        static_cast<const LV2_State_Interface*>(descriptor_.extension_data(LV2_STATE__interface));
    connect(true, true, static_cast<std::uint32_t>(notify_.size() * 8), true);
    if (mode_ == WorkerMode::threaded) thread_ = std::thread([this] { threadloop(); });
}

FuzzHost::~FuzzHost() {
    if (!handle_) return;
    drain();
    if (thread_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    descriptor_.cleanup(handle_);
}

void FuzzHost::connect(bool control, bool notify, std::uint32_t notifycapacity, bool out) {
    controlconnected_ = control;
    if (!control) descriptor_.connect_port(handle_, 0, nullptr);
    auto* sequence = reinterpret_cast<LV2_Atom*>(notify_.data());
    sequence->size = std::min<std::uint32_t>(notifycapacity, notify_.size() * 8) -
                     static_cast<std::uint32_t>(sizeof(LV2_Atom));
    descriptor_.connect_port(handle_, 1, notify ? notify_.data() : nullptr);
    descriptor_.connect_port(handle_, 2, out ? out_.data() : nullptr);
}

void FuzzHost::run(std::uint32_t frames, std::size_t controlbytes) {
    deliver();
    if (controlconnected_) {
        // A new buffer each block: one of an earlier block's size would hide an overread.
        control_ = std::vector<std::uint64_t>(
            staging_.begin(),
            staging_.begin() + static_cast<std::ptrdiff_t>((controlbytes + 7) / 8));
        descriptor_.connect_port(handle_, 0, control_.data());
    }
    auto* notify = reinterpret_cast<LV2_Atom*>(notify_.data());
    const std::uint32_t capacity = notify->size; // as connected
    notify->type = urids_.map(LV2_ATOM__Chunk);
    descriptor_.run(handle_, std::min<std::uint32_t>(frames, out_.size()));
    notify->size = capacity;
    if (mode_ == WorkerMode::deferred) runwork();
}

void FuzzHost::runwork() {
    if (mode_ != WorkerMode::deferred) return;
    // Work scheduled by work() itself waits for the next round.
    for (std::size_t n = jobs_.size(); n > 0; --n) {
        const Message job = std::move(jobs_.front());
        jobs_.pop_front();
        work(static_cast<std::uint32_t>(job.data.size()), job.data.data());
    }
}

LV2_Worker_Status FuzzHost::work(std::uint32_t size, const void* data) {
    const auto start = std::chrono::steady_clock::now();
    const LV2_Worker_Status status = worker_->work(handle_, respond, this, size, data);
    worktime_ += (std::chrono::steady_clock::now() - start).count();
    return status;
}

void FuzzHost::deliver() {
    std::deque<Message> answers;
    {
        const std::lock_guard lock(mutex_);
        answers.swap(answers_);
    }
    for (const Message& answer : answers)
        worker_->work_response(handle_, static_cast<std::uint32_t>(answer.data.size()),
                               answer.data.data());
}

void FuzzHost::threadloop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        const Message job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        work(static_cast<std::uint32_t>(job.data.size()), job.data.data());
        lock.lock();
        busy_ = false;
        wake_.notify_all();
    }
}

void FuzzHost::drain() {
    for (int round = 0; round < 16; ++round) {
        if (mode_ == WorkerMode::threaded) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return jobs_.empty() && !busy_; });
        }
        runwork();
        deliver();
        const std::lock_guard lock(mutex_);
        if (jobs_.empty() && answers_.empty()) return;
    }
}

LV2_Worker_Status FuzzHost::schedule(LV2_Worker_Schedule_Handle handle, std::uint32_t size,
                                     const void* data) {
    auto& host = *static_cast<FuzzHost*>(handle);
    if (host.mode_ == WorkerMode::immediate) return host.work(size, data);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    {
        const std::lock_guard lock(host.mutex_);
        host.jobs_.push_back({{bytes, bytes + size}});
    }
    host.wake_.notify_all();
    return LV2_WORKER_SUCCESS;
}

LV2_Worker_Status FuzzHost::respond(LV2_Worker_Respond_Handle handle, std::uint32_t size,
                                    const void* data) {
    auto& host = *static_cast<FuzzHost*>(handle);
    if (host.mode_ == WorkerMode::immediate)
        return host.worker_->work_response(host.handle_, size, data);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::lock_guard lock(host.mutex_);
    host.answers_.push_back({{bytes, bytes + size}});
    return LV2_WORKER_SUCCESS;
}

// state:freePath, after state:mapPath (an identity) unless mappath is false.
const LV2_Feature* const* FuzzHost::statefeatures(bool mappath) {
    statemap_ = {nullptr, samepath, samepath};
    statefree_ = {nullptr, freepath};
    statemapfeature_ = {LV2_STATE__mapPath, &statemap_};
    statefreefeature_ = {LV2_STATE__freePath, &statefree_};
    statefeatures_[0] = &statemapfeature_;
    statefeatures_[1] = &statefreefeature_;
    statefeatures_[2] = nullptr;
    return mappath ? statefeatures_ : statefeatures_ + 1;
}

void FuzzHost::save(Store& store, bool mappath) {
    state_->save(
        handle_,
        [](LV2_State_Handle h, std::uint32_t key, const void* value, std::size_t size,
           std::uint32_t type, std::uint32_t) {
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
            if (found == values.end()) return nullptr;
            *size = found->second.bytes.size();
            *type = found->second.type;
            *flags = LV2_STATE_IS_POD;
            static const std::uint8_t none = 0;
            return found->second.bytes.empty() ? &none : found->second.bytes.data();
        },
        const_cast<Store*>(&store), 0, statefeatures(mappath));
}

} // namespace plectora::fuzz
