#pragma once
// The host's side of the worker extension, for the tests' host and the fuzz host: jobs that
// the plugin schedules run at once, between blocks or on a thread of their own, and its
// answers go back at once or before the next block. The rings have a fixed size, so that
// scheduling from run() allocates nothing; a full ring refuses, as a host's full queue does.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <lv2/core/lv2.h>
#include <lv2/worker/worker.h>
#include <memory>
#include <mutex>
#include <thread>

namespace plectora::testsupport {

// immediate: work() and its answer inside schedule_work(), as an offline export does;
// deferred: the work after the block, the answers before the next one; threaded: the work
// on a thread of its own, the answers before the next block.
enum class WorkerMode { immediate, deferred, threaded };

class WorkerStandIn {
public:
    // slots: how many jobs, and how many answers, may wait at once.
    WorkerStandIn(WorkerMode mode, std::size_t slots);
    ~WorkerStandIn();
    WorkerStandIn(const WorkerStandIn&) = delete;
    WorkerStandIn& operator=(const WorkerStandIn&) = delete;

    // The instance the jobs go to, once it is made.
    void attach(LV2_Handle plugin, const LV2_Worker_Interface* worker);
    LV2_Worker_Schedule* feature() { return &schedule_; }
    WorkerMode mode() const { return mode_; }

    // The answers waiting, to the plugin: before each block.
    void deliver();
    // Runs the first count of the jobs waiting (deferred, or held); work scheduled by work()
    // itself waits for the next round. Nothing on the threaded stand-in.
    void runjobs(std::size_t count);
    std::size_t jobswaiting();
    // Every job and answer run, so that nothing the plugin handed over is lost.
    void drain();
    // The thread ended, before the instance is: jobs scheduled after this are left waiting.
    void stop();

    // On: jobs wait for runjobs() and answers for deliver(), also on the immediate stand-in.
    bool hold = false;
    // On: schedule_work() refuses.
    bool refuse = false;
    // On: the answers wait, and the blocks run without them.
    bool holdanswers = false;
    // How many times the worker has answered.
    std::size_t answers() const { return answers_.load(); }
    // Where set, the time work() takes is added to it.
    std::atomic<std::chrono::steady_clock::duration::rep>* worktime = nullptr;

private:
    struct Slot {
        std::uint32_t size;
        std::uint8_t data[4096];
    };
    class Ring {
    public:
        explicit Ring(std::size_t capacity) : slots_(new Slot[capacity]), capacity_(capacity) {}
        bool push(std::uint32_t size, const void* data);
        bool pop(Slot& out);
        std::size_t size() const { return count_; }

    private:
        std::unique_ptr<Slot[]> slots_;
        std::size_t capacity_;
        std::size_t head_ = 0;
        std::size_t count_ = 0;
    };

    static LV2_Worker_Status schedule(LV2_Worker_Schedule_Handle handle, std::uint32_t size,
                                      const void* data);
    static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, std::uint32_t size,
                                     const void* data);
    LV2_Worker_Status work(const void* data, std::uint32_t size);
    bool nested() const { return mode_ == WorkerMode::immediate && !hold; }
    // Locked only where a thread of its own shares the rings: elsewhere run() takes no lock.
    std::unique_lock<std::mutex> guard();
    void threadloop();

    WorkerMode mode_;
    LV2_Worker_Schedule schedule_{this, schedule};
    LV2_Handle plugin_ = nullptr;
    const LV2_Worker_Interface* worker_ = nullptr;
    Ring jobs_;
    Ring answering_;
    Slot scratch_{};       // the job or answer being run, off the rings
    Slot threadscratch_{}; // the thread's
    std::atomic<std::size_t> answers_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace plectora::testsupport
