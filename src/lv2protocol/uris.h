#pragma once
// The URIs of protocol.h and of LV2 that the plugin and the UI library read and write, mapped
// once when either is instantiated.
#include <lv2/urid/urid.h>

namespace plectora::protocol {

struct Uris {
    explicit Uris(const LV2_URID_Map& map);

    LV2_URID atom_Chunk;
    LV2_URID atom_Double;
    LV2_URID atom_Float;
    LV2_URID atom_Int;
    LV2_URID atom_Long;
    LV2_URID atom_Object;
    LV2_URID atom_Path;
    LV2_URID atom_Sequence;
    LV2_URID atom_URID;
    LV2_URID atom_eventTransfer;
    LV2_URID midi_Event;
    LV2_URID patch_Get;
    LV2_URID patch_Set;
    LV2_URID patch_property;
    LV2_URID patch_value;
    LV2_URID time_Position;
    LV2_URID time_barBeat;
    LV2_URID time_beatsPerBar;
    LV2_URID time_beatsPerMinute;
    LV2_URID time_speed;
    LV2_URID pattern;
    LV2_URID patternbytes;
    LV2_URID seed;
    LV2_URID filedigest;
    LV2_URID step;
    LV2_URID preview;
    LV2_URID audition;
};

} // namespace plectora::protocol
