#pragma once
// The host's time:Position objects as the clock reads them.
#include "lv2/hostclock.h"
#include "lv2protocol/uris.h"
#include <lv2/atom/atom.h>

namespace plectora::lv2 {

// The numbers of a position object that the clock follows, each as the last property of its
// key that lies within the object gives it; a value that is no number leaves its field out.
// False when the object was cut short.
bool readposition(const protocol::Uris& uris, const LV2_Atom_Object& object,
                  HostPosition& position);

} // namespace plectora::lv2
