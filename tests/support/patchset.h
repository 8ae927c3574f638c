#pragma once
// A patch:Set of a property to an atom of a type with a body, forged as a host's UI writes
// one to the plugin or the plugin writes one on its notify port.
#include <array>
#include <cstdint>
#include <lv2/atom/forge.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>
#include <vector>

namespace plectora::testsupport {

struct PatchSet {
    // With intproperty, the property is an Int, as nobody should send it.
    PatchSet(LV2_URID_Map& map, const char* property, const char* type,
             const std::vector<std::uint8_t>& body, bool intproperty = false) {
        const auto urid = [&map](const char* uri) { return map.map(map.handle, uri); };
        LV2_Atom_Forge forge;
        lv2_atom_forge_init(&forge, &map);
        lv2_atom_forge_set_buffer(&forge, buffer.data(), buffer.size());
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_object(&forge, &frame, 0, urid(LV2_PATCH__Set));
        lv2_atom_forge_key(&forge, urid(LV2_PATCH__property));
        if (intproperty)
            lv2_atom_forge_int(&forge, 7);
        else
            lv2_atom_forge_urid(&forge, urid(property));
        lv2_atom_forge_key(&forge, urid(LV2_PATCH__value));
        lv2_atom_forge_atom(&forge, static_cast<std::uint32_t>(body.size()), urid(type));
        if (!body.empty())
            lv2_atom_forge_write(&forge, body.data(), static_cast<std::uint32_t>(body.size()));
        lv2_atom_forge_pop(&forge, &frame);
    }
    const LV2_Atom& atom() const { return *reinterpret_cast<const LV2_Atom*>(buffer.data()); }

    std::array<std::uint8_t, 8192> buffer{};
};

} // namespace plectora::testsupport
