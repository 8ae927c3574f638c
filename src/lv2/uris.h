#pragma once
// The URIs the plugin reads and writes, mapped once when it is instantiated.
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

namespace plectora::lv2 {

#define PLECTORA_LV2_URI "urn:plectora:lv2"
inline constexpr const char* pluginuri = PLECTORA_LV2_URI;
inline constexpr const char* patternuri = PLECTORA_LV2_URI "#pattern";
inline constexpr const char* patternbytesuri = PLECTORA_LV2_URI "#patternbytes";
inline constexpr const char* seeduri = PLECTORA_LV2_URI "#seed";
// A digest of the pattern file's bytes as the plugin last read them before the state was saved.
inline constexpr const char* filedigesturi = PLECTORA_LV2_URI "#patternfiledigest";
// The step the host is playing, 1 to 16 (0: none), sent to the editor on the notify port.
inline constexpr const char* stepuri = PLECTORA_LV2_URI "#step";
// A note preview from the editor: a chunk of the step (1 to 16), then the pattern's 128 bytes.
inline constexpr const char* previewuri = PLECTORA_LV2_URI "#preview";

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
};

} // namespace plectora::lv2
