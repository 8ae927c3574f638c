/*
 * Turns the LV2 and plugin URIs into the integer ids of the host's urid:map, so that other code
 * can compare and write numbers instead of strings. The constructor makes one map call per field
 * and keeps only the ids, neither the map nor its handle.
 */
#include "lv2protocol/uris.h"

#include "lv2protocol/protocol.h"
#include <lv2/atom/atom.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>
#include <lv2/time/time.h>

namespace plectora::protocol {

namespace {

// The handle is the host's own data and has to go back to it with the call.
LV2_URID mapped(const LV2_URID_Map& map, const char* uri) {
    return map.map(map.handle, uri);
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order here, so a new
// id belongs at the same place in both.
Uris::Uris(const LV2_URID_Map& map)
    : atom_Chunk(mapped(map, LV2_ATOM__Chunk)), atom_Double(mapped(map, LV2_ATOM__Double)),
      atom_Float(mapped(map, LV2_ATOM__Float)), atom_Int(mapped(map, LV2_ATOM__Int)),
      atom_Long(mapped(map, LV2_ATOM__Long)), atom_Object(mapped(map, LV2_ATOM__Object)),
      atom_Path(mapped(map, LV2_ATOM__Path)), atom_Sequence(mapped(map, LV2_ATOM__Sequence)),
      atom_URID(mapped(map, LV2_ATOM__URID)),
      atom_eventTransfer(mapped(map, LV2_ATOM__eventTransfer)),
      midi_Event(mapped(map, LV2_MIDI__MidiEvent)), patch_Get(mapped(map, LV2_PATCH__Get)),
      patch_Set(mapped(map, LV2_PATCH__Set)), patch_property(mapped(map, LV2_PATCH__property)),
      patch_value(mapped(map, LV2_PATCH__value)), time_Position(mapped(map, LV2_TIME__Position)),
      time_barBeat(mapped(map, LV2_TIME__barBeat)),
      time_beatsPerBar(mapped(map, LV2_TIME__beatsPerBar)),
      time_beatsPerMinute(mapped(map, LV2_TIME__beatsPerMinute)),
      time_speed(mapped(map, LV2_TIME__speed)), pattern(mapped(map, patternuri)),
      patternbytes(mapped(map, patternbytesuri)), seed(mapped(map, seeduri)),
      filedigest(mapped(map, filedigesturi)), step(mapped(map, stepuri)),
      preview(mapped(map, previewuri)), audition(mapped(map, auditionuri)) {}

} // namespace plectora::protocol
