/*
 * Prepares an output port's buffer for events to be appended.
 */
#include "lv2/outsequence.h"

namespace plectora::lv2 {

std::uint32_t beginsequence(LV2_Atom_Sequence& port, LV2_URID sequencetype) {
    // Must be read first: both assignments to port.atom below overwrite it.
    const std::uint32_t capacity = port.atom.size;
    if (capacity < sizeof(LV2_Atom_Sequence_Body)) {
        port.atom = {0, sequencetype};
        return 0;
    }
    port.atom = {sizeof(LV2_Atom_Sequence_Body), sequencetype};
    port.body = {0, 0};
    return capacity;
}

} // namespace plectora::lv2
