#pragma once
// An output port's sequence at the start of run(): what the host's buffer can hold is read
// from the size the host wrote into its header, and an empty sequence is left in its place.
#include <cstdint>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

namespace plectora::lv2 {

// The bytes the sequence's body may take (its own header among them); 0 when the buffer is
// too small even for that header, which then holds an empty sequence without one.
std::uint32_t beginsequence(LV2_Atom_Sequence& port, LV2_URID sequencetype);

} // namespace plectora::lv2
