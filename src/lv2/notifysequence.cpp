/*
 * Appends patch:Set messages to the host's notify buffer once begin has emptied it. The sequence's
 * atom.size is the write position, and a null port_ makes patchset refuse.
 */
#include "lv2/notifysequence.h"

#include "lv2/outsequence.h"
#include "lv2protocol/ports.h"

namespace plectora::lv2 {

void NotifySequence::begin(LV2_Atom_Sequence* port, const protocol::Uris& uris) {
    port_ = port;
    if (!port_) return;
    capacity_ = beginsequence(*port_, uris.atom_Sequence);
    if (capacity_ == 0) port_ = nullptr; // no room for a message
}

bool NotifySequence::patchset(const protocol::Uris& uris, LV2_URID property,
                              const protocol::Value& value) {
    if (!port_ || value.size > protocol::maxpath + 1) return false;
    const std::uint32_t size = protocol::notifyeventsize(value.size);
    // This can't wrap: begin leaves atom.size no larger than capacity_, and only sizes that pass
    // this test are added to it.
    if (size > capacity_ - port_->atom.size) return false;
    auto* event = reinterpret_cast<LV2_Atom_Event*>(reinterpret_cast<std::uint8_t*>(&port_->body) +
                                                    port_->atom.size);
    event->time.frames = 0;
    protocol::writepatchset(&event->body, uris, property, value);
    port_->atom.size += size;
    return true;
}

} // namespace plectora::lv2
