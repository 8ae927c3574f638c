/*
 * Carries jobs from the plugin to its work() and answers back to work_response(), through two
 * fixed rings or by direct calls when nested. Scheduling fills the job ring; runjobs() or the
 * thread empties it, and what work() answers waits in the second ring until deliver(). The plugin
 * is always called with the mutex released, because its callbacks come back here and take it
 * again.
 */
#include "support/workerstandin.h"

#include <algorithm>
#include <cstring>

namespace plectora::testsupport {

// Full is tested first, so the modulo is never reached with a capacity of 0. With capacity 4, head
// 3 and count 2, the new item goes to slot (3 + 2) % 4 = 1.
bool WorkerStandIn::Ring::push(std::uint32_t size, const void* data) {
    if (count_ == capacity_ || size > sizeof(Slot::data)) return false;
    Slot& slot = slots_[(head_ + count_++) % capacity_];
    slot.size = size;
    std::memcpy(slot.data, data, size);
    return true;
}

// Copies the item out, so its slot can be refilled while the caller still uses it. Bytes of out
// beyond size keep their old content.
bool WorkerStandIn::Ring::pop(Slot& out) {
    if (count_ == 0) return false;
    const Slot& slot = slots_[head_];
    out.size = slot.size;
    std::memcpy(out.data, slot.data, slot.size);
    head_ = (head_ + 1) % capacity_;
    --count_;
    return true;
}

WorkerStandIn::WorkerStandIn(WorkerMode mode, std::size_t slots)
    : mode_(mode), jobs_(slots), answering_(slots) {}

WorkerStandIn::~WorkerStandIn() {
    stop();
}

// Jobs already queued still run before the join returns, as the thread leaves only on an empty
// ring. A second call finds nothing to join.
void WorkerStandIn::stop() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// Both pointers are set before the thread starts, since it uses them without the lock.
void WorkerStandIn::attach(LV2_Handle plugin, const LV2_Worker_Interface* worker) {
    plugin_ = plugin;
    worker_ = worker;
    if (mode_ == WorkerMode::threaded && plugin_ && worker_)
        thread_ = std::thread([this] { threadloop(); });
}

std::unique_lock<std::mutex> WorkerStandIn::guard() {
    std::unique_lock lock(mutex_, std::defer_lock);
    if (mode_ == WorkerMode::threaded) lock.lock();
    return lock;
}

LV2_Worker_Status WorkerStandIn::work(const void* data, std::uint32_t size) {
    const auto start = std::chrono::steady_clock::now();
    const LV2_Worker_Status status = worker_->work(plugin_, respond, this, size, data);
    if (worktime) *worktime += (std::chrono::steady_clock::now() - start).count();
    return status;
}

LV2_Worker_Status WorkerStandIn::schedule(LV2_Worker_Schedule_Handle handle, std::uint32_t size,
                                          const void* data) {
    auto& self = *static_cast<WorkerStandIn*>(handle);
    if (self.refuse) return LV2_WORKER_ERR_NO_SPACE;
    // The caller then gets the status of work() itself, not of the queueing.
    if (self.nested()) return self.work(data, size);
    bool taken = false;
    {
        const auto lock = self.guard();
        taken = self.jobs_.push(size, data);
    }
    if (self.mode_ == WorkerMode::threaded) self.wake_.notify_all();
    return taken ? LV2_WORKER_SUCCESS : LV2_WORKER_ERR_NO_SPACE;
}

// Runs inside work(), so on the worker's thread in threaded mode. Answers the ring refuses are
// counted too.
LV2_Worker_Status WorkerStandIn::respond(LV2_Worker_Respond_Handle handle, std::uint32_t size,
                                         const void* data) {
    auto& self = *static_cast<WorkerStandIn*>(handle);
    ++self.answers_;
    if (self.nested()) return self.worker_->work_response(self.plugin_, size, data);
    const auto lock = self.guard();
    return self.answering_.push(size, data) ? LV2_WORKER_SUCCESS : LV2_WORKER_ERR_NO_SPACE;
}

void WorkerStandIn::deliver() {
    while (!holdanswers) {
        {
            const auto lock = guard();
            if (!answering_.pop(scratch_)) return;
        }
        worker_->work_response(plugin_, scratch_.size, scratch_.data);
    }
}

void WorkerStandIn::runjobs(std::size_t count) {
    if (mode_ == WorkerMode::threaded) return;
    // The count is fixed before the first job runs: with two waiting and a count of 5, two run,
    // and one they schedule stays queued.
    for (count = std::min(count, jobs_.size()); count > 0 && jobs_.pop(scratch_); --count)
        work(scratch_.data, scratch_.size);
}

std::size_t WorkerStandIn::jobswaiting() {
    const auto lock = guard();
    return jobs_.size();
}

void WorkerStandIn::threadloop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || jobs_.size() > 0; });
        if (!jobs_.pop(threadscratch_)) return;
        // Set under the same lock as the pop, so drain() cannot see an empty ring while a job is
        // still in hand.
        busy_ = true;
        lock.unlock();
        work(threadscratch_.data, threadscratch_.size);
        lock.lock();
        busy_ = false;
        // Wakes drain(), which waits on the same condition.
        wake_.notify_all();
    }
}

void WorkerStandIn::drain() {
    // An answer may schedule another job, hence the rounds. The limit ends the loop when
    // holdanswers keeps answers queued or the plugin goes on scheduling.
    for (int round = 0; round < 16; ++round) {
        if (mode_ == WorkerMode::threaded) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return jobs_.size() == 0 && !busy_; });
        }
        runjobs(jobswaiting());
        deliver();
        const auto lock = guard();
        if (jobs_.size() == 0 && answering_.size() == 0) return;
    }
}

} // namespace plectora::testsupport
