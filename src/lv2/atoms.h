#pragma once
// Reading the host's atoms without trusting them: every header and body is checked to lie
// within what holds it before it is read.
#include "lv2/uris.h"
#include <cstdint>
#include <lv2/atom/atom.h>
#include <optional>

namespace plectora::lv2 {

// The events of a sequence whose header and body lie within its size, in order; stops at
// the first that does not. Returns false when the sequence was cut short or is not one.
template <class Visit>
bool eachevent(const LV2_Atom_Sequence& sequence, LV2_URID type, Visit visit);

// The properties of an object that lie within it; false when one did not.
template <class Visit> bool eachproperty(const LV2_Atom_Object& object, Visit visit);

// A Float, Double, Int or Long whose body holds its type.
std::optional<double> number(const Uris& uris, const LV2_Atom* atom);

// A URID atom's value.
std::optional<LV2_URID> urid(const Uris& uris, const LV2_Atom* atom);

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

} // namespace plectora::lv2
