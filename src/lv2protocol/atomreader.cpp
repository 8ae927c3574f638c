/*
 * Turns atoms into typed values or views, returning nothing for a wrong type or a body too short.
 * wholeatom bounds an atom by its buffer and object narrows it to an Object, whose properties
 * patchset then walks. The value it finds can go to number, integer, urid, chunk or path. These
 * trust the atom's own size, so the atom must already be known to lie within its memory. Views and
 * pointers borrow that memory.
 */
#include "lv2protocol/atomreader.h"

#include <cstring>

namespace plectora::protocol {

namespace {

// A body larger than T is accepted and its first bytes are read. Copying avoids relying on the
// body's alignment.
template <class T> std::optional<T> body(const LV2_Atom& atom) {
    if (atom.size < sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, &atom + 1, sizeof value);
    return value;
}

const std::uint8_t* bodybytes(const LV2_Atom& atom) {
    return reinterpret_cast<const std::uint8_t*>(&atom + 1);
}

} // namespace

const LV2_Atom* wholeatom(const void* data, std::size_t size) {
    if (!data || size < sizeof(LV2_Atom)) return nullptr;
    const auto* atom = static_cast<const LV2_Atom*>(data);
    // The check above keeps this subtraction from wrapping: 24 bytes at data leave room for a body
    // of up to 16.
    return atom->size <= size - sizeof(LV2_Atom) ? atom : nullptr;
}

const LV2_Atom_Object* object(const Uris& uris, const LV2_Atom& atom) {
    if (atom.type != uris.atom_Object || atom.size < sizeof(LV2_Atom_Object_Body)) return nullptr;
    return reinterpret_cast<const LV2_Atom_Object*>(&atom);
}

std::optional<PatchSet> patchset(const Uris& uris, const LV2_Atom_Object& object) {
    PatchSet set;
    // A repeated key overwrites the earlier one, and an object with neither key still gives a
    // PatchSet, an empty one.
    if (!eachproperty(object, [&](const LV2_Atom_Property_Body& p) {
            if (p.key == uris.patch_property) set.property = urid(uris, &p.value);
            if (p.key == uris.patch_value) set.value = &p.value;
        }))
        return std::nullopt;
    return set;
}

std::optional<double> number(const Uris& uris, const LV2_Atom* atom) {
    if (!atom) return std::nullopt;
    if (atom->type == uris.atom_Float) return body<float>(*atom);
    if (atom->type == uris.atom_Double) return body<double>(*atom);
    if (atom->type == uris.atom_Int) return body<std::int32_t>(*atom);
    if (atom->type == uris.atom_Long) {
        if (const auto value = body<std::int64_t>(*atom)) return static_cast<double>(*value);
    }
    return std::nullopt;
}

std::optional<std::int32_t> integer(const Uris& uris, const LV2_Atom* atom) {
    if (!atom || atom->type != uris.atom_Int) return std::nullopt;
    return body<std::int32_t>(*atom);
}

std::optional<LV2_URID> urid(const Uris& uris, const LV2_Atom* atom) {
    if (!atom || atom->type != uris.atom_URID) return std::nullopt;
    return body<LV2_URID>(*atom);
}

std::optional<std::span<const std::uint8_t>> chunk(const Uris& uris, const LV2_Atom* atom) {
    if (!atom || atom->type != uris.atom_Chunk) return std::nullopt;
    return std::span<const std::uint8_t>(bodybytes(*atom), atom->size);
}

std::optional<std::string_view> path(const Uris& uris, const LV2_Atom* atom) {
    if (!atom || atom->type != uris.atom_Path) return std::nullopt;
    return pathtext(bodybytes(*atom), atom->size);
}

std::optional<std::string_view> pathtext(const void* body, std::size_t size) {
    if (!body) return std::nullopt;
    // The search stops at size, so a body of 0 bytes gives nothing, while a lone NUL gives an
    // empty text.
    const void* end = std::memchr(body, '\0', size);
    if (!end) return std::nullopt;
    return std::string_view(
        static_cast<const char*>(body),
        static_cast<std::size_t>(static_cast<const char*>(end) - static_cast<const char*>(body)));
}

} // namespace plectora::protocol
