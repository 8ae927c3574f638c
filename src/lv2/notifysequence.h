#pragma once
// The notify port's sequence of one run(): each message goes in whole or not at all, so that
// the host finds a well-formed sequence in a buffer of any size.
#include "lv2protocol/patchwriter.h"
#include <cstdint>
#include <lv2/atom/atom.h>

namespace plectora::lv2 {

class NotifySequence {
public:
    // An empty sequence in the host's buffer, whose header tells the bytes it holds after it;
    // with no buffer, one that takes nothing.
    void begin(LV2_Atom_Sequence* port, const protocol::Uris& uris);
    // Appends a patch:Set at frame 0; false, with nothing written, when it does not fit.
    bool patchset(const protocol::Uris& uris, LV2_URID property, const protocol::Value& value);

private:
    LV2_Atom_Sequence* port_ = nullptr;
    std::uint32_t capacity_ = 0; // the bytes the sequence's body may take
};

} // namespace plectora::lv2
