/*
 * Copies speed, tempo, beats per bar and bar beat from a host's position object into the optional
 * fields the clock takes, in one walk over its properties.
 */
#include "lv2/hostposition.h"

#include "lv2protocol/atomreader.h"

namespace plectora::lv2 {

bool readposition(const protocol::Uris& uris, const LV2_Atom_Object& object,
                  HostPosition& position) {
    return protocol::eachproperty(object, [&](const LV2_Atom_Property_Body& property) {
        const std::optional<double> value = protocol::number(uris, &property.value);
        // The field is assigned even when value is empty, so a later non-number clears an earlier
        // number; keys that don't occur leave their fields as the caller had them.
        if (property.key == uris.time_speed) position.speed = value;
        if (property.key == uris.time_beatsPerMinute) position.bpm = value;
        if (property.key == uris.time_beatsPerBar) position.beatsperbar = value;
        if (property.key == uris.time_barBeat) position.barbeat = value;
    });
}

} // namespace plectora::lv2
