#pragma once
// A host of the fuzz target's own for the plugin, linked in: urid:map, log:log and
// work:schedule as the input chooses, a worker that runs nested, deferred or on a thread,
// ports of any size, and a state store.
#include "support/uridmap.h"
#include "support/workerstandin.h"
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>
#include <map>
#include <string>
#include <vector>

namespace plectora::fuzz {

using testsupport::UridMap;
using testsupport::WorkerMode;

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
    // Ports connected or not, the notify port with notifysize bytes after its header (at most
    // what it holds); a block that leaves it holding anything but whole patch:Set events
    // within them aborts.
    void connect(bool control, bool notify, std::uint32_t notifysize, bool out);
    // The control port gets the first controlbytes of the sequence written, in a buffer of
    // just that size, so that a read past them is caught.
    void run(std::uint32_t frames, std::size_t controlbytes);
    // A control port's value (level, follow, change, latch, key: 0 to 4), any float at all;
    // null leaves the port unconnected.
    void setcontrol(std::size_t k, const float* value);
    void runwork();
    void save(Store& store, bool mappath);
    void restore(const Store& store, bool mappath);

private:
    const LV2_Feature* const* statefeatures(bool mappath);

    UridMap& urids_;
    const LV2_Descriptor& descriptor_;
    // The plugin's work() takes its time into the WorkTime given.
    testsupport::WorkerStandIn worker_;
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
    const LV2_State_Interface* state_ = nullptr;
    std::vector<std::uint64_t> staging_; // 8-byte aligned, as hosts give atoms
    std::vector<std::uint64_t> control_;
    bool controlconnected_ = true;
    std::vector<std::uint64_t> notify_;
    std::size_t notifybytes() const { return notify_.size() * sizeof(std::uint64_t); }
    std::uint32_t notifysize_ = 0;
    bool notifyconnected_ = true;
    std::vector<float> out_;
    std::array<float, 5> controls_{};
};

} // namespace plectora::fuzz
