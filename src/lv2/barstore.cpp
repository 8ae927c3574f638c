/*
 * Owns the rendered bars through unique pointers in a vector, so the raw pointers handed out stay
 * valid while the vector grows or is reordered. Keeping and freeing take the mutex themselves;
 * find and drop rely on their caller holding it.
 */
#include "lv2/barstore.h"

#include <algorithm>
#include <utility>

namespace plectora::lv2 {

HostBar* BarStore::keep(HostBar&& bar) {
    auto kept = std::make_unique<HostBar>(std::move(bar));
    kept->nextretired = nullptr;
    const std::lock_guard lock(mutex_);
    bars_.push_back(std::move(kept));
    return bars_.back().get();
}

void BarStore::free(HostBar* first) {
    const std::lock_guard lock(mutex_);
    for (HostBar* bar = first; bar;) {
        const auto found = find(bar);
        if (found == bars_.end()) return;
        HostBar* const freed = found->get();
        // Read before the drop below destroys the bar that holds the link.
        bar = freed->nextretired;
        for (HostBar* moved : freed->chords)
            if (const auto chord = find(moved); chord != bars_.end()) drop(chord);
        // Searched again, since dropping chords moves entries about and can leave the earlier
        // iterator on another bar.
        drop(find(freed));
    }
}

std::vector<std::unique_ptr<HostBar>>::iterator BarStore::find(const HostBar* bar) {
    if (!bar) return bars_.end();
    return std::find_if(bars_.begin(), bars_.end(),
                        [bar](const auto& kept) { return kept.get() == bar; });
}

void BarStore::drop(std::vector<std::unique_ptr<HostBar>>::iterator bar) {
    std::swap(*bar, bars_.back());
    bars_.pop_back();
}

std::size_t BarStore::size() const {
    const std::lock_guard lock(mutex_);
    return bars_.size();
}

} // namespace plectora::lv2
