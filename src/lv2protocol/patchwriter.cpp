/*
 * Lays out patch messages as the bytes of whole atoms. The caller must provide
 * patchsetsize(value.size) or patchgetsize bytes at out, as neither writer can check the room.
 */
#include "lv2protocol/patchwriter.h"

#include <cstring>

namespace plectora::protocol {

namespace {

// A patch:Set up to its value's body.
struct PatchSetHead {
    LV2_Atom_Object object;
    LV2_Atom_Property_Body property;
    LV2_URID key;
    // Fills the 4-byte key to 8, so that the next property starts where a reader's rounding looks
    // for it.
    std::uint32_t keypad;
    LV2_Atom_Property_Body value;
};
static_assert(sizeof(PatchSetHead) == patchsetsize(0));

} // namespace

void writepatchset(void* out, const Uris& uris, LV2_URID property, const Value& value) {
    const std::uint32_t size = patchsetsize(value.size);
    // The object's size counts the padding, the value's does not: a 5-byte value makes 64 bytes in
    // all, an object size of 56 and 3 zero bytes at the end.
    const PatchSetHead head{
        {{size - static_cast<std::uint32_t>(sizeof(LV2_Atom)), uris.atom_Object},
         {0, uris.patch_Set}},
        {uris.patch_property, 0, {sizeof(LV2_URID), uris.atom_URID}},
        property,
        0,
        {uris.patch_value, 0, {value.size, value.type}}};
    auto* bytes = static_cast<std::uint8_t*>(out);
    std::memcpy(bytes, &head, sizeof head);
    if (value.size > 0) std::memcpy(bytes + sizeof head, value.body, value.size);
    std::memset(bytes + sizeof head + value.size, 0, padded(value.size) - value.size);
}

void writepatchget(void* out, const Uris& uris) {
    const LV2_Atom_Object get{{sizeof(LV2_Atom_Object_Body), uris.atom_Object},
                              {0, uris.patch_Get}};
    std::memcpy(out, &get, sizeof get);
}

} // namespace plectora::protocol
