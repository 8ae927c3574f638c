#pragma once
// The rendered bars that exist, owned off the audio thread.
#include "lv2/hostbar.h"
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace plectora::lv2 {

/// Every bar the worker or a restore made and has not freed yet, behind one mutex as the
/// pattern source is, since a host is not trusted to call work() one call at a time. Never
/// used by the audio thread's own calls. A bar whose release the host dropped, or whose
/// answer it never delivered, is still here and goes at cleanup.
class BarStore {
public:
    // Allocates; the bar is the store's until free().
    HostBar* keep(HostBar&& bar);
    // The bars chained from first through HostBar::nextretired, each with its chords; the
    // chain ends at the first bar that is not the store's.
    void free(HostBar* first);
    std::size_t size() const;

private:
    std::vector<std::unique_ptr<HostBar>>::iterator find(const HostBar* bar);
    void drop(std::vector<std::unique_ptr<HostBar>>::iterator bar);

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<HostBar>> bars_;
};

} // namespace plectora::lv2
