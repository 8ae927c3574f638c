#pragma once
// A host of the fuzz target's own for the plugin, linked in: urid:map, log:log and
// work:schedule as the input chooses, a worker that runs nested, deferred or on a thread,
// ports of any size, and a state store.
#include "support/uridmap.h"
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plectora::fuzz {

// immediate: work() and its response inside schedule_work(); deferred: the work between
// blocks; threaded: the work on a thread of its own, its responses before the next block.
enum class WorkerMode { immediate, deferred, threaded };

using testsupport::UridMap;

struct Features {
    bool map = true;
    bool schedule = true;
    bool log = true;
};

struct StoredValue {
    std::vector<std::uint8_t> bytes;
    std::uint32_t type;
};
using Store = std::map<std::uint32_t, StoredValue>;

// The time the plugin's work() has taken, summed over the hosts that share it.
using WorkTime = std::atomic<std::chrono::steady_clock::duration::rep>;

class FuzzHost {
public:
    FuzzHost(UridMap& urids, WorkTime& worktime, const LV2_Descriptor& descriptor, double rate,
             Features features, WorkerMode mode);
    ~FuzzHost();
    FuzzHost(const FuzzHost&) = delete;
    FuzzHost& operator=(const FuzzHost&) = delete;
    bool instantiated() const { return handle_ != nullptr; }

    // Where the caller writes the next block's control sequence, at most controlcapacity
    // bytes.
    static constexpr std::size_t controlcapacity = 16 * 1024;
    std::uint8_t* control() { return reinterpret_cast<std::uint8_t*>(staging_.data()); }
    // Ports connected or not, the notify port with capacity bytes.
    void connect(bool control, bool notify, std::uint32_t notifycapacity, bool out);
    // The control port gets the first controlbytes of the sequence written, in a buffer of
    // just that size, so that a read past them is caught.
    void run(std::uint32_t frames, std::size_t controlbytes);
    void runwork();
    void save(Store& store, bool mappath);
    void restore(const Store& store, bool mappath);

private:
    struct Message {
        std::vector<std::uint8_t> data;
    };
    static LV2_Worker_Status schedule(LV2_Worker_Schedule_Handle handle, std::uint32_t size,
                                      const void* data);
    static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, std::uint32_t size,
                                     const void* data);
    const LV2_Feature* const* statefeatures(bool mappath);
    // The plugin's work() on one job, its time added to worktime_.
    LV2_Worker_Status work(std::uint32_t size, const void* data);
    void deliver();
    void threadloop();
    // Every job and answer run, so that nothing the plugin handed over is lost.
    void drain();

    UridMap& urids_;
    WorkTime& worktime_;
    const LV2_Descriptor& descriptor_;
    WorkerMode mode_;
    LV2_Worker_Schedule schedule_{};
    LV2_Log_Log log_{};
    LV2_Feature mapfeature_{};
    LV2_Feature schedulefeature_{};
    LV2_Feature logfeature_{};
    std::vector<const LV2_Feature*> features_;
    LV2_State_Map_Path statemap_{};
    LV2_State_Free_Path statefree_{};
    LV2_Feature statemapfeature_{};
    LV2_Feature statefreefeature_{};
    const LV2_Feature* statefeatures_[3]{};
    LV2_Handle handle_ = nullptr;
    const LV2_Worker_Interface* worker_ = nullptr;
    const LV2_State_Interface* state_ = nullptr;
    std::vector<std::uint64_t> staging_; // 8-byte aligned, as hosts give atoms
    std::vector<std::uint64_t> control_;
    bool controlconnected_ = true;
    std::vector<std::uint64_t> notify_;
    std::vector<float> out_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Message> jobs_;
    std::deque<Message> answers_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace plectora::fuzz
