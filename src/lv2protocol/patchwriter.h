#pragma once
// Writing the patch messages of protocol.h whole: the size of each is known before it is
// written, so that a writer with too little room writes none of it.
#include "lv2protocol/uris.h"
#include <cstdint>
#include <lv2/atom/atom.h>

namespace plectora::protocol {

constexpr std::uint32_t padded(std::uint32_t size) {
    return (size + 7u) & ~7u;
}

// A patch:Set's value: an atom of type with size bytes of body.
struct Value {
    LV2_URID type;
    const void* body;
    std::uint32_t size;
};

// The bytes of a patch:Set whose value has size bytes of body, as an atom with its header.
constexpr std::uint32_t patchsetsize(std::uint32_t valuesize) {
    constexpr auto head =
        static_cast<std::uint32_t>(sizeof(LV2_Atom_Object) + 2 * sizeof(LV2_Atom_Property_Body));
    return head + padded(sizeof(LV2_URID)) + padded(valuesize);
}
// The bytes of a patch:Get, as an atom with its header.
inline constexpr std::uint32_t patchgetsize = sizeof(LV2_Atom_Object);

// Each writes at out, 8-byte aligned, the message's size in bytes.
void writepatchset(void* out, const Uris& uris, LV2_URID property, const Value& value);
void writepatchget(void* out, const Uris& uris);

} // namespace plectora::protocol
