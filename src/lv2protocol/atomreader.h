#pragma once
// Reading atoms from a host without trusting them: every header and body is checked to lie
// within what holds it before it is read. The views below hand out only atoms that do, so
// that the readers of values may read their bodies to their sizes.
#include "lv2protocol/uris.h"
#include <cstddef>
#include <cstdint>
#include <lv2/atom/atom.h>
#include <optional>
#include <span>
#include <string_view>

namespace plectora::protocol {

// The atom at data, when its header and body lie within the size bytes there (as a UI's
// port_event is handed one).
const LV2_Atom* wholeatom(const void* data, std::size_t size);

// An Object atom with room for its body; nothing for another type, or one cut short.
const LV2_Atom_Object* object(const Uris& uris, const LV2_Atom& atom);

// The events of a sequence whose header and body lie within its size, in order; stops at
// the first that does not. Returns false when the sequence was cut short or is not one.
template <class Visit>
bool eachevent(const LV2_Atom_Sequence& sequence, LV2_URID type, Visit visit);

// The properties of an object that lie within it, in order: a property whose value is larger
// than what is left of the object stops the walk. False when one did not lie within it.
template <class Visit> bool eachproperty(const LV2_Atom_Object& object, Visit visit);

// A patch:Set's property (when it is a URID) and its value (or null).
struct PatchSet {
    std::optional<LV2_URID> property;
    const LV2_Atom* value = nullptr;
};
// Nothing when a property of the object does not lie within it.
std::optional<PatchSet> patchset(const Uris& uris, const LV2_Atom_Object& object);

// A Float, Double, Int or Long whose body holds its type.
std::optional<double> number(const Uris& uris, const LV2_Atom* atom);
// An Int's value.
std::optional<std::int32_t> integer(const Uris& uris, const LV2_Atom* atom);
// A URID atom's value.
std::optional<LV2_URID> urid(const Uris& uris, const LV2_Atom* atom);
// A Chunk's bytes.
std::optional<std::span<const std::uint8_t>> chunk(const Uris& uris, const LV2_Atom* atom);
// A Path's text, up to the NUL that ends it within its size (which may be empty).
std::optional<std::string_view> path(const Uris& uris, const LV2_Atom* atom);
// The text of size bytes at body, up to the NUL that ends it within them: a Path's body, as
// the state keeps it too.
std::optional<std::string_view> pathtext(const void* body, std::size_t size);

template <class Visit>
bool eachevent(const LV2_Atom_Sequence& sequence, LV2_URID type, Visit visit) {
    if (sequence.atom.type != type || sequence.atom.size < sizeof(LV2_Atom_Sequence_Body))
        return sequence.atom.size == 0;
    const auto* body = reinterpret_cast<const std::uint8_t*>(&sequence.body);
    const std::uint64_t size = sequence.atom.size;
    std::uint64_t at = sizeof(LV2_Atom_Sequence_Body);
    while (at < size) {
        if (size - at < sizeof(LV2_Atom_Event)) return false;
        const auto* event = reinterpret_cast<const LV2_Atom_Event*>(body + at);
        if (event->body.size > size - at - sizeof(LV2_Atom_Event)) return false;
        visit(*event);
        at += sizeof(LV2_Atom_Event) + ((std::uint64_t{event->body.size} + 7) & ~std::uint64_t{7});
    }
    return true;
}

template <class Visit> bool eachproperty(const LV2_Atom_Object& object, Visit visit) {
    if (object.atom.size < sizeof(LV2_Atom_Object_Body)) return false;
    const auto* body = reinterpret_cast<const std::uint8_t*>(&object.body + 1);
    const std::uint64_t size = object.atom.size - sizeof(LV2_Atom_Object_Body);
    std::uint64_t at = 0;
    while (at < size) {
        if (size - at < sizeof(LV2_Atom_Property_Body)) return false;
        const auto* property = reinterpret_cast<const LV2_Atom_Property_Body*>(body + at);
        if (property->value.size > size - at - sizeof(LV2_Atom_Property_Body)) return false;
        visit(*property);
        at += sizeof(LV2_Atom_Property_Body) +
              ((std::uint64_t{property->value.size} + 7) & ~std::uint64_t{7});
    }
    return true;
}

} // namespace plectora::protocol
